// The monster of the attack game: a body with four frame animations over its shadow.
#include "game/minigames/Monster.h"

#include <array>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/minigames/MiniGameSupport.h"

namespace {

// Builds a monster in one pass and then switches its body between animations. The shadow is always
// made; the body follows only when the name is in this table and its first idle frame is loaded.
// The row's counts then fill the four animation members, after which idle can start. A null body
// marks a monster that is only a shadow, and the animation methods return at once on it. Idle is
// the resting state that attacks and hits lead back to.
constexpr std::array<MonsterKind, 10> kKinds{{
    {"bat", 5, 5, 8, 3, -44},
    {"boar", 7, 12, 12, 4, -54},
    {"dino", 4, 5, 10, 3, -52},
    {"dragon", 5, 7, 9, 3, -58},
    {"ghost", 6, 6, 14, 4, -48},
    {"giant", 7, 8, 15, 5, -56},
    {"mimic", 5, 5, 13, 3, -54},
    {"mushroom", 7, 13, 9, 4, -58},
    {"slime", 5, 6, 13, 3, -54},
    {"snake", 5, 6, 5, 3, -54},
}};

// Set on the whole node, so it also doubles the children's offsets: the shadow's -36 becomes -72
// in the parent's units.
constexpr float kMonsterScale = 2.0f;
constexpr float kShadowY = -36.0f;
constexpr float kShadowWidthFactor = 1.9f;

} // namespace

std::optional<MonsterKind> findMonsterKind(const std::string& name)
{
    // The whole name must match: "bat_1" and "bat_2" share a row, while "bat" or "bat_3" finds
    // none.
    for (const MonsterKind& kind : kKinds) {
        const std::string base = kind.kind;
        if (name == base + "_1" || name == base + "_2") return kind;
    }
    return std::nullopt;
}

Monster* Monster::create() { return anvil::create<Monster>(); }

// Call this once per monster, as each call adds a new shadow and body beside those already there.
void Monster::initResource(const std::string& monsterName, int, std::function<void()>)
{
    name = monsterName;
    shadow = anvil::Sprite::create(kShadowPicture);
    shadow->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    shadow->setPosition(0.0f, kShadowY);
    addChild(shadow, 1);
    setScale(kMonsterScale);

    const std::optional<MonsterKind> kind = findMonsterKind(name);
    const std::string firstFrame = name + "/idle_0.png";
    if (!kind) {
        anvil::log("Monster: \"%s\" is not in the monster table; it has no body", name.c_str());
        return;
    }
    if (!anvil::spriteFrames().hasFrame(firstFrame)) {
        anvil::log("Monster: the frame \"%s\" is not loaded; \"%s\" has no body", firstFrame.c_str(), name.c_str());
        return;
    }
    body = anvil::Sprite::createWithSpriteFrameName(firstFrame);
    body->setAnchorPoint(anvil::Vec2(1.0f, 0.0f));
    // A picture without width (a placeholder of no size) keeps the shadow as drawn, never a NaN scale.
    const float shadowWidth = shadow->getContentSize().width;
    const float bodyWidth = body->getContentSize().width;
    // The shadow ends up at the body's width divided by 1.9: a body 190 wide over a picture 50
    // wide gives scale 2, a shadow 100 wide.
    if (shadowWidth > 0.0f && bodyWidth > 0.0f) shadow->setScale(bodyWidth / (shadowWidth * kShadowWidthFactor));
    addChild(body, 10);

    createAllAnimate(kind->idle, kind->attack, kind->attack2, kind->hit, kind->offsetY);
    // Idle can start only after the animations are built; before that the lookup gives null and
    // the body would stay still.
    doAnimation("idle");
}

void Monster::createAllAnimate(int idleCount, int attackCount, int attack2Count, int hitCount, int offsetY)
{
    if (body == nullptr) return;
    // The anchor is the bottom right corner, so half the width centres the body: at width 80 it
    // spans -40 to 40. For the bat, -44 + 10 puts its feet at -34, just above the shadow's centre.
    body->setPosition(body->getContentSize().width / 2.0f, static_cast<float>(offsetY + 10));
    idle = getAnimation(name + "/idle", idleCount);
    attack = getAnimation(name + "/attack", attackCount);
    hit = getAnimation(name + "/hit", hitCount);
    attack_2 = getAnimation(name + "/attack_2", attack2Count);
}

anvil::Animate* Monster::getAnimation(const std::string& prefix, int count)
{
    return minigame::loadedFrameAnimation(prefix, "_%d.png", 0, count - 1, kFrameDelay);
}

anvil::Animate* Monster::animationNamed(const std::string& animation) const
{
    if (animation == "idle") return idle.get();
    if (animation == "attack") return attack.get();
    if (animation == "attack_2") return attack_2.get();
    if (animation == "hit") return hit.get();
    return nullptr;
}

void Monster::doAnimation(const std::string& animation)
{
    if (body == nullptr) return;
    // This also drops a pending return to idle, so an interrupted attack cannot cut into the
    // animation that replaces it.
    body->stopAllActions();
    anvil::Animate* action = animationNamed(animation);
    if (action == nullptr) return;
    if (action == idle.get()) {
        body->runAction(anvil::RepeatForever::create(action));
        return;
    }
    // The members keep their own references to the animations, so the same objects can be played
    // again after the sequence is gone.
    body->runAction(anvil::Sequence::create(action, anvil::CallFunc::create([this] { doAnimation("idle"); })));
}
