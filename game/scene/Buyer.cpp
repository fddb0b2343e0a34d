// The walking buyer: its pictures, its place at the forge and its walk.
#include "game/scene/Buyer.h"

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "game/text/Util.h"

// Walks a sprite across its parent in one action sequence; setIcon() has to come first, since it
// builds the frame names that runAnimation() shows.
Buyer* Buyer::create() { return anvil::create<Buyer>(); }

Buyer::~Buyer() = default;

void Buyer::setIcon(const std::string& name)
{
    icon = name;
    for (std::size_t i = 0; i < poses.size(); ++i) poses[i] = "Buyer/" + icon + std::to_string(i + 1) + ".png";
    // Anchored at its right edge, the buyer ends its 700 to the left with that edge at x 0.
    setAnchorPoint(anvil::Vec2(1.0f, 0.0f));
    const bool legacyScreen = Util::isiPad() || Util::isiPhone4s();
    setPosition(700.0f, legacyScreen ? 0.0f : 18.0f);
    setScale(0.8f);
    setSpriteFrame(poses[0]);
}

void Buyer::runAnimation(float walkFactor)
{
    // A random stop of 0 to 40 is added to the way in and taken off the way out: 10 gives 290 and
    // 410.
    const auto stop = static_cast<float>(anvil::random().random() % 41);
    const float w = walkFactor;
    auto* walkIn = anvil::MoveBy::create(0.5f * w, anvil::Vec2(-(280.0f + stop), 0.0f));
    auto* firstPose = anvil::CallFunc::create([this] { setSpriteFrame(poses[1]); });
    auto* wait = anvil::DelayTime::create(0.4f * w);
    auto* secondPose = anvil::CallFunc::create([this] { setSpriteFrame(poses[2]); });
    auto* walkOut = anvil::MoveBy::create(0.5f * w, anvil::Vec2(stop - 420.0f, 0.0f));
    runAction(anvil::Sequence::create(walkIn, firstPose, wait, secondPose, walkOut, anvil::RemoveSelf::create()));
}
