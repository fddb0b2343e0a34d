// One slash of the attack game: a frame animation over the monster, mirrored at random.
#include "game/minigames/AttackEffect.h"

#include "engine/Engine.h"
#include "engine/action/Animate.h"
#include "engine/base/Log.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/minigames/MiniGameSupport.h"

namespace {

// Plays one slash as a short frame animation on a sprite that the node creates for itself. The
// effect name is joined to the sheet folder to form frame names, the first frame gives the sprite
// its size, and the node as a whole is then scaled, tilted and perhaps turned round.
constexpr const char* kSheetFolder = "attack_effect/";
constexpr float kEffectScale = 2.0f;
constexpr int kTilt = 10;

constexpr const char* kFramePattern = "_0%d.png";

} // namespace

AttackEffect* AttackEffect::create() { return anvil::create<AttackEffect>(); }

void AttackEffect::showEffect(const std::string& effectName)
{
    const std::string prefix = kSheetFolder + effectName;
    anvil::Animate* animation = getAnimation(prefix, kFrameCount);
    const std::string firstFrame = prefix + "_01.png";
    // Without this frame there is no sprite to build, so the node stays empty and the animation is
    // not run.
    if (!anvil::spriteFrames().hasFrame(firstFrame)) {
        anvil::log("AttackEffect: the frame \"%s\" is not loaded; the effect shows nothing", firstFrame.c_str());
        return;
    }
    sprite = anvil::Sprite::createWithSpriteFrameName(firstFrame);
    sprite->setAnchorPoint(anvil::Vec2(1.0f, 0.5f));
    // With the anchor on the right edge, half the width centres the sprite on the node's origin: a
    // 200 wide frame reaches from -100 to 100. The half turn in face() therefore mirrors it in
    // place.
    sprite->setPosition(sprite->getContentSize().width / 2.0f, 10.0f);
    addChild(sprite);
    setScale(kEffectScale);
    face(anvil::random().lrand48() % 2 == 1 ? "left" : "right");
    if (animation != nullptr) sprite->runAction(animation);
}

anvil::Animate* AttackEffect::getAnimation(const std::string& prefix, int count)
{
    // The number follows a fixed zero, so 1 to 5 give "_01.png" to "_05.png".
    return minigame::loadedFrameAnimation(prefix, kFramePattern, 1, count, kFrameDelay);
}

void AttackEffect::face(const std::string& direction)
{
    const auto a = static_cast<float>(anvil::random().randomInt(-kTilt, kTilt));
    const auto b = static_cast<float>(anvil::random().randomInt(-kTilt, kTilt));
    // Any direction other than "right" counts as left and gets no half turn.
    setRotation3D(anvil::Vec3{a, direction == "right" ? 180.0f : 0.0f, b});
}
