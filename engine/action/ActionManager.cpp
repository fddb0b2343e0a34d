// Runs the actions of every node, each frame, in the order they were started.
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target)
{
    if (action == nullptr || target == nullptr) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    action->retain(); // the manager's reference, taken first: stopping a running copy below may drop others
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) removeAt(i);
    }
    action->startWithTarget(target);
    entries_.push_back(Entry{action, target});
    ++running_;
    ++runningPerTarget_[target];
    --busy_;
    collectGarbage();
}

void ActionManager::removeAt(std::size_t index)
{
    Entry& entry = entries_[index];
    Action* action = entry.action;
    entry.action = nullptr;
    --running_;
    ++removedSinceCollect_;
    auto count = runningPerTarget_.find(entry.target);
    if (count != runningPerTarget_.end() && --count->second == 0) runningPerTarget_.erase(count);
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) return;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            removeAt(i);
            break;
        }
    }
    --busy_;
    collectGarbage();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (!runningPerTarget_.contains(target)) return;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.action != nullptr && entry.target == target && entry.action->getTag() == tag) {
            removeAt(i);
            break;
        }
    }
    --busy_;
    collectGarbage();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!runningPerTarget_.contains(target)) return;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action != nullptr && entries_[i].target == target) removeAt(i);
    }
    --busy_;
    collectGarbage();
}

void ActionManager::removeAllActions()
{
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action != nullptr) removeAt(i);
    }
    --busy_;
    collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (!runningPerTarget_.contains(target)) return nullptr;
    for (const Entry& entry : entries_) {
        if (entry.action != nullptr && entry.target == target && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto count = runningPerTarget_.find(target);
    return count == runningPerTarget_.end() ? 0 : count->second;
}

std::size_t ActionManager::getNumberOfRunningActions() const { return running_; }

void ActionManager::update(float dt)
{
    ++busy_;
    // Actions started from inside this loop are appended past `count` and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Actions and their nodes lie all over the heap: the ones a few entries ahead are fetched meanwhile.
        if (i + 4 < count) {
            __builtin_prefetch(entries_[i + 4].action);
            __builtin_prefetch(entries_[i + 4].target);
        }
        const Entry entry = entries_[i];
        if (entry.action == nullptr || !entry.target->isActive()) continue;
        // The step may remove the action, remove the target with cleanup, or drop the target's last
        // reference: both stay alive until the step is over.
        RefPtr<Node> keepTarget(entry.target);
        RefPtr<Action> keepAction(entry.action);
        entry.action->step(dt);
        if (entries_[i].action == entry.action && entry.action->isDone()) removeAt(i);
    }
    --busy_;
    collectGarbage();
}

void ActionManager::collectGarbage()
{
    if (busy_ > 0 || removedSinceCollect_ == 0) return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.action == nullptr; });
    removedSinceCollect_ = 0;
}

} // namespace anvil
