// The guide game: Lisso walks where the player touches and eats the eight pieces, against a falling bonus.
#include "game/minigames/GuideLissoScene.h"

#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/MiniGameSupport.h"
#include "game/text/Util.h"
#include "game/ui/Popup.h"

namespace {

// Runs a game in which a figure walks to each touched point and eats a piece it reaches there,
// while a timer lowers a bonus. The layout is loaded first, then the texts and randomly placed
// pieces are set up and a popup holds play back until it is confirmed. After that a touch starts a
// walk, the end of the walk checks for a piece, and each frame advances the timer. The game ends
// when the list of pieces is empty or the bonus runs out. Both ways show the OK button, whose
// click closes the scene and reports the result.
constexpr const char* kLissoFolder = "Assets/Lisso/";
constexpr const char* kFacingRight = "lisso_3-kanan.png";
constexpr const char* kFacingLeft = "lisso_4-kiri.png";
constexpr const char* kEatingFlipped = "Assets/Lisso/lisso_5-makan-flip.png";
constexpr const char* kEating = "Assets/Lisso/lisso_5-makan.png";
constexpr const char* kStanding = "Assets/Lisso/lisso_2-idle.png";
constexpr const char* kFinished = "Assets/Lisso/lisso_6-finish.png";

// These orders stack the children of the root: pieces at 69, Lisso over them at 96, the button at
// 100 and the popup on top at 169.
constexpr int kOkZOrder = 100;
constexpr int kLissoZOrder = 96;
constexpr int kPieceZOrder = 69;
constexpr int kPopupZOrder = 169;
constexpr int kTitleSlot = 16;
constexpr int kGameNameSlot = 80;
constexpr int kIntroSlot = 81;
constexpr int kSureSlot = 77;
constexpr float kEatPictureSeconds = 0.2f;
// The bar goes 100, 83, 66, 49, 32, 15 and is used up on the sixth tick. The seventh refills it
// and lowers the bonus, so one bonus step lasts seven ticks.
constexpr float kBarStep = 17.0f;
/// The piece's place is drawn this far in from the lower left corner.
constexpr std::uint32_t kPlacementInset = 40;

/// The y positions of "bg", "multiplier_bg" and "progress_bg" on the two other screen shapes.
struct ShapeRows {
    float bg;
    float multiplier;
    float progress;
};
constexpr ShapeRows kTabletRows{768.0f, 826.0f, 690.0f};
constexpr ShapeRows kShortPhoneRows{868.0f, 926.0f, 790.0f};

} // namespace

anvil::Scene* GuideLissoScene::createScene(StringLang* lang, Finish finish)
{
    GuideLissoScene* layer = create();
    if (layer != nullptr) {
        layer->onFinish = std::move(finish);
        layer->stringLang = lang;
        // Must follow the two assignments, since it reads stringLang for the titles and the popup.
        layer->setupUI();
    }
    return minigame::sceneWithLayer(layer);
}

GuideLissoScene* GuideLissoScene::create() { return anvil::create<GuideLissoScene>(); }

GuideLissoScene::~GuideLissoScene() = default;

