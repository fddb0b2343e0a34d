// The balloon visitor: a balloon with a piece of luggage drifting left and right for as long as it is shown.
#include "game/minigames/TouristVisit.h"

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "game/minigames/MiniGameSupport.h"
#include "game/text/Util.h"

namespace {

// Keeps the visitor moving by chaining legs: each leg is three moves followed by a callback that
// starts the next one the other way. The node itself moves and carries both sprites along, so the
// luggage's touch area travels with it. Touches only run the stored callback and leave the drift
// alone.
constexpr float kStartRightX = 600.0f;
constexpr float kStartLeftX = -20.0f;
constexpr float kStartY = 400.0f;
constexpr float kTabletDrop = 50.0f;
constexpr float kBob = 20.0f;

} // namespace

TouristVisit* TouristVisit::create() { return anvil::create<TouristVisit>(); }

void TouristVisit::show(std::function<void()> onTouch)
{
    callback = std::move(onTouch);
    setAnchorPoint(anvil::Vec2(0.5f, 0.5f));

    balloon = anvil::Sprite::create(kBalloonPicture);
    balloon->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    balloon->setPosition(0.0f, 70.0f);
    balloon->setScale(1.3f);
    addChild(balloon);

    const float off = Util::isiPad() ? kTabletDrop : 0.0f;
    // The position must be set before the first leg, which measures its distance from the current
    // x. With direction still 0 the start is x 600, at y 400 or 350 on an iPad.
    setPosition(direction == 0 ? kStartRightX : kStartLeftX, kStartY - off);

    luggage = anvil::Sprite::create(kLuggagePicture);
    luggage->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    luggage->setPosition(0.0f, 12.0f);
    addChild(luggage);

    // Every touch on the luggage calls back; the balloon stays.
    minigame::claimTouchesOn(this, luggage, [this] {
        if (callback) callback();
    });

    startAnimation(0);
}

void TouristVisit::startAnimation(int dir)
{
    direction = dir;
    anvil::Random& chance = anvil::random();
    // The right side gives 460 to 600, the left -20 to 60.
    const long target = direction == 1 ? chance.lrand48() % 141 + 460 : chance.lrand48() % 81 - 20;
    const auto dx = static_cast<long>(static_cast<float>(target) - getPositionX());
    // Whole-number division drops up to two points: from 600 to 59 is -541, so three steps of -180
    // stop at 60. The loss does not add up, since each leg measures afresh.
    const auto step = static_cast<float>(dx / 3);
    // The bobs of 20, -40 and 20 cancel out, so each leg ends at the height it began.
    runAction(anvil::Sequence::create(anvil::MoveBy::create(kStepSeconds, anvil::Vec2(step, kBob)),
                                      anvil::MoveBy::create(kStepSeconds, anvil::Vec2(step, -2.0f * kBob)),
                                      anvil::MoveBy::create(kStepSeconds, anvil::Vec2(step, kBob)),
                                      anvil::CallFunc::create([this] { startAnimation(1 - direction); })));
}
