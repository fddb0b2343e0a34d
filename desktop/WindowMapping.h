// Where the game's frame sits in a window, and which design point a window pixel is.
#pragma once

#include "engine/base/Geometry.h"

namespace host {

/// The frame scaled uniformly to fit the window and centred in it (bars on the two free sides).
struct WindowFit {
    float scale = 1.0f;
    anvil::Vec2 offset; ///< top-left corner of the frame in the window, pixels
    anvil::Size shown;  ///< the frame's size in the window, pixels

    /// Fits frame (pixels) into window (pixels).
    [[nodiscard]] static WindowFit of(const anvil::Size& frame, const anvil::Size& window);
};

/// The zoom that makes a window of frame size fit the usable screen: at most 1, never below 0.1.
[[nodiscard]] float zoomToFit(const anvil::Size& frame, const anvil::Size& usableScreen);

/// A window pixel (origin top left, y down) as a design point (origin bottom left, y up) on a screen of
/// visible size; points outside the frame map to points outside the design.
[[nodiscard]] anvil::Vec2 windowToDesign(anvil::Vec2 windowPixel, const WindowFit& fit, const anvil::Size& visible);
/// The inverse: where a design point shows in the window.
[[nodiscard]] anvil::Vec2 designToWindow(anvil::Vec2 designPoint, const WindowFit& fit, const anvil::Size& visible);

} // namespace host
