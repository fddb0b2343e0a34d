// The base of every UI widget: touch handling with callbacks, enabled state and size adaption.
#pragma once

#include <functional>
#include <memory>

#include "engine/input/EventListener.h"
#include "engine/node/Node.h"

namespace anvil {

class Layout;
class Touch;

/// Where a widget's picture comes from: a file (LOCAL) or a frame of the loaded sprite sheets (PLIST).
enum class TextureResType { LOCAL, PLIST };

/// Whether every clipping ancestor of node (layouts that clip, clipping nodes) shows the world point.
[[nodiscard]] bool clippingAncestorsContain(const Node* node, const Vec2& worldPoint);

/// A node that can be touched. While touch-enabled it has its own scene-graph touch listener (swallowing
/// by default); it responds only while it is visible with all its ancestors, enabled and touch-enabled.
/// A touch that begins inside it is claimed (BEGAN), reports MOVED while it moves and ends as ENDED when
/// released inside, otherwise as CANCELED. The widget and its listener stay alive until each callback
/// returns, even when the callback removes the widget or the popup that holds it.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();

    Widget();
    ~Widget() override;
    bool init() override;

    /// Replaces the touch callback.
    void addTouchEventListener(TouchCallback callback);

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget ignores touches (and pictures that have one show their disabled look).
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    [[nodiscard]] bool isBright() const { return bright_; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return swallowTouches_; }
    /// Whether a touch began inside and is still inside.
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    /// Whether touches this widget claims are also shown to the scroll view around it, so a drag that
    /// begins on a row scrolls its list (on by default).
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    [[nodiscard]] bool isPropagateTouchEvents() const { return propagateTouches_; }

    /// Whether a scene point lies in the widget's rectangle (its own transform and every ancestor's).
    [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether no clipping ancestor (clipping layout, scroll view, clipping node) hides the point.
    [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const
    {
        return clippingAncestorsContain(this, worldPoint);
    }

    [[nodiscard]] const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    [[nodiscard]] const Vec2& getTouchMovePosition() const { return touchMoved_; }
    [[nodiscard]] const Vec2& getTouchEndPosition() const { return touchEnded_; }

    /// True (the default): widgets with a picture or text take its size and setContentSize only records a
    /// custom size. False: the content size is the custom size and the picture is stretched to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    [[nodiscard]] const Size& getCustomSize() const { return customSize_; }

    /// Ends the current press as CANCELED whatever happens next; a scroll view calls it when a touch on
    /// one of its children turns into a drag.
    void cancelPress();

    void onEnter() override;
    [[nodiscard]] const char* kindName() const override { return "Widget"; }

protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Called when enabled, bright or highlighted changes.
    virtual void onPressStateChanged() {}
    /// Called after the content size changed.
    virtual void onSizeChanged() {}
    /// Widgets with a picture or text return true and give its size in rendererSize.
    [[nodiscard]] virtual bool adaptsToRenderer() const { return false; }
    [[nodiscard]] virtual Size rendererSize() const { return getContentSize(); }
    /// Picture and text widgets call this after their picture or text changed.
    void updateContentSizeFromRenderer();
    /// Calls the touch callback with this widget as sender.
    void fireTouchEvent(TouchEventType type);
    [[nodiscard]] bool canRespond() const;

private:
    void registerListener();
    void unregisterListener();
    void setHighlighted(bool highlighted);
    void propagate(TouchEventType type, Touch* touch);

    std::shared_ptr<Widget*> self_; ///< what the listener's handlers reach the widget through
    TouchCallback callback_;
    RefPtr<TouchListener> listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool pressCancelled_ = false;
    bool ignoreSize_ = true;
    Size customSize_;
    Vec2 touchBegan_;
    Vec2 touchMoved_;
    Vec2 touchEnded_;
};

} // namespace anvil
