// Mouse to touch, and the wheel to scrolling.
#include "desktop/WindowInput.h"

#include "desktop/SceneQuery.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/ScrollView.h"

namespace host {

// Turns mouse events into a single touch in design points, with pressed_ deciding which events
// count. A press opens a touch, moves and the release reuse its id, and cancel ends it without a
// release. The fit must be current before events arrive, as toDesign maps through it.
anvil::Vec2 WindowInput::toDesign(anvil::Vec2 windowPixel) const
{
    return windowToDesign(windowPixel, fit_, anvil::director().getVisibleSize());
}

void WindowInput::mousePressed(anvil::Vec2 windowPixel)
{
    // A second press without a release first ends the old touch, so two touches are never open at
    // once.
    if (pressed_) mouseReleased(windowPixel);
    pressed_ = true;
    ++touchId_;
    last_ = toDesign(windowPixel);
    anvil::events().touchBegan(touchId_, last_);
}

void WindowInput::mouseMoved(anvil::Vec2 windowPixel)
{
    if (!pressed_) return;
    const anvil::Vec2 point = toDesign(windowPixel);
    // Moves that land on the same design point send no event.
    if (point == last_) return;
    last_ = point;
    anvil::events().touchMoved(touchId_, point);
}

void WindowInput::mouseReleased(anvil::Vec2 windowPixel)
{
    if (!pressed_) return;
    pressed_ = false;
    last_ = toDesign(windowPixel);
    anvil::events().touchEnded(touchId_, last_);
}

bool WindowInput::mouseWheel(anvil::Vec2 windowPixel, float notches)
{
    anvil::ScrollView* list = scrollViewAt(anvil::director().getRunningScene(), toDesign(windowPixel));
    if (list == nullptr || list->isDragging()) return false;
    // Turning the wheel away from the user shows what lies above, as dragging the content down does.
    list->scrollBy({notches * kPointsPerNotch, -notches * kPointsPerNotch});
    return true;
}

void WindowInput::cancel()
{
    if (!pressed_) return;
    pressed_ = false;
    // No pointer position comes with a cancel, so the last one sent is used.
    anvil::events().touchCancelled(touchId_, last_);
}

} // namespace host
