// Delivers touches and keys to listeners in priority order.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace anvil {

class Node;

/// Order for touches: negative fixed priorities (ascending), then scene-graph listeners front-most first
/// (children above parents, later siblings and higher z first), then positive fixed priorities (ascending).
/// Node-tied listeners hear nothing while their node is not active (not running, paused or frozen).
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

    // Input from the host. Locations are scene coordinates (design points, y up).
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

private:
    struct Claim {
        RefPtr<TouchListener> listener;
    };
    /// The running scene, whose tree orders the scene-graph listeners (a transition has none).
    const Node* orderingScene() const;
    std::vector<TouchListener*> touchOrder() const;
    std::vector<KeyboardListener*> keyOrder() const;
    void forget(EventListener* listener);
    void finishTouch(int id, Vec2 location, bool ended);

    std::vector<EventListener*> listeners_; // retained
    std::map<int, RefPtr<Touch>> touches_;
    std::map<int, std::vector<RefPtr<TouchListener>>> claims_;
};

} // namespace anvil
