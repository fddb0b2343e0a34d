// Repeats: a finite action run a number of times, or for ever.
#pragma once

#include "engine/action/Action.h"

namespace anvil {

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
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
    float innerElapsed_ = 0.0f;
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
    RefPtr<FiniteTimeAction> inner_;
    unsigned long completed_ = 0;
    bool innerStarted_ = false;
    float innerElapsed_ = 0.0f;
};

} // namespace anvil
