// Delivers touches and keys to listeners in priority order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace anvil {

class Node;

/// Order for touches: negative fixed priorities (ascending), then scene-graph listeners front-most first
/// (children above parents, later siblings and higher z first), then positive fixed priorities (ascending).
/// Node-tied listeners hear nothing while their node is not active (not running, paused or frozen).
///
/// The order is kept between touches and built again only after it may have changed: a listener added or
/// removed, a subtree holding listeners added to or removed from a tree, a z order changed in one, or
/// another running scene. Each dispatch walks a snapshot of it taken when the touch began, so listeners
/// added or removed inside callbacks take effect from the next touch.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    [[nodiscard]] std::size_t listenerCount() const;

    /// Nodes call this when a change of the tree can reorder listeners; the next dispatch orders afresh.
    void invalidateOrder() { orderValid_ = false; }

    // Input from the host. Locations are scene coordinates (design points, y up).
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

private:
    /// A finger on the screen and the listeners that claimed it. Slots are reused by later touches.
    struct ActiveTouch {
        int id = 0;
        bool down = false;
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claims;
    };
    /// Listeners retained for one dispatch, in order; the buffer of the outermost dispatch is kept.
    template <class ListenerT>
    class Snapshot;

    /// The running scene, whose tree orders the scene-graph listeners (a transition has none).
    const Node* orderingScene() const;
    /// Builds the touch and key orders again when they may be stale.
    void refreshOrder();
    void rankListenerNodes(const Node* node);
    void forget(EventListener* listener);
    ActiveTouch* findTouch(int id);
    void finishTouch(int id, Vec2 location, bool ended);
    template <class ListenerT, class Call>
    void dispatchKey(const std::vector<ListenerT*>& order, Call call);

    std::vector<EventListener*> listeners_; // retained, in registration order
    std::vector<ActiveTouch> touches_;

    // The cached order and what it was built from.
    std::vector<TouchListener*> touchOrder_;
    std::vector<KeyboardListener*> keyOrder_;
    const Node* orderedScene_ = nullptr;
    bool orderValid_ = false;
    /// Nodes of the running scene on the way to listeners, with their draw-order rank, sorted by address.
    std::vector<std::pair<const Node*, std::uint32_t>> ranks_;
    std::uint32_t nextRank_ = 0;

    std::vector<RefPtr<TouchListener>> touchScratch_;
    std::vector<RefPtr<KeyboardListener>> keyScratch_;
    bool touchScratchInUse_ = false;
    bool keyScratchInUse_ = false;
};

} // namespace anvil
