// The scene-graph node.
#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Engine.h"
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/scheduler/Scheduler.h"

namespace anvil {
namespace {

// Holds the scene tree and remembers transforms, active state and drawn commands, so that an
// unchanged node costs little per frame. Changes to the geometry or tree mark those results stale,
// and the next query or visit works them out again. A parent owns one reference to each child,
// while the child points back without owning. Attaching links the child before onEnter; detaching
// runs onExit and cleanup before the link is cut. Drawing passes the scene transform and opacity
// down from parent to child.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// A node can be destroyed when no engine exists, so the destructor, cleanup and
// invalidateListenerOrder ask this before using Engine::current(). The action and timer methods do
// not ask and need a living engine.
bool engineAlive() { return Engine::exists(); }

} // namespace

Node::Node() = default;

Node::~Node()
{
    // Whatever is registered under this pointer must go before the memory does.
    if (engineAlive()) {
        Engine& engine = Engine::current();
        engine.actions().removeAllActionsFromTarget(this);
        engine.scheduler().unscheduleAll(this);
        engine.scheduler().unscheduleUpdate(this);
        engine.events().removeEventListenersForTarget(this);
    }
    // A child held elsewhere outlives this node, so its parent pointer is cleared before the
    // tree's reference is dropped. No onExit or cleanup runs on the children here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // The vector still holds the old pointers, read here only to tell whether there were children;
    // survivors must then forget an active state found under this parent.
    if (!children_.empty()) activityChanged();
}

Node* Node::create() { return anvil::create<Node>(); }

bool Node::init() { return true; }

// ----- Tree -----

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    // A child that already has a parent is ignored, not moved: it must be removed from there
    // first.
    if (child == nullptr || child == this || child->parent_ != nullptr) return;
    child->retain();
    child->parent_ = this;
    activityChanged();
    child->localZOrder_ = localZOrder;
    // A fresh number places the child after its siblings of equal z, even when it was in this tree
    // before.
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // The child's own count already covers its subtree, so only this node and its ancestors need
    // the addition.
    if (child->listenersInSubtree_ > 0) {
        countListenersInSubtree(static_cast<int>(child->listenersInSubtree_));
        invalidateListenerOrder();
    }
    // Comes last, so that onEnter finds the parent, z order and listener counts in place.
    if (running_) child->onEnter();
}

void Node::countListenersInSubtree(int delta)
{
    // The sum is signed so that a negative delta subtracts: with -3, a node counting 3 goes to 0
    // and its parent counting 5 goes to 2.
    for (Node* n = this; n != nullptr; n = n->parent_)
        n->listenersInSubtree_ = static_cast<std::uint32_t>(static_cast<int>(n->listenersInSubtree_) + delta);
}

void Node::invalidateListenerOrder()
{
    if (engineAlive()) Engine::current().events().invalidateOrder();
}

// Sorting waits until the order is asked for, so adding a hundred children in a row costs one
// sort.
void Node::sortChildrenIfNeeded() const
{
    if (!childrenDirty_) return;
    // Children given as (z 0, arrival 7), (z -1, arrival 9), (z 0, arrival 3) end up as arrivals
    // 9, 3, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live vector. A caller whose loop may add or remove children must copy it first, as
// onEnter and onExit do.
const std::vector<Node*>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::findDirectChild(const std::string& name) const
{
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const { return findDirectChild(name); }

Node* Node::findDescendant(const std::string& name) const
{
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct match on the second.
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanupNow)
{
    if (parent_) parent_->removeChild(this, cleanupNow);
}

void Node::removeChild(Node* child, bool cleanupNow)
{
    if (child == nullptr) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanupNow);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanupNow)
{
    // Keep the child alive through its exit and cleanup, then let the pool drop it at the end of the
    // frame: code running inside the child (a button handler, an action) may still touch it.
    child->retain();
    // The child leaves the list before its callbacks run, so a nested removal of it finds nothing
    // and returns. Its parent pointer stays set until after cleanup, so listeners dropped there
    // can still be counted off the ancestors.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) child->onExit();
    if (cleanupNow) child->cleanup();
    if (child->listenersInSubtree_ > 0) {
        // Listeners that stay registered (no cleanup) leave the tree with their node.
        countListenersInSubtree(-static_cast<int>(child->listenersInSubtree_));
        invalidateListenerOrder();
    }
    child->parent_ = nullptr;
    activityChanged();
    child->release(); // the tree's reference
    // Hands the reference taken at the top to the pool. A child owned only by the tree goes from 1
    // to 2, back to 1, and to 0 when the pool drains.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanupNow)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupNow);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes children from the back, which shifts nothing in the vector, and reads the size anew each
// round because exit and cleanup callbacks may change the list.
void Node::removeAllChildrenWithCleanup(bool cleanupNow)
{
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanupNow);
}

void Node::setLocalZOrder(int z)
{
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // The arrival number is kept, so a node that returns to its old z also returns to its old
    // place among equals.
    if (parent_) parent_->childrenDirty_ = true;
    if (parent_ && listenersInSubtree_ > 0) invalidateListenerOrder();
}

// ----- Geometry -----

void Node::setPosition(const Vec2& position)
{
    position_ = position;
    transformChanged();
}
void Node::setAnchorPoint(const Vec2& anchor)
{
    anchorPoint_ = anchor;
    transformChanged();
}
void Node::setScale(float scale)
{
    scaleX_ = scaleY_ = scale;
    transformChanged();
}
void Node::setScale(float scaleX, float scaleY)
{
    // Goes through the virtual setters for each axis, so a subclass that overrides them sees this
    // call too.
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
    transformChanged();
}
void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
    transformChanged();
}
void Node::setRotation3D(const Vec3& rotation)
{
    rotation3D_ = rotation;
    transformChanged();
}
void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
    transformChanged(); // the anchor is a share of the size
}

