// Instant actions: a call, show, hide, place and remove-self, each done on its first step.
#include "engine/action/InstantActions.h"

#include <utility>

#include "engine/node/Node.h"

namespace anvil {

// One-shot actions whose init stores the parameters and whose execute applies them, to the bound
// target or, for CallFunc, by calling the stored function. Nothing is used up, so an action can be
// run again with the same values.
CallFunc* CallFunc::create(std::function<void()> function) { return anvil::create<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function)
{
    function_ = std::move(function);
    return true;
}

void CallFunc::execute()
{
    // Calling an empty std::function throws, so an empty one does nothing.
    if (function_) function_();
}

Show* Show::create() { return anvil::create<Show>(); }
void Show::execute() { getTarget()->setVisible(true); }

Hide* Hide::create() { return anvil::create<Hide>(); }
void Hide::execute() { getTarget()->setVisible(false); }

Place* Place::create(const Vec2& position) { return anvil::create<Place>(position); }

bool Place::init(const Vec2& position)
{
    position_ = position;
    return true;
}

void Place::execute() { getTarget()->setPosition(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return anvil::create<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup)
{
    cleanup_ = cleanup;
    return true;
}

// Cleanup can stop this action during the call and unbind its target, so nothing may use
// getTarget() afterwards.
void RemoveSelf::execute() { getTarget()->removeFromParentAndCleanup(cleanup_); }

} // namespace anvil
