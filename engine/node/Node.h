// The scene-graph node: tree, transform, life cycle, actions and timers of every thing on screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

namespace anvil {

class Action;

/// Tags start out as this value: no tag.
inline constexpr int kInvalidTag = -1;

/// Every drawable and touchable thing is a node; children are kept in draw order (z, then insertion).
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // ----- Tree -----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    [[nodiscard]] Node* getParent() const { return parent_; }
    /// The children in draw order (z, then insertion).
    [[nodiscard]] const std::vector<Node*>& getChildren() const;
    [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
    /// The first direct child with this tag, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    /// The first direct child with this name, or null. Containers that hold an inner content node search it.
    [[nodiscard]] virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    [[nodiscard]] T* getChildByName(const std::string& name) const
    {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Depth-first search of every descendant by name (tools and tests; game code uses direct lookups).
    [[nodiscard]] Node* findDescendant(const std::string& name) const;

    /// Detaches from the parent, stopping this subtree's actions, timers and listeners.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // ----- Identity -----
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // ----- Geometry -----
    [[nodiscard]] const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    [[nodiscard]] const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);

    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);

    /// Rotation around the x, y and z axes in degrees; a y of 180 mirrors the node.
    [[nodiscard]] const Vec3& getRotation3D() const { return rotation3D_; }
    void setRotation3D(const Vec3& rotation);
    [[nodiscard]] float getRotation() const { return rotation3D_.z; }
    void setRotation(float degrees) { setRotation3D(Vec3{rotation3D_.x, rotation3D_.y, degrees}); }

    [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    /// The node's rectangle in its parent's space.
    [[nodiscard]] Rect getBoundingBox() const;
    /// Maps a point of this node's space to its parent's space; worked out again only after the position,
    /// anchor, scale, rotation or size changed.
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const
    {
        return toParentDirty_ ? computeNodeToParentTransform() : toParent_;
    }
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    /// World (scene) space to this node's space.
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // ----- Look -----
    [[nodiscard]] bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// Whether this node and all its ancestors are visible.
    [[nodiscard]] bool isVisibleInTree() const;

    [[nodiscard]] const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color)
    {
        color_ = color;
        drawChanged_ = true;
    }
    [[nodiscard]] std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    /// Off by default: a node's opacity does not reach its children unless this is set.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // ----- Life cycle -----
    /// Called when the node joins a running scene; subclasses call the base first.
    virtual void onEnter();
    /// Called when the node leaves a running scene; subclasses call the base last.
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return running_; }
    /// Stops the subtree's actions, timers and listeners; called on removal with cleanup.
    virtual void cleanup();
    /// The per-frame update, called while scheduleUpdate is on.
    virtual void update(float dt);

    /// A paused node gets no update, timers, actions or touches (a frozen scene is a paused tree).
    void setPausedInTree(bool paused);
    [[nodiscard]] bool isPaused() const { return paused_; }
    /// True when the node is running and neither it nor an ancestor is paused.
    [[nodiscard]] bool isActive() const;

    // ----- Actions -----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // ----- Timers -----
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    [[nodiscard]] bool isUpdateScheduled() const;
    /// A repeating timer under a key; interval 0 means every frame. Rescheduling a key replaces it.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Calls the callback once after delay seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Safe from inside the timer's own callback.
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;

    // ----- Drawing -----
    /// Walks the subtree in draw order, appending what is visible to the list.
    virtual void visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity);
    /// Appends this node's own look (not its children's). Plain nodes draw nothing.
    virtual void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity);

    /// A one-word kind for tools and the screen dump ("Node", "Sprite", "Button", ...).
    [[nodiscard]] virtual const char* kindName() const { return "Node"; }

    Node();

protected:
    ~Node() override;

    /// Lets this node's commands of the last frame stand for a new draw while it is placed as then and nothing
    /// its draw reads has changed. A class that asks for it calls drawingChanged() from every setter its draw
    /// reads, other than the node's transform and opacity, which are seen without it, and visits as every node
    /// does (its visit() is final and the node's own): a parent may keep such a leaf without calling it.
    void keepDrawnCommands() { keepsDrawing_ = true; }
    void drawingChanged() { drawChanged_ = true; }

    /// For containers whose lookups go to an inner node (scroll view content): direct children only.
    [[nodiscard]] Node* findDirectChild(const std::string& name) const;

