// The UFO game: 15 seconds of tapping goods up to Bromwick's UFO over a copy of the cart.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace anvil {
class Button;
class Layout;
class LoadingBar;
class Sprite;
class Text;
class Timeline;
} // namespace anvil

class Car;
class StringLang;
class UpgradeDatabase;

/// Every tap anywhere sends goods to the UFO: the cart copy plays its sell animation, the total grows by
/// the amount per tap and a bar fills; the tap after a full bar raises the level (10, 20, 30, 40 a tap).
/// After 15 s OK flies the UFO up for 1 s, pops the scene and reports the total once. The layout's cart
/// needs the cart's reader registered with the layout loader; without it the game runs without a cart.
class UFOScene : public anvil::Layer {
public:
    static constexpr const char* kLayoutName = "UfoScene";
    static constexpr const char* kBackgroundAnimation = "anim_bg";
    static constexpr float kPlaySeconds = 15.0f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr int kMaxLevel = 3;
    /// The area whose cart plays the other sell animation.
    static constexpr int kKoreaCityId = 7;

    /// A scene with the game's layer; the cart copy wears db's cave items, the texts come from lang and the
    /// total goes to onFinish.
    [[nodiscard]] static anvil::Scene* createScene(UpgradeDatabase* db, StringLang* lang,
                                                   std::function<void(int)> onFinish);
    [[nodiscard]] static UFOScene* create();

    UFOScene() = default;
    ~UFOScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    /// Titles, the cart's dress and the intro popup.
    void setupUI();
    void setupTouchHandling();
    /// The intro popup closed: the clock, the background and the UFO start.
    void start();
    /// One tap's goods.
    void onTap();
    /// The OK button's touches: its end flies the UFO away and closes the game, once.
    void buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type);

    [[nodiscard]] Car* getCar() const { return car; }
    [[nodiscard]] anvil::Timeline* getTimeline() const { return timeline.get(); }
    [[nodiscard]] anvil::Button* getOkButton() const { return okButton; }
    [[nodiscard]] anvil::LoadingBar* getProgressBar() const { return progressBar; }
    [[nodiscard]] anvil::Text* getTimeText() const { return timeText; }
    [[nodiscard]] anvil::Text* getTotalText() const { return totalText; }
    [[nodiscard]] anvil::Text* getTapBonusText() const { return tapBonusText; }
    [[nodiscard]] anvil::Layout* getContainer() const { return container; }
    [[nodiscard]] anvil::Sprite* getFeed() const { return feed; }
    [[nodiscard]] anvil::Sprite* getUfo() const { return ufo; }
    [[nodiscard]] anvil::Sprite* getBromwick() const { return bromwick; }
    [[nodiscard]] int getTotal() const { return total; }
    [[nodiscard]] int getPerTap() const { return perTap; }
    [[nodiscard]] int getLevel() const { return level; }
    [[nodiscard]] float getTimeLeft() const { return timeLeft; }
    [[nodiscard]] bool isStarted() const { return started; }
    [[nodiscard]] const char* kindName() const override { return "UFOScene"; }

private:
    void moveScreenShapeWidgets();
    void fillBar();
    void animateFriend();
    void showFeed();
    void timeUp();
    void finish();
    [[nodiscard]] bool isPlaying() const;

    std::function<void(int)> onFinish;
    anvil::RefPtr<anvil::Timeline> timeline;
    anvil::Node* root = nullptr;
    Car* car = nullptr;
    UpgradeDatabase* db = nullptr;
    StringLang* stringLang = nullptr;
    anvil::Button* okButton = nullptr;
    anvil::Text* timeText = nullptr;
    anvil::LoadingBar* progressBar = nullptr;
    anvil::Text* totalText = nullptr;
    anvil::Text* tapBonusText = nullptr;
    anvil::Layout* container = nullptr;
    anvil::Sprite* bromwick = nullptr;
    anvil::Sprite* feed = nullptr;
    anvil::Sprite* ufo = nullptr;
    bool animating = false;
    bool started = false;
    float timeLeft = kPlaySeconds;
    int perTap = 10;
    int total = 0;
    int level = 0;
    int divisor = 6;
    bool flying = false;
};
