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

// ----- One run after another -----

void RepeatedRun::reset()
{
    if (started_) {
        started_ = false;
        inner_->stop();
    }
    elapsed_ = 0.0f;
}

unsigned RepeatedRun::advance(const Action& owner, float dt, unsigned runsWanted, bool onePerStep)
{
    Node* target = owner.getTarget();
    if (target == nullptr) return 0;
    // Most steps fall inside the run in progress.
    if (started_ && dt >= 0.0f && dt + kActionTimeEpsilon < inner_->getDuration() - elapsed_) {
        elapsed_ += dt;
        inner_->step(dt);
        return 0;
    }
    const unsigned serial = owner.getRunSerial();
    const bool zeroLength = inner_->getDuration() <= kActionTimeEpsilon;
    float left = std::max(dt, 0.0f);
    unsigned finished = 0;
    for (unsigned runs = 0; runs < kMaxRunsPerStep && finished < runsWanted; ++runs) {
        if (!started_) {
            inner_->startWithTarget(target);
            started_ = true;
            elapsed_ = 0.0f;
        }
        const float need = std::max(inner_->getDuration() - elapsed_, 0.0f);
        if (left + kActionTimeEpsilon < need) {
            elapsed_ += left;
            inner_->step(left);
            return finished;
        }
        inner_->step(need);
        if (serial != owner.getRunSerial()) return finished;
        started_ = false;
        inner_->stop();
        ++finished;
        left = std::max(left - need, 0.0f);
        if (zeroLength && onePerStep) return finished;
    }
    return finished;
}

// ----- Repeat -----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return anvil::create<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (action == nullptr) {
        log("Repeat: the action to repeat is null");
        return false;
    }
    run_.setAction(action);
    times_ = times;
    setDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target)
{
    run_.reset();
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    stepped_ = false;
}

void Repeat::step(float dt)
{
    if (getTarget() == nullptr) return;
    stepped_ = true;
    const unsigned serial = getRunSerial();
    const unsigned finished = run_.advance(*this, dt, times_ - std::min(completed_, times_), false);
    if (serial == getRunSerial()) completed_ += finished; // a restart inside the step counts afresh
}

bool Repeat::isDone() const { return stepped_ && completed_ >= times_; }

void Repeat::stop()
{
    run_.reset();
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
    run_.setAction(action);
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    run_.reset();
    Action::startWithTarget(target);
    completed_ = 0;
}

void RepeatForever::step(float dt)
{
    const unsigned serial = getRunSerial();
    const unsigned finished = run_.advance(*this, dt, kMaxRunsPerStep, true);
    if (serial == getRunSerial()) completed_ += finished;
}

void RepeatForever::stop()
{
    run_.reset();
    Action::stop();
}

} // namespace anvil
