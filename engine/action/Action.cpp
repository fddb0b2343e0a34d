// The action base classes: binding to a target, interval progress and instant execution.
#include "engine/action/Action.h"

#include <algorithm>

namespace anvil {

void Action::startWithTarget(Node* target)
{
    target_ = target;
    ++runSerial_;
}

void Action::stop()
{
    target_ = nullptr;
    ++runSerial_;
}

void IntervalAction::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    stepped_ = false;
}

bool IntervalAction::reachedEnd() const { return elapsed_ + kActionTimeEpsilon >= getDuration(); }

void IntervalAction::step(float dt)
{
    if (getTarget() == nullptr) return;
    elapsed_ += std::max(dt, 0.0f);
    stepped_ = true;
    const float t = reachedEnd() ? 1.0f : std::clamp(elapsed_ / getDuration(), 0.0f, 1.0f);
    update(t);
}

bool IntervalAction::isDone() const { return stepped_ && reachedEnd(); }

void InstantAction::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float)
{
    if (done_ || getTarget() == nullptr) return;
    done_ = true; // before running: what it runs may step or restart the action again
    execute();
}

} // namespace anvil
