// Runs the actions of every node, each frame, in the order they were started.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace anvil {

class Action;
class Node;

/// Owns running actions (retained) and steps them; targets that are paused or not running are skipped.
/// Actions started during a frame's update are first stepped on the next frame. Starting an action that
/// is already running stops it first and starts it afresh on the new target.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains the action and starts it on target (startWithTarget).
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    /// Removes the target's first running action with this tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    /// Steps every action of every active target by dt; safe when actions add or remove actions, remove
    /// their target from the tree or make it go away.
    void update(float dt);

private:
    struct Entry {
        Action* action; // retained; null once removed
        Node* target;
    };

    void removeAt(std::size_t index);
    void collectGarbage();

    std::vector<Entry> entries_; // in the order the actions were started
    std::unordered_map<const Node*, std::size_t> runningPerTarget_;
    std::size_t running_ = 0;
    std::size_t removedSinceCollect_ = 0;
    int busy_ = 0; // inside update or a removal loop: entries are only marked, not erased
};

} // namespace anvil
