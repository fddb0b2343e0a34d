// Touch and key dispatch in priority order, with the order kept between dispatches.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace anvil {
namespace {

/// Whether a listener hears a dispatch that starts now.
bool hearsNow(const EventListener* listener)
{
    // A listener without a node has a fixed priority, so being enabled is enough for it.
    return listener->isEnabled() && (listener->getNode() == nullptr || listener->getNode()->isActive());
}

} // namespace

/// The listeners one dispatch walks, retained until it ends. The outermost dispatch of each kind uses the
/// dispatcher's buffer, whose room is kept; a dispatch started inside a callback gets its own.
template <class ListenerT>
class EventDispatcher::Snapshot {
public:
    // Both members are chosen from the flag's old value, before the body raises it. A nested
    // dispatch finds the flag set, so it works in own_ and keeps a null inUse_, and its destructor
    // leaves the outer dispatch's flag alone.
    Snapshot(std::vector<RefPtr<ListenerT>>& shared, bool& sharedInUse)
        : buffer_(sharedInUse ? &own_ : &shared), inUse_(sharedInUse ? nullptr : &sharedInUse)
    {
        if (inUse_) *inUse_ = true;
    }
    ~Snapshot()
    {
        // Drops the retained listeners but keeps the vector's capacity. The flag falls afterwards,
        // so a dispatch started while a listener is being destroyed cannot take this buffer half
        // cleared.
        buffer_->clear();
        if (inUse_) *inUse_ = false;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    /// The listeners of the order that hear a dispatch starting now.
    template <class Source>
    void takeHearing(const std::vector<Source>& order)
    {
        // Taking the address of the dereferenced element yields a plain pointer for raw pointers
        // and RefPtr alike.
        for (const Source& listener : order)
            if (hearsNow(&*listener)) buffer_->emplace_back(&*listener);
    }
    template <class Source>
    void takeAll(const std::vector<Source>& listeners)
    {
        buffer_->assign(listeners.begin(), listeners.end());
    }
    auto begin() { return buffer_->begin(); }
    auto end() { return buffer_->end(); }

private:
    std::vector<RefPtr<ListenerT>> own_;
    std::vector<RefPtr<ListenerT>>* buffer_;
    bool* inUse_;
};

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener holds one registration at a time; adding it again changes nothing until it is
    // removed.
    if (!listener || !node || listener->registered_) return;
    // This reference belongs to listeners_, which stores raw pointers; forget gives it back.
    listener->retain();
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
    // The subtree counts let ranking and removal skip branches that hold no listeners, so each
    // registration must be matched by one decrement in forget.
    node->countListenersInSubtree(1);
    invalidateOrder();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (!listener || priority == 0 || listener->registered_) return;
    listener->retain();
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
    invalidateOrder();
}

// Undoes a registration after the caller has taken the listener out of listeners_. The node's
// count is lowered while node_ is still set, and the release comes last because it may delete the
// listener.
void EventDispatcher::forget(EventListener* listener)
{
    if (listener->node_) listener->node_->countListenersInSubtree(-1);
    listener->registered_ = false;
    listener->node_ = nullptr;
    invalidateOrder();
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
    if (node == nullptr || node->listenersInSubtree_ == 0) return; // nothing tied to it or below it
    // Collecting first keeps listeners_ from changing under erase_if if a release runs code that
    // calls back into the dispatcher. The raw pointers stay valid because the registration's
    // reference is held until forget.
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
    // Empties the member before any release, so the loop walks a list that nothing else can reach.
    removed.swap(listeners_);
    for (EventListener* l : removed) forget(l);
}

std::size_t EventDispatcher::listenerCount() const { return listeners_.size(); }

const Node* EventDispatcher::orderingScene() const
{
    return Engine::exists() ? Engine::current().director().getRunningScene() : nullptr;
}

// Ranks the nodes of the tree in draw order (the order Node::visit walks it), visiting only the subtrees
// that hold listeners: skipping the others leaves the relative order of the ranked nodes as it is.
void EventDispatcher::rankListenerNodes(const Node* node)
{
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z, as the loop stops at the first one that is not
    // negative. With childless listener nodes at z -1, 0 and 2, the ranks are 0, then 1 for the
    // parent, then 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (children[i]->listenersInSubtree_ > 0) rankListenerNodes(children[i]);
    ranks_.emplace_back(node, nextRank_++);
    for (; i < children.size(); ++i)
        if (children[i]->listenersInSubtree_ > 0) rankListenerNodes(children[i]);
}

