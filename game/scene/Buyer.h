// A warrior, customer or helper friend who walks across the forge, buys and walks out again.
#pragma once

#include <array>
#include <string>

#include "engine/node/Sprite.h"

/// One walking buyer: three pictures of the sprite sheets ("Buyer/<icon>1.png" to "3.png") and one walk.
class Buyer : public anvil::Sprite {
public:
    /// The walk of factor 1 lasts this long; a walk of factor w lasts w times as long.
    static constexpr float kWalkSeconds = 1.4f;
    /// How far a walk takes the buyer to the left, whatever its pauses.
    static constexpr float kWalkDistance = 700.0f;

    /// An empty buyer, handed to deferred release; null when the sprite cannot be made.
    [[nodiscard]] static Buyer* create();

    Buyer() = default;
    ~Buyer() override;

    /// Stores the picture prefix and stands the buyer at the right edge, in its first picture.
    void setIcon(const std::string& name);
    [[nodiscard]] const std::string& getIcon() const { return icon; }

    /// Walks in, shows its two buying poses and walks out to the left, then removes itself.
    void runAnimation(float walkFactor);

    [[nodiscard]] const char* kindName() const override { return "Buyer"; }

private:
    std::string icon;
    std::array<std::string, 3> poses; ///< the frame names of the three pictures, made once per icon
};