// Builds scale and rotation first, then picks the translation that puts the anchor on the
// position. It is const because it only fills the mutable cache.
const AffineTransform& Node::computeNodeToParentTransform() const
{
    // Mirroring around x or y (a 180° turn) flips the axis; z rotates in the plane (clockwise, as degrees
    // on screen are measured).
    float sx = scaleX_;
    float sy = scaleY_;
    float cosR = 1.0f;
    float sinR = 0.0f;
    if (rotation3D_.x != 0.0f || rotation3D_.y != 0.0f || rotation3D_.z != 0.0f) {
        // Only turns within half a degree of 180 mirror: 540 and -180 do, while 90 leaves the
        // scale as it is.
        if (std::fabs(std::fmod(std::fabs(rotation3D_.y), 360.0f) - 180.0f) < 0.5f) sx = -sx;
        if (std::fabs(std::fmod(std::fabs(rotation3D_.x), 360.0f) - 180.0f) < 0.5f) sy = -sy;
        const float radians = -rotation3D_.z * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    const float ax = anchorPoint_.x * contentSize_.width;
    const float ay = anchorPoint_.y * contentSize_.height;

    AffineTransform& t = toParent_;
    t.a = cosR * sx;
    t.b = sinR * sx;
    t.c = -sinR * sy;
    t.d = cosR * sy;
    // With size 100 by 40, a centered anchor, scale 2 and position (200, 100), ax is 50 and ay 20,
    // so tx is 100 and ty 60; the anchor then maps to 2 * 50 + 100 = 200 in x.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    toParentDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied outside the result so far, up to the root. This is
    // walked on every call, unlike the transform kept by visit.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getNodeToWorldTransform().inverted().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ----- Life cycle -----

void Node::onEnter()
{
    running_ = true;
    activityChanged();
    // Walks a copy, as an onEnter may change the children. The test skips a child that was removed
    // meanwhile, or that was removed and added again and has therefore entered already.
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (!child->running_ && child->parent_ == this) child->onEnter();
    }
}

void Node::onExit()
{
    // Children exit while this node still counts as running, the reverse of onEnter. One removed
    // by a sibling's onExit has already exited and is skipped.
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (child->running_) child->onExit();
    }
    running_ = false;
    activityChanged();
}

void Node::cleanup()
{
    if (engineAlive()) {
        Engine& engine = Engine::current();
        engine.actions().removeAllActionsFromTarget(this);
        engine.scheduler().unscheduleAll(this);
        engine.scheduler().unscheduleUpdate(this);
        engine.events().removeEventListenersForTarget(this);
    }
    // Copied because cleanup is virtual and may alter the list; the order does not matter, so
    // nothing is sorted.
    for (Node* child : std::vector<Node*>(children_)) child->cleanup();
}

void Node::update(float) {}

void Node::setPausedInTree(bool paused)
{
    // Only this node's flag changes. Descendants find it by walking up in isActive, so resuming a
    // parent does not resume a child paused on its own.
    paused_ = paused;
    activityChanged();
}