namespace {

// Picks the listeners of one type out of the registration list and sorts each priority band
// separately before joining them. The ranks must be sorted by node address, since each node is
// found by binary search.
template <class ListenerT>
void orderListeners(const std::vector<EventListener*>& all,
                    const std::vector<std::pair<const Node*, std::uint32_t>>& ranks, std::vector<ListenerT*>& out)
{
    std::vector<std::pair<std::uint32_t, ListenerT*>> graph;
    std::vector<ListenerT*> positive;
    out.clear();
    for (EventListener* base : all) {
        auto* listener = dynamic_cast<ListenerT*>(base);
        if (!listener) continue;
        if (const Node* node = listener->getNode()) {
            auto it = std::lower_bound(ranks.begin(), ranks.end(), node,
                                       [](const auto& entry, const Node* n) { return entry.first < n; });
            if (it == ranks.end() || it->first != node) continue; // not in the running scene
            graph.emplace_back(it->second, listener);
        } else if (listener->getFixedPriority() < 0) {
            out.push_back(listener);
        } else {
            positive.push_back(listener);
        }
    }
    auto byPriority = [](ListenerT* a, ListenerT* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    // At this point out holds just the negative priorities. The stable sort keeps registration
    // order among equals: -1, -5, -5 becomes the two -5 listeners in their old order, then -1.
    std::stable_sort(out.begin(), out.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Front-most first; several listeners on one node keep their registration order.
    std::stable_sort(graph.begin(), graph.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [rank, listener] : graph) out.push_back(listener);
    out.insert(out.end(), positive.begin(), positive.end());
}

} // namespace

void EventDispatcher::refreshOrder()
{
    const Node* scene = orderingScene();
    // Comparing the scene catches a scene change even when no node called invalidateOrder.
    if (orderValid_ && scene == orderedScene_) return;
    ranks_.clear();
    nextRank_ = 0;
    if (scene && scene->listenersInSubtree_ > 0) rankListenerNodes(scene);
    // Ranking appends nodes in draw order, while orderListeners searches by address. The rank
    // travels in the pair, so sorting loses nothing.
    std::sort(ranks_.begin(), ranks_.end());
    orderListeners(listeners_, ranks_, touchOrder_);
    orderListeners(listeners_, ranks_, keyOrder_);
    orderedScene_ = scene;
    orderValid_ = true;
}

// A lifted slot keeps its old id, so down must be checked too. The pointer holds only until
// touches_ grows.
EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id)
{
    for (ActiveTouch& active : touches_)
        if (active.down && active.id == id) return &active;
    return nullptr;
}

void EventDispatcher::touchBegan(int id, Vec2 location)
{
    ActiveTouch* active = findTouch(id);
    if (active == nullptr) {
        // A free slot is taken before the vector grows, which also keeps the room of its claims
        // list.
        auto free = std::find_if(touches_.begin(), touches_.end(), [](const ActiveTouch& t) { return !t.down; });
        active = free != touches_.end() ? &*free : &touches_.emplace_back();
    }
    active->id = id;
    active->down = true;
    active->claims.clear();
    // A touch nobody else holds is started afresh; one that a listener kept stays as it was.
    if (active->touch && active->touch->getReferenceCount() == 1) {
        active->touch->restart(id, location);
    } else {
        active->touch = RefPtr<Touch>(new Touch(id, location));
        active->touch->release(); // the slot holds the only reference
    }
    // Keeps the touch alive through the callbacks. It also lifts the count above 1, so a nested
    // touchBegan with the same id makes a new Touch, and the comparison below then keeps old
    // claims off it.
    RefPtr<Touch> touch = active->touch;

    refreshOrder();
    Snapshot<TouchListener> order(touchScratch_, touchScratchInUse_);
    order.takeHearing(touchOrder_);
    for (RefPtr<TouchListener>& listener : order) {
        // An earlier callback may have removed this listener or paused its node since the snapshot
        // was taken.
        if (!listener->isRegistered() || !listener->onTouchBegan) continue;
        if (listener->getNode() && !listener->getNode()->isActive()) continue;
        const bool claimed = listener->onTouchBegan(touch.get());
        if (!claimed) continue;
        // Callbacks may begin other touches, which can move the slots: look this one up again.
        if (ActiveTouch* current = findTouch(id); current && current->touch == touch)
            current->claims.push_back(listener);
        // Reached only after a claim: a swallowing listener that returns false lets the touch go
        // on.
        if (listener->isSwallowTouches()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location)
{
    ActiveTouch* active = findTouch(id);
    if (active == nullptr) return;
    RefPtr<Touch> touch = active->touch;
    touch->moveTo(location);
    Snapshot<TouchListener> claims(touchScratch_, touchScratchInUse_);
    // Copied because a callback may begin another touch, which can move the slots and leave active
    // dangling.
    claims.takeAll(active->claims);
    for (RefPtr<TouchListener>& listener : claims) {
        if (listener->isRegistered() && listener->onTouchMoved) listener->onTouchMoved(touch.get());
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { finishTouch(id, location, true); }

void EventDispatcher::touchCancelled(int id, Vec2 location) { finishTouch(id, location, false); }

void EventDispatcher::finishTouch(int id, Vec2 location, bool ended)
{
    ActiveTouch* active = findTouch(id);
    if (active == nullptr) return;
    RefPtr<Touch> touch = active->touch;
    touch->moveTo(location);
    Snapshot<TouchListener> claims(touchScratch_, touchScratchInUse_);
    claims.takeAll(active->claims);
    // The slot is freed before the callbacks run, so one of them can begin a new touch, even with
    // this id, without its state being cleared afterwards. From here on only the local touch and
    // the copied claims are used.
    active->down = false;
    active->claims.clear();
    for (RefPtr<TouchListener>& listener : claims) {
        if (!listener->isRegistered()) continue;
        auto& handler = ended ? listener->onTouchEnded : listener->onTouchCancelled;
        if (handler) handler(touch.get());
    }
}

// Keys have no claiming or swallowing: every listener in the snapshot that is still registered
// gets the call. Walking the snapshot matters because a nested dispatch may rebuild the order
// passed in.
template <class ListenerT, class Call>
void EventDispatcher::dispatchKey(const std::vector<ListenerT*>& order, Call call)
{
    Snapshot<KeyboardListener> listeners(keyScratch_, keyScratchInUse_);
    listeners.takeHearing(order);
    for (auto& listener : listeners)
        if (listener->isRegistered()) call(*listener);
}

void EventDispatcher::keyPressed(KeyCode key)
{
    refreshOrder();
    dispatchKey(keyOrder_, [key](KeyboardListener& l) {
        if (l.onKeyPressed) l.onKeyPressed(key);
    });
}

void EventDispatcher::keyReleased(KeyCode key)
{
    refreshOrder();
    dispatchKey(keyOrder_, [key](KeyboardListener& l) {
        if (l.onKeyReleased) l.onKeyReleased(key);
    });
}

} // namespace anvil
