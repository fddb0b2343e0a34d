// Instant actions: a call, show, hide, place and remove-self, each done on its first step.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace anvil {

/// Calls a function once; in a sequence, exactly once at its place.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

protected:
    void execute() override;

private:
    std::function<void()> function_;
};

/// Makes the node visible.
class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

/// Hides the node.
class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

/// Puts the node at a position at once.
class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

protected:
    void execute() override;

private:
    Vec2 position_;
};

/// Removes the node from its parent, with cleanup by default: that stops the node's actions, this one
/// and the sequence holding it included, so nothing after it in a sequence runs.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

} // namespace anvil
