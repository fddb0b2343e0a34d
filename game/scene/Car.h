// The cart in front of the forge: sale pop-ups, the seller's sell animation, cave pieces and the flying friend.
#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {
class Sprite;
class Timeline;
} // namespace anvil

class UpgradeDatabase;

/// Manual sales shown by every cart since the start.
extern int TapPerMin;

/// The cart of the main screen (and of the UFO game): built by CarReader from the "Car" layout's children,
/// it shows each sale as a rising coin, wears the cave equipment bought and shows the flying friend with its
/// bowl while the sales doubler runs.
class Car : public anvil::Node {
public:
    /// The timeline file and the animation of an ordinary sale.
    static constexpr const char* kLayoutName = "Car";
    static constexpr const char* kSellAnimation = "sell_anim";
    /// The tag of the friend's picture loop on the character.
    static constexpr int kMurrowLoopTag = 3105;

    /// A cart holding its timeline, handed to deferred release; null when it cannot be made.
    [[nodiscard]] static Car* create();

    Car() = default;
    ~Car() override;
    bool init() override;

    /// Binds the children by name, keeps the television (may be null) and dresses the seller.
    void initCarItems(anvil::Sprite* tvSprite);
    void setTv(anvil::Sprite* tvSprite) { tv = tvSprite; }
    [[nodiscard]] anvil::Sprite* getTv() const { return tv; }

    /// Shows one sale of price x multiplier coins, after the buyer's walk (walk factor) to the forge.
    void onTap(int price, float multiplier, bool isDay, bool automatic, float walkFactor, bool critical);
    /// Plays a named animation of the cart's timeline unless one is playing; the UFO game's animations
    /// also float a good up from the cart.
    void playSellAnimation(const std::string& name);
    /// Dresses the cart from the levels of the cave list.
    void changeUI(UpgradeDatabase* db);
    /// Shows, updates or ends the friend with its bowl; true when no timed bonus runs any more.
    bool updateMurrowActive(long long startMs, bool forever);

    [[nodiscard]] anvil::Timeline* getTimeline() const { return timeline.get(); }
    [[nodiscard]] int getManualTaps() const { return manualTaps; }
    [[nodiscard]] float getCoinFraction() const { return coinFraction; }
    [[nodiscard]] anvil::Sprite* getBody() const { return body; }
    [[nodiscard]] anvil::Sprite* getSpeaker() const { return speaker; }
    [[nodiscard]] anvil::Sprite* getTent() const { return tent; }
    [[nodiscard]] anvil::Sprite* getBanner() const { return banner; }
    [[nodiscard]] anvil::Sprite* getFan() const { return fan; }
    [[nodiscard]] anvil::Sprite* getFan2() const { return fan2; }
    [[nodiscard]] const std::array<anvil::Sprite*, 8>& getPans() const { return pans; }
    [[nodiscard]] anvil::Sprite* getCharacter() const { return character; }
    [[nodiscard]] anvil::Sprite* getBowl() const { return bowl; }

    [[nodiscard]] const char* kindName() const override { return "Car"; }

private:
    [[nodiscard]] anvil::Sprite* findPiece(const std::string& name) const;
    void dressSpeaker(int level, int progress);
    void dressPans(int level, int progress, bool maxed);
    void dressTent(int level, int progress, bool maxed);
    void dressBody(int level, int progress, bool maxed);
    void dressBanner(int level, int progress, bool maxed);
    void dressCooling(int level, int progress);
    void dressTv(int level, int progress);
    void floatGood();
    /// Shows the character and starts its picture loop unless it already runs.
    void showMurrow();

    anvil::RefPtr<anvil::Timeline> timeline;
    int manualTaps = 0;
    float coinFraction = 0.0f;
    anvil::Sprite* body = nullptr;
    anvil::Sprite* speaker = nullptr;
    anvil::Sprite* tent = nullptr;
    anvil::Sprite* banner = nullptr;
    anvil::Sprite* fan = nullptr;
    anvil::Sprite* fan2 = nullptr;
    std::array<anvil::Sprite*, 8> pans{};
    anvil::Sprite* tv = nullptr;
    anvil::Sprite* character = nullptr;
    anvil::Sprite* bowl = nullptr;
};
