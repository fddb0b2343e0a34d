// Sprite-sheet frames.
#include "engine/render/SpriteFrame.h"

namespace anvil {

// init() only copies its three arguments and has no failing path, so an empty name or rectangle is
// taken as it comes.
SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& picture, const Rect& rect)
{
    return anvil::create<SpriteFrame>(name, picture, rect);
}

bool SpriteFrame::init(const std::string& name, const std::string& picture, const Rect& rect)
{
    name_ = name;
    picture_ = picture;
    rect_ = rect;
    return true;
}

} // namespace anvil
