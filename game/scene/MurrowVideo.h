// The flying friend with its balloon: the offer of the double-sales video, drifting above the forge.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {
class Sprite;
class TouchListener;
class Touch;
} // namespace anvil

/// The flying offer of the video sales doubler: the friend under a balloon drifts left and right without
/// end, and a touch on the friend calls the owner back. It hears touches only while it and all its parents
/// are visible; its touch listener goes with the node.
class MurrowVideo : public anvil::Node {
public:
    static constexpr const char* kFacingLeft = "Assets/Video/murrow_TerbangKiri.png";
    static constexpr const char* kFacingRight = "Assets/Video/murrow_TerbangKanan.png";
    static constexpr const char* kBalloon = "Assets/Video/murrow_balon1.png";
    /// The friend's name, which scripts press to accept the offer.
    static constexpr const char* kFriendName = "murrow_video_friend";

    /// An empty friend, handed to deferred release; show() builds it.
    [[nodiscard]] static MurrowVideo* create();

    MurrowVideo() = default;
    ~MurrowVideo() override;

    /// Builds the balloon and the friend heading the given way (1 right, 0 left), arms the touch and starts
    /// the drift; callback runs when the friend is touched.
    void show(int startDirection, std::function<void()> callback);
    /// One leg of the drift towards a random target, then the next leg the other way.
    void startAnimation(int dir);

    [[nodiscard]] anvil::Sprite* getCharacter() const { return character; }
    [[nodiscard]] anvil::Sprite* getBalloon() const { return balloon; }
    [[nodiscard]] int getDirection() const { return direction; }
    [[nodiscard]] anvil::TouchListener* getTouchListener() const { return listener.get(); }

    [[nodiscard]] const char* kindName() const override { return "MurrowVideo"; }

private:
    bool onTouchBegan(anvil::Touch* touch);

    anvil::Sprite* character = nullptr;
    anvil::Sprite* balloon = nullptr;
    std::function<void()> onTouched;
    int direction = 0;
    anvil::RefPtr<anvil::TouchListener> listener;
};
