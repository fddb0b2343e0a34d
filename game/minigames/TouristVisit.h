// The balloon visitor: a balloon with a piece of luggage drifting left and right for as long as it is shown.
#pragma once

#include <functional>

#include "engine/node/Node.h"

namespace anvil {
class Sprite;
}

/// Drifts between the screen's sides in legs of 9.9 s, bobbing up and down, and calls back on every touch
/// of its luggage; it never leaves by itself.
class TouristVisit : public anvil::Node {
public:
    static constexpr const char* kLuggagePicture = "Assets/Video/luggage.png";
    static constexpr const char* kBalloonPicture = "Assets/Video/murrow_balon1.png";
    /// One third of a leg.
    static constexpr float kStepSeconds = 3.3f;

    [[nodiscard]] static TouristVisit* create();

    /// Builds the balloon, places it on the right, listens for touches and starts drifting left.
    void show(std::function<void()> callback);
    /// One leg towards a random spot on the other side (0 left, 1 right); at its end the next leg starts.
    void startAnimation(int direction);

    [[nodiscard]] anvil::Sprite* getLuggage() const { return luggage; }
    [[nodiscard]] anvil::Sprite* getBalloon() const { return balloon; }
    [[nodiscard]] int getDirection() const { return direction; }
    [[nodiscard]] const char* kindName() const override { return "TouristVisit"; }

private:
    anvil::Sprite* luggage = nullptr;
    anvil::Sprite* balloon = nullptr;
    std::function<void()> callback;
    int direction = 0;
};
