// The mouse in the window as the game's one finger.
#pragma once

#include "desktop/WindowMapping.h"
#include "engine/base/Geometry.h"

namespace host {

/// Turns a press, drag and release of the mouse at window pixels into touch began, moved and ended at
/// design points, through where the frame sits in the window; the wheel scrolls the list under the pointer.
class WindowInput {
public:
    /// How far one notch of the wheel scrolls a list, in design points.
    static constexpr float kPointsPerNotch = 80.0f;

    void setFit(const WindowFit& fit) { fit_ = fit; }
    [[nodiscard]] const WindowFit& getFit() const { return fit_; }

    void mousePressed(anvil::Vec2 windowPixel);
    /// Moves the touch while the button is down; hovering does nothing.
    void mouseMoved(anvil::Vec2 windowPixel);
    void mouseReleased(anvil::Vec2 windowPixel);
    /// Scrolls the list under the pointer by notches of the wheel (positive: away from the user, towards
    /// the top of the list); false when no list is there.
    bool mouseWheel(anvil::Vec2 windowPixel, float notches);
    /// Ends a press cleanly when the window loses the mouse or goes to the background.
    void cancel();
    [[nodiscard]] bool isPressed() const { return pressed_; }

private:
    [[nodiscard]] anvil::Vec2 toDesign(anvil::Vec2 windowPixel) const;

    WindowFit fit_;
    bool pressed_ = false;
    int touchId_ = 0;
    anvil::Vec2 last_;
};

} // namespace host
