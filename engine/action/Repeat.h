// Repeats: a finite action run a number of times, or for ever.
#pragma once

#include "engine/action/Action.h"

namespace anvil {

/// The inner action of a repeat and its progress through the current run; shared by both repeats.
class RepeatedRun {
public:
    void setAction(FiniteTimeAction* action) { inner_ = action; }
    [[nodiscard]] FiniteTimeAction* action() const { return inner_.get(); }
    /// Forgets the run in progress, stopping it.
    void reset();
    /// Runs the action on owner's target for dt seconds, restarting it after each run, for at most runsWanted
    /// runs (one per call for an action of zero length when onePerStep is set); returns the runs finished.
    /// Gives up at once when owner was stopped or restarted inside a run.
    unsigned advance(const Action& owner, float dt, unsigned runsWanted, bool onePerStep);

private:
    RefPtr<FiniteTimeAction> inner_;
    bool started_ = false;
    float elapsed_ = 0.0f;
};

/// Runs an action a number of times, restarting it each time; time past the end of one run carries into
/// the next. Its duration is the action's times the count.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    void stop() override;

    [[nodiscard]] unsigned getTimes() const { return times_; }
    /// Runs finished since the start.
    [[nodiscard]] unsigned getCompleted() const { return completed_; }

private:
    RepeatedRun run_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool stepped_ = false;
};

/// Runs an action again and again until it is stopped; never done. An action of zero length runs once
/// per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void stop() override;

    /// Runs finished since the start.
    [[nodiscard]] unsigned long getCompleted() const { return completed_; }

private:
    RepeatedRun run_;
    unsigned long completed_ = 0;
};

} // namespace anvil