bool Node::isActive() const
{
    // Asked for every running action and timer every frame; the walk up the tree is made again only after
    // something somewhere entered, left, moved or was paused.
    if (activeEpoch_ != activityEpoch_) {
        // A node that is not running skips the walk. The stored epoch starts at 0 and the shared
        // one at 1, so the first call always computes.
        active_ = running_;
        for (const Node* n = this; active_ && n != nullptr; n = n->parent_)
            if (n->paused_) active_ = false;
        activeEpoch_ = activityEpoch_;
    }
    return active_;
}

// ----- Actions -----

Action* Node::runAction(Action* action)
{
    if (action == nullptr) return nullptr;
    Engine::current().actions().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Engine::current().actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Engine::current().actions().removeAction(action); }
void Node::stopActionByTag(int tag) { Engine::current().actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Engine::current().actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const
{
    return Engine::current().actions().getNumberOfRunningActionsInTarget(this);
}

// ----- Timers -----

void Node::scheduleUpdate() { Engine::current().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Engine::current().scheduler().unscheduleUpdate(this); }
bool Node::isUpdateScheduled() const { return Engine::current().scheduler().isUpdateScheduled(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    // Repeats at the interval with no initial delay; scheduleOnce makes the same call with no
    // repeat and only a delay.
    Engine::current().scheduler().schedule(this, key, std::move(callback), interval, true, 0.0f);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    Engine::current().scheduler().schedule(this, key, std::move(callback), 0.0f, false, delay);
}

void Node::unschedule(const std::string& key) { Engine::current().scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Engine::current().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return Engine::current().scheduler().isScheduled(this, key); }

// ----- Drawing -----

void Node::visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
{
    if (!visible_) return;
    if (keepsLastFrame(list, parentTransform, parentOpacity)) return;
    visitAnew(list, parentTransform, parentOpacity);
}

void Node::visitAnew(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
{
    // Asked before placeUnder, which marks the placement valid again. A moved ancestor needs no
    // flag on its descendants: the transform it passes down differs, so the comparison fails at
    // each level.
    const bool placedAsThen = placedAsBefore(parentTransform);
    const AffineTransform& transform = placedAsThen ? visited_ : placeUnder(parentTransform);
    const std::uint8_t shown = shownOpacity(parentOpacity);
    if (children_.empty()) {
        drawInVisit(list, transform, shown, placedAsThen); // most nodes are leaves: this path stays short
        return;
    }
    visitWithChildren(list, transform, shown, placedAsThen);
}

void Node::drawAndKeep(DrawList& list, const AffineTransform& transform, std::uint8_t shown)
{
    // The run holds only this node's own commands, never its children's, so a parent can reuse its
    // drawing while a child is drawn anew.
    kept_ = list.beginRun();
    draw(list, transform, shown);
    list.endRun(kept_);
    keptOpacity_ = shown;
    drawChanged_ = false;
}

void Node::visitWithChildren(DrawList& list, const AffineTransform& transform, std::uint8_t shown, bool placedAsThen)
{
    // Without cascading, children start from full opacity. Under a node shown at 128, a child of
    // opacity 200 is shown at 200 * 128 / 255 = 100 with cascading and at 200 without.
    const std::uint8_t passed = cascadeOpacity_ ? shown : 255;
    // Held by reference through the whole walk, so a child's visit must not add or remove
    // siblings.
    const std::vector<Node*>& children = getChildren();
    const std::size_t count = children.size();
    // Siblings two ahead are fetched while this one is visited: the walk is bound by reaching each node, and
    // a node that keeps its drawing reads from the first two lines of its object.
    auto visitChild = [&](std::size_t i) {
        if (i + 2 < count) {
            const char* ahead = reinterpret_cast<const char*>(children[i + 2]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Node* child = children[i];
        // A leaf kept as it was needs no call: a node that keeps its drawing visits as every node does.
        if (child->visible_ && child->keepsLastFrame(list, transform, passed)) return;
        child->visit(list, transform, passed);
    };
    std::size_t i = 0;
    // Relies on the sorted order: with z of -2, -1, 0 and 3, two children are drawn beneath this
    // node's own look and two above it.
    for (; i < count && children[i]->localZOrder_ < 0; ++i) visitChild(i);
    drawInVisit(list, transform, shown, placedAsThen);
    for (; i < count; ++i) visitChild(i);
}

void Node::draw(DrawList&, const AffineTransform&, std::uint8_t) {}

} // namespace anvil