bool GuideLissoScene::init()
{
    if (!anvil::Layer::init()) return false;
    root = minigame::loadRoot(kLayoutName, "GuideLissoScene");

    okButton = minigame::hiddenOkButton(
        root, [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { buttonClicked(sender, type); });
    if (okButton != nullptr) {
        // An anchor above the middle hangs the title a tenth of its height below centre.
        okButton->getTitleRenderer()->setAnchorPoint(anvil::Vec2(0.5f, 0.6f));
        okButton->setLocalZOrder(kOkZOrder);
    }
    lisso = root->getChildByName<anvil::Sprite>("lisso");
    if (lisso != nullptr) lisso->setLocalZOrder(kLissoZOrder);

    anvil::Node* bg = root->getChildByName("bg");
    anvil::Node* progressBg = root->getChildByName("progress_bg");
    titleText = minigame::childIn<anvil::Text>(root, "bg", "text");
    progressBar = minigame::childIn<anvil::LoadingBar>(root, "progress_bg", "progress_bar");
    if (progressBar != nullptr) progressBar->setPercent(100);
    multiplierBg = root->getChildByName("multiplier_bg");
    multiplierText = minigame::childIn<anvil::Text>(root, "multiplier_bg", "text");
    // Needs multiplierBg set already, because that node is read from the field and not passed in.
    moveScreenShapeWidgets(bg, progressBg);

    minigame::fitToScreen(root);
    addChild(root);
    return true;
}

void GuideLissoScene::moveScreenShapeWidgets(anvil::Node* bg, anvil::Node* progressBg)
{
    // On any other screen shape the pointer stays null and the layout keeps its own positions.
    const ShapeRows* rows = Util::isiPad() ? &kTabletRows : Util::isiPhone4s() ? &kShortPhoneRows : nullptr;
    if (rows == nullptr) return;
    if (bg != nullptr) bg->setPositionY(rows->bg);
    if (multiplierBg != nullptr) multiplierBg->setPositionY(rows->multiplier);
    if (progressBg != nullptr) progressBg->setPositionY(rows->progress);
}

void GuideLissoScene::setupUI()
{
    if (okButton != nullptr) okButton->setTitleText(minigame::slotText(stringLang, kTitleSlot));
    if (titleText != nullptr) titleText->setString(minigame::slotText(stringLang, kGameNameSlot));
    const bool legacyShape = Util::isiPad() || Util::isiPhone4s();
    placePieces(legacyShape ? 120.0f : 100.0f, legacyShape ? 240.0f : 200.0f);
    showIntro();
}

// Draws random places and keeps those that overlap neither Lisso nor an earlier piece. With a
// width of 640 and a margin of 100 the span is 540, so x runs from 40 to 579.
void GuideLissoScene::placePieces(float marginX, float marginY)
{
    const auto width = static_cast<std::int64_t>(getContentSize().width);
    const auto height = static_cast<std::int64_t>(getContentSize().height);
    const std::int64_t spanX = width - static_cast<std::int64_t>(marginX);
    const std::int64_t spanY = height - static_cast<std::int64_t>(marginY);
    // The spans are signed so that a small screen shows up here as zero or less. Further down they
    // are divisors cast to unsigned, where zero is undefined and a negative value would become
    // huge.
    if (spanX <= 0 || spanY <= 0) {
        anvil::log("GuideLissoScene: a screen of %lld x %lld has no room for the pieces", static_cast<long long>(width),
                   static_cast<long long>(height));
        return;
    }
    anvil::Random& chance = anvil::random();
    // The limit on draws ends the loop on a crowded screen, where a free place might never turn
    // up; the game then has fewer pieces.
    for (int draw = 0; draw < kMaxPlacementDraws && pieces.size() < kPieceCount; ++draw) {
        const std::uint32_t x = chance.arc4random() % static_cast<std::uint32_t>(spanX) + kPlacementInset;
        const std::uint32_t y = chance.arc4random() % static_cast<std::uint32_t>(spanY) + kPlacementInset;
        anvil::Sprite* piece = anvil::Sprite::create(kPiecePicture);
        piece->setPosition(static_cast<float>(x), static_cast<float>(y));
        // The sprite has to exist before the test, as its picture gives the box its size. A
        // rejected one is never added to the root.
        if (overlapsLissoOrAPiece(*piece)) continue;
        root->addChild(piece, kPieceZOrder);
        pieces.pushBack(piece);
    }
    if (pieces.size() < kPieceCount)
        anvil::log("GuideLissoScene: only %zu of the %d pieces fit on the screen", pieces.size(), kPieceCount);
}

bool GuideLissoScene::overlapsLissoOrAPiece(const anvil::Sprite& piece) const
{
    const anvil::Rect box = piece.getBoundingBox();
    if (lisso != nullptr && box.intersectsRect(lisso->getBoundingBox())) return true;
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const anvil::Sprite* placed) { return box.intersectsRect(placed->getBoundingBox()); });
}

void GuideLissoScene::showIntro()
{
    Popup* popup = Popup::create();
    // The popup's callback calls start(), and until started is set both touches and the timer are
    // ignored.
    popup->show("Bonus Mini Game", minigame::slotText(stringLang, kIntroSlot),
                minigame::slotText(stringLang, kSureSlot), [this] { start(); }, false);
    root->addChild(popup, kPopupZOrder);
}

void GuideLissoScene::onEnter()
{
    anvil::Layer::onEnter();
    setupTouchHandling();
    scheduleUpdate();
}

void GuideLissoScene::setupTouchHandling()
{
    minigame::claimEveryTouch(this, [this](anvil::Touch* touch) {
        // A touch during a walk is dropped, not queued, so two walks never run at once.
        if (started && !moving && !isOver()) walkTo(touch);
    });
}

// The visible OK button doubles as the mark of a finished round, so showing it stops both walking
// and the timer. The finished flag covers the time after the click.
bool GuideLissoScene::isOver() const { return finished || (okButton != nullptr && okButton->isVisible()); }

