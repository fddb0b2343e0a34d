// Widget touch handling, enabled state and content-size adaption.
#include "engine/ui/Widget.h"

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/node/ClippingNode.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace anvil {
namespace {

// Turns touches into highlight changes and callback events, and decides whether a widget's size
// comes from its renderer or its caller. A registered listener calls the onTouch handlers, which
// show the touch to the nearest enclosing scroll view before firing their own event. That order
// lets the scroll view cancel the press in the middle of a move, after which the widget reports
// CANCELED instead of ENDED. Size changes end in onSizeChanged, so subclasses can lay themselves
// out again.
ScrollView* nearestScrollView(const Node* node)
{
    for (Node* p = node->getParent(); p != nullptr; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    return nullptr;
}

} // namespace

Widget* Widget::create() { return anvil::create<Widget>(); }

// The listener's handlers share this slot instead of capturing the widget, so they can tell when
// it has been destroyed.
Widget::Widget() : self_(std::make_shared<Widget*>(this)) { Node::setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget::~Widget()
{
    // The dispatcher may still hold the listener for a touch in flight: its handlers find no widget.
    *self_ = nullptr;
    if (listener_ && listener_->isRegistered() && Engine::exists()) events().removeEventListener(listener_.get());
}

bool Widget::init() { return Node::init(); }

void Widget::addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
        // Drops the highlight at once rather than leaving it until the touch ends.
        setHighlighted(false);
    }
}

void Widget::registerListener()
{
    if (!Engine::exists()) return; // registered on entering the stage
    // The listener is made once and reused each time touch is switched on or the widget enters the
    // stage again.
    if (!listener_) {
        listener_ = TouchListener::create();
        // Each handler holds the listener and the widget for its whole run, so a callback may remove the
        // widget (or its popup) or switch touch off without pulling either from under the dispatch. The
        // handlers reach the widget through a shared slot that its destructor empties.
        TouchListener* raw = listener_.get();
        std::shared_ptr<Widget*> slot = self_;
        listener_->onTouchBegan = [slot, raw](Touch* touch) {
            RefPtr<TouchListener> keepListener(raw);
            if (*slot == nullptr) return false;
            RefPtr<Widget> keepWidget(*slot);
            return keepWidget->onTouchBegan(touch);
        };
        listener_->onTouchMoved = [slot, raw](Touch* touch) {
            RefPtr<TouchListener> keepListener(raw);
            if (*slot == nullptr) return;
            RefPtr<Widget> keepWidget(*slot);
            keepWidget->onTouchMoved(touch);
        };
        listener_->onTouchEnded = [slot, raw](Touch* touch) {
            RefPtr<TouchListener> keepListener(raw);
            if (*slot == nullptr) return;
            RefPtr<Widget> keepWidget(*slot);
            keepWidget->onTouchEnded(touch);
        };
        listener_->onTouchCancelled = [slot, raw](Touch* touch) {
            RefPtr<TouchListener> keepListener(raw);
            if (*slot == nullptr) return;
            RefPtr<Widget> keepWidget(*slot);
            keepWidget->onTouchCancelled(touch);
        };
    }
    // Copied on each registration, because setSwallowTouches may have been called before the
    // listener existed.
    listener_->setSwallowTouches(swallowTouches_);
    // Both setTouchEnabled and onEnter lead here, so the check prevents a second registration.
    if (!listener_->isRegistered()) events().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener()
{
    if (!listener_) return;
    if (listener_->isRegistered() && Engine::exists()) events().removeEventListener(listener_.get());
}

void Widget::onEnter()
{
    Node::onEnter();
    // A clean-up on removal drops the node's listeners; a widget added again listens again.
    if (touchEnabled_) registerListener();
}

void Widget::setEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Sets the field directly instead of calling setHighlighted, so that onPressStateChanged runs
    // once for both changes.
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright)
{
    if (bright == bright_) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow)
{
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::canRespond() const { return touchEnabled_ && enabled_ && isVisibleInTree(); }

bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return false;
    // The point is taken into the widget's own space, so the plain rectangle test also holds for
    // rotated and scaled widgets.
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The determinant is the factor by which the transform scales area. A zero scale on either
    // axis makes it 0, and then there is no inverse to use below.
    const float determinant = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (std::fabs(determinant) < 1e-9f) return false; // scaled to nothing
    const Vec2 local = toWorld.inverted().apply(worldPoint);
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

// Goes through all ancestors, not just the nearest clipping one, since the point may be visible in
// an inner panel that is itself cut off by an outer one. Ancestors that are neither layouts nor
// clipping nodes are passed over.
bool clippingAncestorsContain(const Node* node, const Vec2& worldPoint)
{
    for (const Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (const auto* layout = dynamic_cast<const Layout*>(p)) {
            if (!layout->clipContainsPoint(worldPoint)) return false;
        } else if (const auto* clipping = dynamic_cast<const ClippingNode*>(p)) {
            if (!clipping->clipContainsPoint(worldPoint)) return false;
        }
    }
    return true;
}

void Widget::propagate(TouchEventType type, Touch* touch)
{
    if (!propagateTouches_) return;
    // Only the nearest scroll view is told. The search starts at the parent, so a scroll view
    // never intercepts its own touch.
    if (ScrollView* scroll = nearestScrollView(this)) scroll->interceptTouch(type, this, touch);
}

bool Widget::onTouchBegan(Touch* touch)
{
    const Vec2 point = touch->getLocation();
    // A refused touch leaves the press state unchanged. The clipping test rejects points on a part
    // of the widget that an ancestor hides, such as an item scrolled out of view.
    if (!canRespond() || !hitTest(point) || !isClippingParentContainsPoint(point)) return false;
    touchBegan_ = point;
    pressCancelled_ = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch)
{
    touchMoved_ = touch->getLocation();
    // Must come before the lines below: the scroll view may call cancelPress during this call, and
    // the same move then already clears the highlight and fires no MOVED event.
    propagate(TouchEventType::MOVED, touch);
    setHighlighted(!pressCancelled_ && hitTest(touchMoved_));
    if (!pressCancelled_) fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch)
{
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // Worked out before pressCancelled_ is reset. After a drag past the scroll threshold this is
    // false even if the finger is still over the widget, so the callback gets CANCELED. The same
    // goes for a widget disabled or hidden during the press.
    const bool inside = !pressCancelled_ && canRespond() && hitTest(touchEnded_);
    setHighlighted(false);
    pressCancelled_ = false;
    // Fired last, when the press state is already reset, so the callback sees a widget at rest and
    // may change it freely.
    fireTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch)
{
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    pressCancelled_ = false;
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelPress()
{
    // Stays set until the touch ends, so moving back over the widget does not highlight it again.
    pressCancelled_ = true;
    setHighlighted(false);
}

void Widget::fireTouchEvent(TouchEventType type)
{
    if (!callback_) return;
    // Keeps the widget alive through the callback, which may drop the last other reference to it.
    RefPtr<Widget> self(this);
    // A copy, so a callback that replaces the widget's callback does not destroy the running one.
    TouchCallback callback = callback_;
    callback(this, type);
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    ignoreSize_ = ignore;
    if (ignore && adaptsToRenderer()) {
        Node::setContentSize(rendererSize());
    } else {
        // Returns to the size last passed to setContentSize; widgets without a renderer size use
        // it in either mode.
        Node::setContentSize(customSize_);
    }
    onSizeChanged();
}

void Widget::setContentSize(const Size& size)
{
    // Remembered even when the renderer's size wins, so that switching adaption off can return to
    // it.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ && adaptsToRenderer() ? rendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer()
{
    if (ignoreSize_) {
        // Going through setContentSize also stores the renderer's size in customSize_, so
        // switching adaption off afterwards keeps that size.
        setContentSize(rendererSize());
    } else {
        // The size stays as the caller set it, but subclasses are still told, since the content
        // behind it has changed.
        onSizeChanged();
    }
}

} // namespace anvil
