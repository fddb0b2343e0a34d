// A sequence: finite actions run one after another on the same node.
#pragma once

#include <vector>

#include "engine/action/Action.h"

namespace anvil {

/// Runs its actions one after another; each starts when the one before ends (so a move starts from where
/// the node is by then). A step that runs past a child's end carries the rest of its time into the next
/// child; instant children run exactly once at their place. Its duration is the sum of its children's.
class Sequence : public FiniteTimeAction {
public:
    /// Null when any action is null.
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(std::vector<FiniteTimeAction*> actions);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    void stop() override;

    [[nodiscard]] std::size_t getActionCount() const { return actions_.size(); }

private:
    RefVector<FiniteTimeAction> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    float currentElapsed_ = 0.0f;
    bool stepped_ = false;
};

} // namespace anvil
