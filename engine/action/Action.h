// The action base classes: timed steps run on a node by the action manager.
#pragma once

#include "engine/base/Ref.h"

namespace anvil {

class Node;

/// Something a node does over time. Steps run in order; an action can be run again after it ends.
class Action : public Ref {
public:
    /// Binds the action to its node and resets its progress; called when it starts running.
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    /// Called when the action is removed, finished or not. Unbinds the target.
    virtual void stop();

    [[nodiscard]] Node* getTarget() const { return target_; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// Changes every time the action starts or stops. A container that steps children compares it before
    /// and after each child's step to notice that a child stopped or restarted it (a call that stops all
    /// actions of the node, say) and then leaves its step at once.
    [[nodiscard]] unsigned getRunSerial() const { return runSerial_; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr; // not retained: the manager drops the action when the node goes
    int tag_ = -1;
    unsigned runSerial_ = 0;
};

/// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    FiniteTimeAction() = default;

private:
    float duration_ = 0.0f;
};

/// Time differences below this many seconds count as none: sums of frame times that should meet a
/// duration exactly (30 steps of 1/30 s over 1 s) reach it despite rounding.
inline constexpr float kActionTimeEpsilon = 1e-5f;

/// An action spread over its duration: each step turns the elapsed time into progress t = elapsed /
/// duration, clamped to 1, and applies it. A zero duration applies t = 1 on its first step and is done.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] float getElapsed() const { return elapsed_; }

protected:
    IntervalAction() = default;
    /// Applies progress t in [0, 1] to the target.
    virtual void update(float t) = 0;

private:
    [[nodiscard]] bool reachedEnd() const;

    float elapsed_ = 0.0f;
    bool stepped_ = false;
};

/// An action that happens at once, on the first step it gets; its duration is 0.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }

protected:
    InstantAction() = default;
    /// What the action does to its target.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace anvil
