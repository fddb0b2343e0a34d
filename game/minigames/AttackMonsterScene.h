// The monster attack game: a monster to hit on a background, slash effects and a countdown.
#pragma once

#include <functional>

#include "engine/node/Scene.h"

namespace anvil {
class LoadingBar;
class Sprite;
class Text;
class Touch;
} // namespace anvil

class Monster;

/// The unfinished monster attack: every touch on the background plays the monster's hit and a slash, and
/// the first starts a 30 s countdown that stops at 0. The health bar, the coin text and the result
/// callback are there for a finished game; none of them changes, and the scene never closes by itself.
class AttackMonsterScene : public anvil::Layer {
public:
    static constexpr const char* kLayoutName = "AttackMonsterScene";
    static constexpr const char* kMonsterName = "bat_1";
    static constexpr const char* kSlash = "slash_2";
    static constexpr float kStartSeconds = 30.0f;
    static constexpr float kEffectSeconds = 0.5f;
    static constexpr int kEffectZOrder = 10000;

    /// A scene with the game's layer; the number and the callback are not used.
    [[nodiscard]] static anvil::Scene* createScene(double unused, std::function<void(int)> unusedCallback);
    [[nodiscard]] static AttackMonsterScene* create();

    AttackMonsterScene() = default;
    ~AttackMonsterScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    /// Puts the monster in the middle of the background and fills the health bar.
    void setupUI();
    void setupTouchHandling();
    /// A touch on the background: starts the countdown, plays the monster's hit and a slash.
    void onTap();
    /// A slash over the monster, removed after 0.5 s.
    void showAttackEffect(const std::string& effectName);

    [[nodiscard]] Monster* getMonster() const { return monster; }
    [[nodiscard]] anvil::Sprite* getBackground() const { return background; }
    [[nodiscard]] anvil::Text* getTimeText() const { return timeText; }
    [[nodiscard]] anvil::LoadingBar* getHealthBar() const { return healthBar; }
    [[nodiscard]] float getTimeLeft() const { return timeLeft; }
    [[nodiscard]] bool isStarted() const { return started; }
    [[nodiscard]] const char* kindName() const override { return "AttackMonsterScene"; }

private:
    void onTouchBegan(anvil::Touch* touch);

    std::function<void(int)> onFinish;
    anvil::Node* root = nullptr;
    anvil::Text* timeText = nullptr;
    anvil::Text* coinText = nullptr;
    anvil::Sprite* background = nullptr;
    anvil::LoadingBar* healthBar = nullptr;
    Monster* monster = nullptr;
    float timeLeft = kStartSeconds;
    bool started = false;
};
