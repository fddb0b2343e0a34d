// A spawn: finite actions run side by side on the same node.
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace anvil {

// Drives a list of children from one shared clock. Starting marks each child as running, step
// gives every running child its share of the time and retires it once its duration is used up, and
// stop ends those still running. runningCount_ must match the true flags in running_, so the two
// change together. Starting or stepping a child may re-enter this object, so the run serial is
// compared after those calls.
Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) { return anvil::create<Spawn>(std::move(actions)); }

bool Spawn::init(std::vector<FiniteTimeAction*> actions)
{
    float duration = 0.0f;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == nullptr) {
            log("Spawn: action %zu of %zu is null", i + 1, actions.size());
            return false;
        }
        duration = std::max(duration, actions[i]->getDuration());
    }
    // Retains nothing until the whole list has passed the null check, so a failed init leaves
    // actions_ empty.
    for (FiniteTimeAction* action : actions) actions_.pushBack(action);
    running_.assign(actions_.size(), false);
    setDuration(duration);
    return true;
}

void Spawn::startWithTarget(Node* target)
{
    stop();
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    stepped_ = false;
    const unsigned serial = getRunSerial();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Flagged before the child starts, so a stop() from inside that start also reaches this
        // child.
        running_[i] = true;
        ++runningCount_;
        actions_[i]->startWithTarget(target);
        if (serial != getRunSerial()) return;
    }
}

void Spawn::step(float dt)
{
    if (getTarget() == nullptr) return;
    const unsigned serial = getRunSerial();
    const float before = elapsed_;
    dt = std::max(dt, 0.0f);
    elapsed_ += dt;
    stepped_ = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* child = actions_[i];
        // Measured from the time before this step. With durations 1 and 2, a first step of 1.5
        // gives the first child 1.0 and ends it, while the second gets 1.5 and has 0.5 left.
        const float need = std::max(child->getDuration() - before, 0.0f);
        if (dt + kActionTimeEpsilon < need) {
            child->step(dt);
            if (serial != getRunSerial()) return;
            continue;
        }
        child->step(need);
        if (serial != getRunSerial()) return;
        running_[i] = false;
        --runningCount_;
        child->stop();
    }
}

// stepped_ keeps a spawn with no children from being done before its first step.
bool Spawn::isDone() const { return stepped_ && runningCount_ == 0; }

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        // Cleared before the child's stop(), so a nested stop() skips it and the count drops once.
        running_[i] = false;
        --runningCount_;
        actions_[i]->stop();
    }
    FiniteTimeAction::stop();
}

} // namespace anvil
