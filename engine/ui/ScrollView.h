// A clipped view onto a larger inner container that the player drags to scroll.
#pragma once

#include "engine/input/Touch.h"
#include "engine/ui/Layout.h"

namespace anvil {

/// A clipping panel whose children live in an inner container at least as big as the view. Dragging
/// (on the view or on a child widget that propagates its touches) moves the container within its range,
/// without inertia. Children added to the view go into the container, and name lookups search the
/// container's direct children.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    /// How far a touch must travel before it counts as a drag and the pressed child is cancelled.
    static constexpr float kDragThreshold = 10.0f;

    static ScrollView* create();

    ScrollView();
    ~ScrollView() override;
    bool init() override;

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Searches the inner container's direct children.
    [[nodiscard]] Node* getChildByName(const std::string& name) const override;
    using Node::getChildByName;

    [[nodiscard]] Layout* getInnerContainer() const { return container_.get(); }
    /// The container's size; never smaller than the view.
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    [[nodiscard]] Vec2 getInnerContainerPosition() const;

    void setDirection(Direction direction) { direction_ = direction; }
    [[nodiscard]] Direction getDirection() const { return direction_; }
    void setScrollBarOpacity(std::uint8_t opacity) { scrollBarOpacity_ = opacity; }
    [[nodiscard]] std::uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return scrollBarEnabled_; }

    /// Moves the content by delta along the scroll direction, kept within range.
    void scrollBy(const Vec2& delta);
    /// Shows the top (the left for horizontal views) of the content.
    void scrollToTop();
    void scrollToBottom();
    [[nodiscard]] bool isDragging() const { return dragging_; }
    /// How far the content is scrolled: x from its left edge, y down from its top edge.
    [[nodiscard]] const Vec2& getScrollOffset() const { return offset_; }

    /// A touch claimed by a child widget, shown to the view so that a drag over the child scrolls.
    void interceptTouch(TouchEventType type, Widget* sender, Touch* touch);

    [[nodiscard]] const char* kindName() const override { return "ScrollView"; }

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onSizeChanged() override;
    /// Keeps the scroll offset within range and places the container by it.
    void clampContainer();

private:
    void startTracking(Touch* touch, Widget* pressed);
    void trackMove(Touch* touch);
    void stopTracking(Touch* touch);
    [[nodiscard]] bool scrollsVertically() const;
    [[nodiscard]] bool scrollsHorizontally() const;

    RefPtr<Layout> container_;
    Direction direction_ = Direction::VERTICAL;
    std::uint8_t scrollBarOpacity_ = 100;
    bool scrollBarEnabled_ = true;
    Vec2 offset_; ///< how far the content is scrolled from its top-left corner
    RefPtr<Touch> tracked_;
    Vec2 trackStart_;
    Vec2 trackLast_;
    bool dragging_ = false;
    RefPtr<Widget> pressedChild_;
};

} // namespace anvil