void GuideLissoScene::walkTo(anvil::Touch* touch)
{
    if (lisso == nullptr) return;
    moving = true;
    const anvil::Vec2 point = minigame::touchIn(*this, *touch);
    const float distance = lisso->getPosition().distance(point);
    lisso->setTexture(std::string(kLissoFolder) + (point.x < lisso->getPositionX() ? kFacingLeft : kFacingRight));
    // Dividing the distance by the speed keeps the pace the same for short and long walks. The
    // collision check runs only on arrival, so pieces passed on the way are not eaten.
    lisso->runAction(anvil::Sequence::create(anvil::MoveTo::create(distance / kWalkSpeed, point),
                                             anvil::CallFunc::create([this] { checkCollision(); })));
}

void GuideLissoScene::checkCollision()
{
    moving = false;
    if (lisso == nullptr) return;
    const anvil::Rect box = lisso->getBoundingBox();
    // The box is trimmed by 10 at each side and 20 at top and bottom, so a 100 x 120 picture hits
    // with its inner 80 x 80 and a piece touching only the rim is missed.
    const anvil::Rect hitBox(box.origin.x + 10.0f, box.origin.y + 20.0f, box.size.width - 20.0f,
                             box.size.height - 40.0f);
    for (anvil::Sprite* piece : pieces) {
        if (piece->isVisible() && piece->getBoundingBox().intersectsRect(hitBox)) {
            eat(piece);
            // eat() removes the piece from the list being looped over, so the loop must stop here.
            // It also limits each walk to one piece.
            break;
        }
    }
    if (pieces.empty()) endGame();
}

void GuideLissoScene::eat(anvil::Sprite* piece)
{
    piece->setVisible(false);
    // Swaps through two eating pictures of 0.2 s each and back to standing.
    lisso->runAction(anvil::Sequence::create(minigame::showPicture(lisso, kEatingFlipped),
                                             anvil::DelayTime::create(kEatPictureSeconds),
                                             minigame::showPicture(lisso, kEating),
                                             anvil::DelayTime::create(kEatPictureSeconds),
                                             minigame::showPicture(lisso, kStanding)));
    // The length of this list is the number of pieces still uneaten, which decides both the end of
    // the game and the points. The sprite itself stays under the root, hidden.
    pieces.eraseObject(piece);
    minigame::playSound(kEatSound);
}

void GuideLissoScene::endGame()
{
    if (okButton != nullptr) okButton->setVisible(true);
    if (lisso != nullptr) {
        // Cuts off a walk still under way, so its collision check does not run, and the eating
        // pictures, which would otherwise replace the finish picture.
        lisso->stopAllActions();
        lisso->setTexture(kFinished);
    }
}

void GuideLissoScene::update(float dt)
{
    anvil::Layer::update(dt);
    if (!started || isOver()) return;
    tickLeft -= dt;
    // Only a value below zero ticks, and tick() sets the next second afresh without carrying the
    // overshoot over.
    if (tickLeft < 0.0f) tick();
}

void GuideLissoScene::tick()
{
    if (bonus < 2) {
        // Time is up: what is left of the pieces goes.
        tickLeft = 0.0f;
        if (progressBar != nullptr) progressBar->setPercent(0);
        // The pieces are hidden but stay in the list, so buttonClicked still counts them as
        // uneaten.
        for (anvil::Sprite* piece : pieces) piece->setVisible(false);
        endGame();
    } else {
        tickLeft = 1.0f;
        // The bonus falls only on the tick after the bar has emptied. When it falls from 2 to 1,
        // the next tick takes the branch above and ends the game, so the last refill is not played
        // out.
        if (progressBar == nullptr || progressBar->getPercent() <= 0.0f) {
            if (progressBar != nullptr) progressBar->setPercent(100);
            --bonus;
            if (multiplierText != nullptr) multiplierText->setString("Bonus x" + std::to_string(bonus));
        } else {
            progressBar->setPercent(progressBar->getPercent() - kBarStep);
        }
    }
    // Counts ticks, the final one included, and is reported as the time played.
    ++seconds;
}

void GuideLissoScene::buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type)
{
    // Only a completed press counts, and finished keeps a second one from popping another scene
    // and reporting twice.
    if (type != anvil::Widget::TouchEventType::ENDED || sender != okButton || finished) return;
    finished = true;
    anvil::director().popScene();
    const int left = static_cast<int>(pieces.size());
    // With eight pieces and three left, the points are five times kPointsPerPiece. The bonus is
    // passed on separately and not multiplied in here.
    if (onFinish) onFinish(kPointsPerPiece * (kPieceCount - left), seconds, bonus);
}
