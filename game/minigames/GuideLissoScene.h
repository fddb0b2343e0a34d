// The guide game: Lisso walks where the player touches and eats the eight pieces, against a falling bonus.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace anvil {
class Button;
class LoadingBar;
class Sprite;
class Text;
class Touch;
} // namespace anvil

class StringLang;

/// Eight pieces lie on the screen; each touch walks Lisso there at 600 points a second and a piece under
/// Lisso at the end of the walk is eaten. The bonus starts at 10 and drops every 7 s; the game is over when
/// every piece is eaten or one second after the bonus reached 1. OK pops the scene and reports
/// (5 per piece eaten, seconds, bonus) once.
class GuideLissoScene : public anvil::Layer {
public:
    static constexpr const char* kLayoutName = "GuideLissoScene";
    static constexpr const char* kPiecePicture = "Assets/Lisso/zibbetLisso.png";
    static constexpr const char* kEatSound = "Assets/Music/sfx/coin.mp3";
    static constexpr int kPieceCount = 8;
    static constexpr int kPointsPerPiece = 5;
    static constexpr int kStartBonus = 10;
    static constexpr float kWalkSpeed = 600.0f;
    /// Draws of a place for the pieces before the game settles for those that fit.
    static constexpr int kMaxPlacementDraws = 1000;

    using Finish = std::function<void(int points, int seconds, int bonus)>;

    /// A scene with the game's layer, its texts from lang and its result going to onFinish.
    [[nodiscard]] static anvil::Scene* createScene(StringLang* lang, Finish onFinish);
    [[nodiscard]] static GuideLissoScene* create();

    GuideLissoScene() = default;
    ~GuideLissoScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    /// Titles, the eight pieces and the intro popup.
    void setupUI();
    void setupTouchHandling();
    /// The end of a walk: eats the first visible piece under Lisso; the last one ends the game.
    void checkCollision();
    /// The OK button's touches: its end closes the game, once.
    void buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type);

    /// Closes the intro popup's way: the game starts.
    void start() { started = true; }

    [[nodiscard]] anvil::Sprite* getLisso() const { return lisso; }
    [[nodiscard]] anvil::Button* getOkButton() const { return okButton; }
    [[nodiscard]] anvil::LoadingBar* getProgressBar() const { return progressBar; }
    [[nodiscard]] anvil::Text* getMultiplierText() const { return multiplierText; }
    [[nodiscard]] const anvil::RefVector<anvil::Sprite>& getPieces() const { return pieces; }
    [[nodiscard]] int getBonus() const { return bonus; }
    [[nodiscard]] int getSeconds() const { return seconds; }
    [[nodiscard]] bool isStarted() const { return started; }
    [[nodiscard]] bool isMoving() const { return moving; }
    [[nodiscard]] const char* kindName() const override { return "GuideLissoScene"; }

private:
    void moveScreenShapeWidgets(anvil::Node* bg, anvil::Node* progressBg);
    void placePieces(float marginX, float marginY);
    [[nodiscard]] bool overlapsLissoOrAPiece(const anvil::Sprite& piece) const;
    void showIntro();
    void walkTo(anvil::Touch* touch);
    void eat(anvil::Sprite* piece);
    void endGame();
    void tick();
    [[nodiscard]] bool isOver() const;

    Finish onFinish;
    anvil::Node* root = nullptr;
    StringLang* stringLang = nullptr;
    anvil::Button* okButton = nullptr;
    anvil::LoadingBar* progressBar = nullptr;
    anvil::Sprite* lisso = nullptr;
    anvil::Node* multiplierBg = nullptr;
    anvil::Text* multiplierText = nullptr;
    anvil::Text* titleText = nullptr;
    anvil::RefVector<anvil::Sprite> pieces;
    int bonus = kStartBonus;
    float tickLeft = 1.0f;
    int seconds = 0;
    bool started = false;
    bool moving = false;
    bool finished = false;
};