private:
    friend class EventDispatcher;
    /// Adds delta to the count of listeners in this subtree and in every ancestor's.
    void countListenersInSubtree(int delta);
    /// Tells the event dispatcher that the order of its listeners may have changed.
    static void invalidateListenerOrder();

    void insertChild(Node* child, int localZOrder);
    void sortChildrenIfNeeded() const;
    const AffineTransform& computeNodeToParentTransform() const;
    /// Called by every setter of what the node-to-parent transform is made of.
    void transformChanged()
    {
        toParentDirty_ = true;
        visitedValid_ = false;
    }
    /// Whether the last visit placed this node under this same transform (compared bit for bit: a transform
    /// that reads the same is the same, and a -0 for a 0 only costs one product) and it has not moved since.
    [[nodiscard]] bool placedAsBefore(const AffineTransform& parentTransform) const
    {
        return visitedValid_ && std::memcmp(&parentTransform, &visitedParent_, sizeof(AffineTransform)) == 0;
    }
    /// Whether what this node draws is as its kept commands were drawn, at the opacity shown.
    [[nodiscard]] bool drawnAsBefore(std::uint8_t shown) const { return !drawChanged_ && shown == keptOpacity_; }
    /// Works out this node's scene transform under parentTransform and keeps it for the next visits.
    const AffineTransform& placeUnder(const AffineTransform& parentTransform)
    {
        visitedParent_ = parentTransform;
        visited_ = parentTransform.concat(getNodeToParentTransform());
        visitedValid_ = true;
        return visited_;
    }
    /// This node's own commands: kept from the last frame where they may be (placed as then), drawn otherwise.
    void drawInVisit(DrawList& list, const AffineTransform& transform, std::uint8_t shown, bool placedAsThen)
    {
        if (!keepsDrawing_) {
            draw(list, transform, shown);
            return;
        }
        if (placedAsThen && drawnAsBefore(shown) && tookLastFrame(list)) return;
        drawAndKeep(list, transform, shown);
    }
    void drawAndKeep(DrawList& list, const AffineTransform& transform, std::uint8_t shown);
    /// Whether this node is a leaf that keeps its drawing, placed and drawn as in the list's last frame, and
    /// took its commands of that frame as this frame's.
    bool keepsLastFrame(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
    {
        return keepsDrawing_ && children_.empty() && drawnAsBefore(shownOpacity(parentOpacity)) &&
               placedAsBefore(parentTransform) && tookLastFrame(list);
    }
    /// Takes this node's commands of the list's last frame, if they can be taken. Debug builds then put them
    /// back to be drawn again and compared, and answer no.
    bool tookLastFrame(DrawList& list)
    {
        if (!list.keep(kept_)) return false;
        if constexpr (!kCheckKeptDrawing) return true;
        list.redrawToCompare(kept_);
        return false;
    }
    [[nodiscard]] std::uint8_t shownOpacity(std::uint8_t parentOpacity) const
    {
        return static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    }
    [[gnu::noinline]] void visitAnew(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity);
    [[gnu::noinline]] void visitWithChildren(DrawList& list, const AffineTransform& transform, std::uint8_t shown,
                                             bool placedAsThen);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    // Laid out by use, a cache line (64 bytes) at a time. Lines 0 and 1: what every frame's visit reads.
    int localZOrder_ = 0;
    mutable std::vector<Node*> children_; // retained
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    mutable bool childrenDirty_ = false;
    bool visitedValid_ = false;
    mutable bool toParentDirty_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool keepsDrawing_ = false;
    bool drawChanged_ = true;
    std::uint8_t keptOpacity_ = 0;  ///< the opacity the kept commands were drawn at
    AffineTransform visitedParent_; ///< the transform the last visit placed this node under
    AffineTransform visited_;       ///< and this node's scene transform from it
    Color3B color_;
    DrawnRun kept_; ///< this node's own commands in the last frame it drew
    Size contentSize_;

    // Line 2: what a move and the node-to-parent transform read.
    Vec2 position_;
    Vec2 anchorPoint_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Vec3 rotation3D_;
    mutable AffineTransform toParent_;
    /// Registered listeners tied to this node or to a node below it (kept by the event dispatcher).
    std::uint32_t listenersInSubtree_ = 0;

    // Line 3: what running actions and timers ask (isActive), then the rest.
    Node* parent_ = nullptr;
    mutable std::uint64_t activeEpoch_ = 0; ///< the count of activity changes at which active_ was found
    mutable bool active_ = false;
    int tag_ = kInvalidTag;
    std::uint64_t orderOfArrival_ = 0;
    std::string name_;

    /// Counts every change that can make any node active or inactive (enter, exit, a parent, a pause).
    static void activityChanged() { ++activityEpoch_; }
    static inline std::uint64_t activityEpoch_ = 1;
};

} // namespace anvil
