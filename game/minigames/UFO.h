// The UFO visitor: Bromwick's small UFO hopping between four spots, flying off when touched.
#pragma once

#include <functional>

#include "engine/node/Node.h"

namespace anvil {
class FiniteTimeAction;
class Sprite;
} // namespace anvil

/// Hops between four spots for three rounds of 6.6 s and then leaves without a word; a touch on it flies
/// it up for 0.5 s, after which it calls back once and goes.
class UFO : public anvil::Node {
public:
    static constexpr const char* kPicture1 = "Assets/UFO/ufo_bromwickKecil1.png";
    static constexpr const char* kPicture2 = "Assets/UFO/ufo_bromwickKecil2.png";
    static constexpr int kRounds = 3;
    static constexpr float kFlightSeconds = 0.5f;

    [[nodiscard]] static UFO* create();

    /// Builds the UFO, starts its visit and listens for touches; callback runs after a touched flight.
    void show(std::function<void()> callback);

    [[nodiscard]] anvil::Sprite* getSprite() const { return sprite; }
    [[nodiscard]] const char* kindName() const override { return "UFO"; }

private:
    [[nodiscard]] anvil::FiniteTimeAction* visitRound();
    void flyAway(const std::function<void()>& callback);

    anvil::Sprite* sprite = nullptr;
};
