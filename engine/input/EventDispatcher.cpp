// Touch and key dispatch in priority order.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace anvil {
namespace {

// Numbers every node of the tree by draw order (the order Node::visit walks it).
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order)
{
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order);
}

template <class ListenerT>
std::vector<ListenerT*> orderListeners(const std::vector<EventListener*>& all, const Node* scene)
{
    std::vector<ListenerT*> negative;
    std::vector<std::pair<std::size_t, ListenerT*>> graph;
    std::vector<ListenerT*> positive;
    std::unordered_map<const Node*, std::size_t> order;
    if (scene) numberInDrawOrder(scene, order);

    for (EventListener* base : all) {
        auto* listener = dynamic_cast<ListenerT*>(base);
        if (!listener || !listener->isEnabled()) continue;
        if (Node* node = listener->getNode()) {
            auto it = order.find(node);
            if (it == order.end() || !node->isActive()) continue;
            graph.emplace_back(it->second, listener);
        } else if (listener->getFixedPriority() < 0) {
            negative.push_back(listener);
        } else {
            positive.push_back(listener);
        }
    }
    auto byPriority = [](ListenerT* a, ListenerT* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Front-most first; several listeners on one node keep their registration order.
    std::stable_sort(graph.begin(), graph.end(), [](auto& a, auto& b) { return a.first > b.first; });

    std::vector<ListenerT*> result = std::move(negative);
    for (auto& [index, listener] : graph) result.push_back(listener);
    result.insert(result.end(), positive.begin(), positive.end());
    return result;
}

} // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (!listener || priority == 0 || listener->registered_) return;
    listener->retain();
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::forget(EventListener* listener)
{
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    forget(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    std::vector<EventListener*> removed;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->node_ != node) return false;
        removed.push_back(l);
        return true;
    });
    for (EventListener* l : removed) forget(l);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> removed;
    removed.swap(listeners_);
    for (EventListener* l : removed) forget(l);
}

std::size_t EventDispatcher::listenerCount() const { return listeners_.size(); }

const Node* EventDispatcher::orderingScene() const
{
    return Engine::exists() ? Engine::current().director().getRunningScene() : nullptr;
}

std::vector<TouchListener*> EventDispatcher::touchOrder() const
{
    return orderListeners<TouchListener>(listeners_, orderingScene());
}

std::vector<KeyboardListener*> EventDispatcher::keyOrder() const
{
    return orderListeners<KeyboardListener>(listeners_, orderingScene());
}

void EventDispatcher::touchBegan(int id, Vec2 location)
{
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release(); // RefPtr holds the only reference
    touches_[id] = touch;
    std::vector<RefPtr<TouchListener>>& claims = claims_[id];
    claims.clear();

    std::vector<RefPtr<TouchListener>> order;
    for (TouchListener* l : touchOrder()) order.emplace_back(l);
    for (RefPtr<TouchListener>& listener : order) {
        if (!listener->isRegistered() || !listener->onTouchBegan) continue;
        if (listener->getNode() && !listener->getNode()->isActive()) continue;
        const bool claimed = listener->onTouchBegan(touch.get());
        if (!claimed) continue;
        claims_[id].push_back(listener);
        if (listener->isSwallowTouches()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location)
{
    auto touchIt = touches_.find(id);
    if (touchIt == touches_.end()) return;
    RefPtr<Touch> touch = touchIt->second;
    touch->moveTo(location);
    std::vector<RefPtr<TouchListener>> claims = claims_[id];
    for (RefPtr<TouchListener>& listener : claims) {
        if (listener->isRegistered() && listener->onTouchMoved) listener->onTouchMoved(touch.get());
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { finishTouch(id, location, true); }

void EventDispatcher::touchCancelled(int id, Vec2 location) { finishTouch(id, location, false); }

void EventDispatcher::finishTouch(int id, Vec2 location, bool ended)
{
    auto touchIt = touches_.find(id);
    if (touchIt == touches_.end()) return;
    RefPtr<Touch> touch = touchIt->second;
    touches_.erase(touchIt);
    touch->moveTo(location);
    std::vector<RefPtr<TouchListener>> claims = std::move(claims_[id]);
    claims_.erase(id);
    for (RefPtr<TouchListener>& listener : claims) {
        if (!listener->isRegistered()) continue;
        auto& handler = ended ? listener->onTouchEnded : listener->onTouchCancelled;
        if (handler) handler(touch.get());
    }
}

void EventDispatcher::keyPressed(KeyCode key)
{
    std::vector<RefPtr<KeyboardListener>> order;
    for (KeyboardListener* l : keyOrder()) order.emplace_back(l);
    for (auto& listener : order)
        if (listener->isRegistered() && listener->onKeyPressed) listener->onKeyPressed(key);
}

void EventDispatcher::keyReleased(KeyCode key)
{
    std::vector<RefPtr<KeyboardListener>> order;
    for (KeyboardListener* l : keyOrder()) order.emplace_back(l);
    for (auto& listener : order)
        if (listener->isRegistered() && listener->onKeyReleased) listener->onKeyReleased(key);
}

} // namespace anvil
