// The UFO visitor: Bromwick's small UFO hopping between four spots, flying off when touched.
#include "game/minigames/UFO.h"

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "game/minigames/MiniGameSupport.h"

namespace {

// Runs the UFO as one of two action sequences on its node: the visit, which ends by removing the
// node silently, or the flight after a touch, which replaces the visit and reports. Moves act on
// the node while picture changes act on the child sprite, so the touch area follows the UFO from
// spot to spot.
const anvil::Vec2 kSpot0(200.0f, 240.0f);
const anvil::Vec2 kSpot1(400.0f, 240.0f);
const anvil::Vec2 kSpot2(150.0f, 120.0f);
const anvil::Vec2 kSpot3(500.0f, 120.0f);
constexpr float kFlightHeight = 600.0f;

anvil::DelayTime* wait(float seconds) { return anvil::DelayTime::create(seconds); }

} // namespace

UFO* UFO::create() { return anvil::create<UFO>(); }

void UFO::show(std::function<void()> callback)
{
    sprite = anvil::Sprite::create(kPicture1);
    sprite->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    sprite->setPosition(0.0f, 0.0f);
    addChild(sprite);
    setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    setPosition(kSpot3);

    // Three rounds of 6.6 s make 19.8 s before the node removes itself. The round captures the
    // sprite as it is built, so the sprite must exist by now.
    runAction(anvil::Sequence::create(anvil::Repeat::create(visitRound(), kRounds), anvil::RemoveSelf::create()));

    minigame::claimTouchesOn(this, sprite, [this, callback = std::move(callback)] { flyAway(callback); });
}

anvil::FiniteTimeAction* UFO::visitRound()
{
    // Each call makes a new action, because one action object cannot stand at several places in a
    // sequence.
    const auto picture2 = [this] { return minigame::showPicture(sprite, kPicture2); };
    const auto picture1 = [this] { return minigame::showPicture(sprite, kPicture1); };
    using anvil::Place;
    using anvil::Show;
    // The round goes through spots 3, 1, 2 and 0, staying 1.5, 2.1, 1.0 and 2.0 s.
    return anvil::Sequence::create({
        Place::create(kSpot3), Show::create(), wait(0.5f), picture2(), wait(0.5f), picture1(),
        Show::create(), wait(0.5f), Place::create(kSpot1), wait(0.5f), picture2(), wait(0.5f), picture1(),
        Show::create(), wait(1.0f), anvil::FadeOut::create(0.1f), Show::create(), Place::create(kSpot2),
        wait(0.5f), picture2(), wait(0.5f), picture1(),
        Show::create(), Place::create(kSpot0), wait(0.5f), picture2(), wait(0.5f), picture1(), wait(1.0f),
    });
}

void UFO::flyAway(const std::function<void()>& callback)
{
    // A touch during the flight starts it again from where the UFO is: the call comes once, at the end.
    stopAllActions();
    // The climb is relative: a second touch halfway, at 300 points, adds a full 600 from there.
    // The callback is copied into the action, since the listener keeps its own for further
    // touches.
    runAction(anvil::Sequence::create(anvil::Show::create(),
                                      anvil::MoveBy::create(kFlightSeconds, anvil::Vec2(0.0f, kFlightHeight)),
                                      anvil::CallFunc::create([this, callback] {
                                          if (callback) callback();
                                          anvil::events().removeEventListenersForTarget(this);
                                          // This comes last because it can free the node and the
                                          // action running this code, so no member may be used
                                          // after it.
                                          removeFromParent();
                                      })));
}
