// A spawn: finite actions run side by side on the same node.
#pragma once

#include <vector>

#include "engine/action/Action.h"

namespace anvil {

/// Starts all its actions together and runs them side by side; done when the longest is. Each child ends
/// exactly at its own duration. Its duration is the longest child's.
class Spawn : public FiniteTimeAction {
public:
    /// Null when any action is null.
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(std::vector<FiniteTimeAction*> actions);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    void stop() override;

private:
    RefVector<FiniteTimeAction> actions_;
    std::vector<bool> running_;
    std::size_t runningCount_ = 0;
    float elapsed_ = 0.0f;
    bool stepped_ = false;
};

} // namespace anvil
