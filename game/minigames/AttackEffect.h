// One slash of the attack game: a frame animation over the monster, mirrored at random.
#pragma once

#include <string>

#include "engine/node/Node.h"

namespace anvil {
class Animate;
class Sprite;
} // namespace anvil

/// A slash effect of the "attack_effect" sheet, shown at twice its size; its owner removes it.
class AttackEffect : public anvil::Node {
public:
    static constexpr int kFrameCount = 5;
    static constexpr float kFrameDelay = 0.1f;

    [[nodiscard]] static AttackEffect* create();

    /// Builds the sprite of the effect's first frame, faces it left or right at random and plays the
    /// effect once; a name whose first frame is not loaded shows nothing.
    void showEffect(const std::string& effectName);
    /// The frames prefix_01.png to prefix_0(count).png that the cache holds, 0.1 s each; null if none.
    [[nodiscard]] static anvil::Animate* getAnimation(const std::string& prefix, int count);
    /// Tilts the effect a little at random; "right" also turns it about the vertical axis, mirroring it.
    void face(const std::string& direction);

    [[nodiscard]] anvil::Sprite* getSprite() const { return sprite; }
    [[nodiscard]] const char* kindName() const override { return "AttackEffect"; }

private:
    anvil::Sprite* sprite = nullptr;
};
