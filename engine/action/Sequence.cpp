// A sequence: finite actions run one after another on the same node.
#include "engine/action/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace anvil {

// Runs child actions back to back on one node, handing time left over by one child to the next.
// init checks the children and adds up their lengths; step then moves through them, keeping the
// index, the started flag and the elapsed time of the current child. Both a restart and a stop
// first end a child in progress.
Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions)
{
    return anvil::create<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<FiniteTimeAction*> actions)
{
    float duration = 0.0f;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == nullptr) {
            log("Sequence: action %zu of %zu is null", i + 1, actions.size());
            return false;
        }
        duration += actions[i]->getDuration();
    }
    // Filled only after the whole list has passed the null check, so a refused list adds no
    // children.
    for (FiniteTimeAction* action : actions) actions_.pushBack(action);
    setDuration(duration);
    return true;
}

void Sequence::startWithTarget(Node* target)
{
    if (currentStarted_) actions_[current_]->stop();
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentElapsed_ = 0.0f;
    stepped_ = false;
}

void Sequence::step(float dt)
{
    Node* target = getTarget();
    if (target == nullptr) return;
    stepped_ = true;
    // Most steps fall inside the child in progress.
    if (currentStarted_ && dt >= 0.0f) {
        FiniteTimeAction* child = actions_[current_];
        // Strictly inside the child, so its end is left to the loop below; nothing is touched
        // after the child's step, so no serial check is needed.
        if (dt + kActionTimeEpsilon < child->getDuration() - currentElapsed_) {
            currentElapsed_ += dt;
            child->step(dt);
            return;
        }
    }
    const unsigned serial = getRunSerial();
    float left = std::max(dt, 0.0f);
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) {
            child->startWithTarget(target);
            currentStarted_ = true;
            currentElapsed_ = 0.0f;
        }
        const float need = std::max(child->getDuration() - currentElapsed_, 0.0f);
        if (left + kActionTimeEpsilon < need) {
            currentElapsed_ += left;
            child->step(left);
            return;
        }
        child->step(need);
        if (serial != getRunSerial()) return; // the child stopped or restarted this sequence
        child->stop();
        currentStarted_ = false;
        ++current_;
        // With children of 0.5 s and 1 s, a first step of 0.7 s gives the first 0.5 and the second
        // 0.2.
        left = std::max(left - need, 0.0f);
    }
}

// Without stepped_, an empty sequence would count as done before its first step.
bool Sequence::isDone() const { return stepped_ && current_ >= actions_.size(); }

void Sequence::stop()
{
    if (currentStarted_) {
        // Cleared before the call, so a nested stop does not stop the child twice.
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

} // namespace anvil
