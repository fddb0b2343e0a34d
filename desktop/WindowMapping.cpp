// Window fitting and the window-to-design mapping.
#include "desktop/WindowMapping.h"

#include <algorithm>

namespace host {

// Computes where a frame sits in a window and converts points both ways through that placement.
// WindowFit::of yields the scale, size and offset that both conversions read; they go through
// fractions of the shown frame, so the design size may differ from the frame's pixels.
WindowFit WindowFit::of(const anvil::Size& frame, const anvil::Size& window)
{
    WindowFit fit;
    if (frame.width <= 0.0f || frame.height <= 0.0f || window.width <= 0.0f || window.height <= 0.0f) {
        fit.shown = frame;
        return fit;
    }
    // The tighter side sets the scale: a 640x1136 frame in a 1280x1136 window gets min(2, 1) = 1
    // and an offset of (320, 0).
    fit.scale = std::min(window.width / frame.width, window.height / frame.height);
    fit.shown = {frame.width * fit.scale, frame.height * fit.scale};
    fit.offset = {(window.width - fit.shown.width) * 0.5f, (window.height - fit.shown.height) * 0.5f};
    return fit;
}

float zoomToFit(const anvil::Size& frame, const anvil::Size& usableScreen)
{
    if (frame.width <= 0.0f || frame.height <= 0.0f || usableScreen.width <= 0.0f || usableScreen.height <= 0.0f)
        return 1.0f;
    const float zoom = std::min({1.0f, usableScreen.width / frame.width, usableScreen.height / frame.height});
    return std::max(zoom, 0.1f);
}

anvil::Vec2 windowToDesign(anvil::Vec2 windowPixel, const WindowFit& fit, const anvil::Size& visible)
{
    if (fit.shown.width <= 0.0f || fit.shown.height <= 0.0f) return windowPixel;
    const float u = (windowPixel.x - fit.offset.x) / fit.shown.width;
    const float v = (windowPixel.y - fit.offset.y) / fit.shown.height;
    // Flipping v turns y upwards: the frame's top edge, v = 0, becomes the full visible height.
    return {u * visible.width, (1.0f - v) * visible.height};
}

anvil::Vec2 designToWindow(anvil::Vec2 designPoint, const WindowFit& fit, const anvil::Size& visible)
{
    if (visible.width <= 0.0f || visible.height <= 0.0f) return designPoint;
    const float u = designPoint.x / visible.width;
    const float v = 1.0f - designPoint.y / visible.height;
    return {fit.offset.x + u * fit.shown.width, fit.offset.y + v * fit.shown.height};
}

} // namespace host
