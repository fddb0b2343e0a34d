// Clip scopes of the draw list.
#include "engine/render/DrawList.h"

namespace anvil {

void DrawList::pushClip(const Rect& sceneRect) { clips_.push_back(sceneRect); }

void DrawList::popClip()
{
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace anvil
