// The view's size rules.
#include "engine/director/View.h"

namespace anvil {

// Keeps the frame size in pixels beside the design size in points and converts between them. Both
// start as the rect's size, and frameToDesign builds on getVisibleSize, so touches follow the
// resolution policy.
View* View::createWithRect(const std::string& title, const Rect& rect, float zoom)
{
    return anvil::create<View>(title, rect, zoom);
}

bool View::init(const std::string& title, const Rect& rect, float zoom)
{
    title_ = title;
    zoom_ = zoom;
    frameSize_ = rect.size;
    designSize_ = rect.size;
    return true;
}

void View::setFrameSize(const Size& size) { frameSize_ = size; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    designSize_ = {width, height};
    policy_ = policy;
}

Size View::getVisibleSize() const
{
    // Without a frame width the aspect is undefined. A 640-point design on a 1080 × 1920 frame
    // gives about 640 × 1138.
    if (policy_ != ResolutionPolicy::FixedWidth || frameSize_.width <= 0.0f) return designSize_;
    return {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
}

Vec2 View::frameToDesign(Vec2 pixel) const
{
    const Size visible = getVisibleSize();
    if (frameSize_.width <= 0.0f || frameSize_.height <= 0.0f) return pixel;
    return {pixel.x * visible.width / frameSize_.width,
            (frameSize_.height - pixel.y) * visible.height / frameSize_.height};
}

} // namespace anvil
