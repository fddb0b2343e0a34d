// Scroll views: the inner container, its range and drag scrolling.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace anvil {

// Scrolls by moving one inner container behind a clipped view. Touches arrive either through the
// view's own handlers or, when a child widget claimed them, through interceptTouch; both feed the
// same tracking state, which follows one touch at a time. Tracking turns movement into scrollBy
// calls, and clampContainer then limits the offset and derives the container's position from it.
// The child methods forward to the container, so init must have succeeded before they are used.
ScrollView* ScrollView::create() { return anvil::create<ScrollView>(); }

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

bool ScrollView::init()
{
    if (!Layout::init()) return false;
    container_ = Layout::create();
    if (!container_) return false;
    // Calls the Node version because this class's addChild forwards to the container, which would
    // be adding it to itself.
    Node::addChild(container_.get(), 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child) { container_->addChild(child); }

void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    container_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr) return;
    // The container itself is never removed here, since the other methods rely on it. A child held
    // by neither the container nor null goes to the base class.
    if (child->getParent() == container_.get()) {
        container_->removeChild(child, cleanup);
    } else if (child != container_.get()) {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { container_->removeAllChildrenWithCleanup(cleanup); }

Node* ScrollView::getChildByName(const std::string& name) const { return container_->getChildByName(name); }

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size& view = getContentSize();
    // Each axis is raised to the view's size on its own; the offset is clamped afterwards because
    // its range has changed.
    container_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    clampContainer();
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Passing the current size back in raises it to a view that has grown. The container is null
    // until init has made it.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::clampContainer()
{
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    offset_.x = std::clamp(offset_.x, 0.0f, std::max(0.0f, inner.width - view.width));
    offset_.y = std::clamp(offset_.y, 0.0f, std::max(0.0f, inner.height - view.height));
    // An offset of 0 lines up the top edges. With a view 100 high and content 300 high, y is 100 -
    // 300 = -200; the largest offset, 200, brings it to 0 and shows the bottom.
    container_->setPosition(-offset_.x, view.height - inner.height + offset_.y);
}

bool ScrollView::scrollsVertically() const
{
    return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
}

bool ScrollView::scrollsHorizontally() const
{
    return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
}

void ScrollView::scrollBy(const Vec2& delta)
{
    // Dragging up shows what lies further down; dragging left shows what lies further right.
    if (scrollsHorizontally()) offset_.x -= delta.x;
    if (scrollsVertically()) offset_.y += delta.y;
    clampContainer();
}

void ScrollView::scrollToTop()
{
    offset_ = Vec2();
    clampContainer();
}

void ScrollView::scrollToBottom()
{
    // Deliberately past the end; the clamp cuts it to content height minus view height, such as
    // 300 to 200 for a view 100 high.
    offset_.y = container_->getContentSize().height;
    clampContainer();
}

void ScrollView::startTracking(Touch* touch, Widget* pressed)
{
    tracked_ = touch;
    trackStart_ = touch->getLocation();
    trackLast_ = trackStart_;
    dragging_ = false;
    // Null when the touch landed on the view itself, so there is no child press to cancel.
    pressedChild_ = pressed;
}

void ScrollView::trackMove(Touch* touch)
{
    if (touch != tracked_.get()) return;
    const Vec2 location = touch->getLocation();
    // The first scroll covers the whole distance from the start, so the travel spent reaching the
    // threshold is not lost. Moves to 6, 12 and 15 along a scrolling axis scroll by 0, 12 and 3.
    if (!dragging_ && location.distance(trackStart_) > kDragThreshold && direction_ != Direction::NONE) {
        dragging_ = true;
        // From here on the child's press counts as cancelled, so letting go after a drag does not
        // activate it.
        if (pressedChild_) pressedChild_->cancelPress();
        scrollBy(location - trackStart_);
    } else if (dragging_) {
        scrollBy(location - trackLast_);
    }
    trackLast_ = location;
}

void ScrollView::stopTracking(Touch* touch)
{
    // The end of a touch that has since been replaced must not stop the current one.
    if (touch != tracked_.get()) return;
    tracked_ = nullptr;
    dragging_ = false;
    pressedChild_ = nullptr;
}

void ScrollView::interceptTouch(TouchEventType type, Widget* sender, Touch* touch)
{
    switch (type) {
    case TouchEventType::BEGAN:
        startTracking(touch, sender); // a new touch replaces one whose end never came
        break;
    case TouchEventType::MOVED:
        trackMove(touch);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        stopTracking(touch);
        break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    // Tracking it again would overwrite pressedChild_ with null, and a drag could then no longer
    // cancel the child's press.
    if (touch == tracked_.get()) return false; // already followed through the child that claimed it
    if (!Layout::onTouchBegan(touch)) return false;
    startTracking(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    Layout::onTouchMoved(touch);
    trackMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch)
{
    Layout::onTouchEnded(touch);
    stopTracking(touch);
}

void ScrollView::onTouchCancelled(Touch* touch)
{
    Layout::onTouchCancelled(touch);
    stopTracking(touch);
}

} // namespace anvil
