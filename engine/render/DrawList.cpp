// The draw list: reused command slots and clip scopes.
#include "engine/render/DrawList.h"

namespace anvil {

DrawCommand& DrawList::add(DrawCommand::Kind kind, const AffineTransform& transform, const Size& size)
{
    if (size_ == commands_.size()) commands_.emplace_back();
    DrawCommand& command = commands_[size_++];
    static_cast<DrawValues&>(command) = DrawValues{};
    command.picture.clear();
    command.text.clear();
    command.font.clear();
    command.kind = kind;
    command.transform = transform;
    command.size = size;
    command.flipX = transform.a * transform.d - transform.b * transform.c < 0.0f;
    command.clipDepth = clipDepth();
    command.clipRect = currentClip();
    return command;
}

void DrawList::pushClip(const Rect& sceneRect) { clips_.push_back(sceneRect); }

void DrawList::popClip()
{
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace anvil
