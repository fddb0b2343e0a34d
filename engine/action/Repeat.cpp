// Repeats: a finite action run a number of times, or for ever.
#include "engine/action/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace anvil {
namespace {

// A huge frame time on a very short action (the app back after hours) must not spin for ever: past this
// many runs in one step, the rest of the time is dropped.
constexpr unsigned kMaxRunsPerStep = 1000;

} // namespace

// ----- Repeat -----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return anvil::create<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (action == nullptr) {
        log("Repeat: the action to repeat is null");
        return false;
    }
    inner_ = action;
    times_ = times;
    setDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target)
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    innerElapsed_ = 0.0f;
    stepped_ = false;
}

void Repeat::step(float dt)
{
    Node* target = getTarget();
    if (target == nullptr) return;
    const unsigned serial = getRunSerial();
    stepped_ = true;
    float left = std::max(dt, 0.0f);
    for (unsigned runs = 0; completed_ < times_ && runs < kMaxRunsPerStep; ++runs) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
            innerElapsed_ = 0.0f;
        }
        const float need = std::max(inner_->getDuration() - innerElapsed_, 0.0f);
        if (left + kActionTimeEpsilon < need) {
            innerElapsed_ += left;
            inner_->step(left);
            return;
        }
        inner_->step(need);
        if (serial != getRunSerial()) return;
        innerStarted_ = false;
        inner_->stop();
        ++completed_;
        left = std::max(left - need, 0.0f);
    }
}

bool Repeat::isDone() const { return stepped_ && completed_ >= times_; }

void Repeat::stop()
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

// ----- RepeatForever -----

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return anvil::create<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action)
{
    if (action == nullptr) {
        log("RepeatForever: the action to repeat is null");
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::startWithTarget(target);
    completed_ = 0;
    innerElapsed_ = 0.0f;
}

void RepeatForever::step(float dt)
{
    Node* target = getTarget();
    if (target == nullptr) return;
    const unsigned serial = getRunSerial();
    const bool zeroLength = inner_->getDuration() <= kActionTimeEpsilon;
    float left = std::max(dt, 0.0f);
    for (unsigned runs = 0; runs < kMaxRunsPerStep; ++runs) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
            innerElapsed_ = 0.0f;
        }
        const float need = std::max(inner_->getDuration() - innerElapsed_, 0.0f);
        if (left + kActionTimeEpsilon < need) {
            innerElapsed_ += left;
            inner_->step(left);
            return;
        }
        inner_->step(need);
        if (serial != getRunSerial()) return;
        innerStarted_ = false;
        inner_->stop();
        ++completed_;
        left = std::max(left - need, 0.0f);
        if (zeroLength) return;
    }
}

void RepeatForever::stop()
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

} // namespace anvil
