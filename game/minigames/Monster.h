// The monster of the attack game: a body with four frame animations over its shadow.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/action/Animate.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {
class Sprite;
}

/// Frame counts of one monster kind's four animations and the height of its feet.
struct MonsterKind {
    const char* kind;
    int idle;
    int attack;
    int attack2;
    int hit;
    int offsetY;
};

/// The row of the kind table for a name such as "snake_2" (either variant of a kind); none for others.
[[nodiscard]] std::optional<MonsterKind> findMonsterKind(const std::string& name);

/// A monster of the sprite-frame cache's sheets: "bat_1" shows the frames "bat_1/idle_0.png" and on, at
/// twice their size, standing on its shadow. A name outside the kind table, or without its first idle frame,
/// builds no body and no animation: the monster is its shadow alone.
class Monster : public anvil::Node {
public:
    static constexpr const char* kShadowPicture = "Assets/Ui/shadow.png";
    static constexpr float kFrameDelay = 0.1f;

    [[nodiscard]] static Monster* create();

    /// Builds the shadow, the body and the animations of the named monster and starts its idle loop; the
    /// number and the callback are not used.
    void initResource(const std::string& monsterName, int unused, std::function<void()> unusedCallback);
    /// Places the body and builds the four animations from their frame counts.
    void createAllAnimate(int idleCount, int attackCount, int attack2Count, int hitCount, int offsetY);
    /// The frames prefix_0.png to prefix_(count-1).png that the cache holds, 0.1 s each, played once; null
    /// when the cache holds none of them.
    [[nodiscard]] static anvil::Animate* getAnimation(const std::string& prefix, int count);
    /// Cuts what the body plays short and plays "idle" for ever, or "attack", "attack_2" or "hit" once and
    /// then idle; any other name leaves the body still.
    void doAnimation(const std::string& animation);

    [[nodiscard]] const std::string& getMonsterName() const { return name; }
    [[nodiscard]] anvil::Sprite* getBody() const { return body; }
    [[nodiscard]] anvil::Sprite* getShadow() const { return shadow; }
    [[nodiscard]] bool hasAnimations() const { return idle != nullptr; }
    [[nodiscard]] const char* kindName() const override { return "Monster"; }

private:
    [[nodiscard]] anvil::Animate* animationNamed(const std::string& animation) const;

    std::string name;
    anvil::Sprite* body = nullptr;
    anvil::Sprite* shadow = nullptr;
    anvil::RefPtr<anvil::Animate> idle;
    anvil::RefPtr<anvil::Animate> attack;
    anvil::RefPtr<anvil::Animate> attack_2;
    anvil::RefPtr<anvil::Animate> hit;
};
