// The UFO game: 15 seconds of tapping goods up to Bromwick's UFO over a copy of the cart.
#include "game/minigames/UFOScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/MiniGameSupport.h"
#include "game/scene/Car.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/Util.h"
#include "game/ui/Popup.h"

namespace {

// Runs a timed tapping round in one layer and hands its total back through a callback. init()
// loads the layout and binds the widgets, setupUI() fills in the texts and opens a popup, and that
// popup's callback calls start(). From then until the clock runs out, each touch goes through
// onTap(), which raises the shared total and moves the bar, the feed picture and the labels, while
// update() counts down. timeUp() shows the OK button, which closes play through isPlaying();
// pressing it flies the container up and leads to finish().
constexpr const char* kCreatedSound = "Assets/Music/sfx/Ufo 2.mp3";
constexpr const char* kStartSound = "Assets/Music/sfx/ufo 3.mp3";
constexpr const char* kOkSound = "Assets/Music/sfx/Ufo 1.mp3";
constexpr const char* kUfoPicture1 = "Assets/UFO/ufo_ufo1.png";
constexpr const char* kUfoPicture2 = "Assets/UFO/ufo_ufo2.png";
constexpr const char* kFriendPicture1 = "Assets/UFO/ufo_bromwick1.png";
constexpr const char* kFriendPicture2 = "Assets/UFO/ufo_bromwick2.png";
constexpr const char* kFriendPicture3 = "Assets/UFO/ufo_bromwick3.png";
// Car::playSellAnimation() compares against these two names to float a good, so a renamed
// animation has to change there too.
constexpr const char* kSellAnimation = "sell_anim_2";
constexpr const char* kKoreaSellAnimation = "korea_sell_anim_2";
constexpr float kPictureSeconds = 0.2f;
constexpr float kFlightHeight = 600.0f;

// Positions handed to minigame::slotText(). kTitleSlot is the OK button's caption; the popup's
// title is kIntroTitleSlot.
constexpr int kTitleSlot = 16;
constexpr int kCollectedSlot = 78;
constexpr int kIntroTitleSlot = 75;
constexpr int kIntroSlot = 76;
constexpr int kSureSlot = 77;

/// The feed picture from a total on: the first shows the layout's own picture.
struct FeedStep {
    int from;
    const char* picture;
};
// Has to stay sorted from the highest total down, because showFeed() takes the first row the total
// reaches: 1250 passes over 3400, 2600 and 1800 and stops at 1000.
constexpr std::array<FeedStep, 5> kFeedSteps{{
    {3400, "Assets/UFO/ufo_zibbet5.png"},
    {2600, "Assets/UFO/ufo_zibbet4.png"},
    {1800, "Assets/UFO/ufo_zibbet3.png"},
    {1000, "Assets/UFO/ufo_zibbet2.png"},
    {400, nullptr},
}};

/// A widget's y on the two other screen shapes.
struct ShapeRow {
    const char* name;
    float tablet;
    float shortPhone;
};
constexpr std::array<ShapeRow, 6> kShapeRows{{
    {"time_bg", 800.0f, 900.0f},
    {"ufo_container", 580.0f, 640.0f},
    {"car", 520.0f, 570.0f},
    {"tap_bonus_bg", 374.0f, 424.0f},
    {"text_num_zibbet", 200.0f, 220.0f},
    {"panel", -38.0f, -38.0f},
}};

} // namespace

anvil::Scene* UFOScene::createScene(UpgradeDatabase* economy, StringLang* lang, std::function<void(int)> finish)
{
    UFOScene* layer = create();
    if (layer != nullptr) {
        // The texts and the cart's dress come from these members, so they are set before setupUI()
        // reads them.
        layer->db = economy;
        layer->onFinish = std::move(finish);
        layer->stringLang = lang;
        layer->setupUI();
    }
    return minigame::sceneWithLayer(layer);
}

UFOScene* UFOScene::create() { return anvil::create<UFOScene>(); }

UFOScene::~UFOScene() = default;

bool UFOScene::init()
{
    if (!anvil::Layer::init()) return false;
    root = minigame::loadRoot(kLayoutName, "UFOScene");

    // isPlaying() reads this button's visibility as the end of the round, so it has to stay hidden
    // until timeUp().
    okButton = minigame::hiddenOkButton(
        root, [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { buttonClicked(sender, type); });
    container = root->getChildByName<anvil::Layout>("ufo_container");
    if (container != nullptr) {
        feed = container->getChildByName<anvil::Sprite>("ufo_feed");
        ufo = container->getChildByName<anvil::Sprite>("ufo");
        bromwick = container->getChildByName<anvil::Sprite>("bromwick");
    }
    if (feed != nullptr) feed->setVisible(false);
    progressBar = minigame::childIn<anvil::LoadingBar>(root, "progress_bg", "progress_bar");
    if (progressBar != nullptr) progressBar->setPercent(0);
    totalText = root->getChildByName<anvil::Text>("text_num_zibbet");
    tapBonusText = minigame::childIn<anvil::Text>(root, "tap_bonus_bg", "text");
    timeText = minigame::childIn<anvil::Text>(root, "time_bg", "text");
    car = root->getChildByName<Car>("car");
    moveScreenShapeWidgets();

    timeline = anvil::layouts().loadTimeline(kLayoutName);
    minigame::fitToScreen(root);
    addChild(root);
    minigame::playSound(kCreatedSound);
    return true;
}

void UFOScene::moveScreenShapeWidgets()
{
    const bool tablet = Util::isiPad();
    if (!tablet && !Util::isiPhone4s()) return;
    for (const ShapeRow& row : kShapeRows) {
        if (anvil::Node* widget = root->getChildByName(row.name))
            widget->setPositionY(tablet ? row.tablet : row.shortPhone);
    }
}

void UFOScene::setupUI()
{
    if (okButton != nullptr) okButton->setTitleText(minigame::slotText(stringLang, kTitleSlot));
    if (auto* collected = root->getChildByName<anvil::Text>("label_collected"))
        collected->setString(minigame::slotText(stringLang, kCollectedSlot));
    if (car != nullptr) {
        // The cart has to bind its children before changeUI() can dress them. The null means this
        // copy has no television, so that piece is passed over.
        car->initCarItems(nullptr);
        car->changeUI(db);
    }
    Popup* popup = Popup::create();
    popup->show(minigame::slotText(stringLang, kIntroTitleSlot), minigame::slotText(stringLang, kIntroSlot),
                minigame::slotText(stringLang, kSureSlot), [this] { start(); }, false);
    root->addChild(popup);
}

void UFOScene::start()
{
    started = true;
    stopAllActions();
    if (timeline) {
        runAction(timeline.get());
        timeline->play(kBackgroundAnimation, true);
    }
    if (ufo != nullptr) {
        // Runs on the UFO sprite rather than on the layer, so the stopAllActions() in timeUp()
        // ends the background but not this loop.
        ufo->runAction(anvil::RepeatForever::create(anvil::Sequence::create(
            minigame::showPicture(ufo, kUfoPicture1), anvil::DelayTime::create(kPictureSeconds),
            minigame::showPicture(ufo, kUfoPicture2), anvil::DelayTime::create(kPictureSeconds))));
    }
    minigame::playSound(kStartSound);
}

void UFOScene::onEnter()
{
    anvil::Layer::onEnter();
    setupTouchHandling();
    // Updates arrive from entry on, but update() ignores them until start(), so time spent reading
    // the popup is not taken from the 15 seconds.
    scheduleUpdate();
}

void UFOScene::onExit()
{
    timeline.reset();
    anvil::Layer::onExit();
}

void UFOScene::setupTouchHandling()
{
    minigame::claimEveryTouch(this, [this](anvil::Touch*) {
        if (isPlaying()) onTap();
    });
}

// Taps and clock both ask this, so they stop together when timeUp() shows the OK button.
bool UFOScene::isPlaying() const { return started && !flying && (okButton == nullptr || !okButton->isVisible()); }

// The total grows before fillBar() may raise perTap, so the tap that raises the level still pays
// the old amount, while the bonus label, written later, already shows the new one. The seventh tap
// brings the total to 70 and the label to 20.
void UFOScene::onTap()
{
    if (car != nullptr) car->playSellAnimation(currentCityId() == kKoreaCityId ? kKoreaSellAnimation : kSellAnimation);
    total += perTap;
    fillBar();
    animateFriend();
    showFeed();
    if (tapBonusText != nullptr) tapBonusText->setString("1 Tap = " + std::to_string(perTap) + " Zibbets");
    if (totalText != nullptr) totalText->setString(std::to_string(total));
}

// A tap either fills the bar or, once it is full, raises the level and empties it. Without a bar
// percent stays 0, so the lines after the return are reached only when there is one.
void UFOScene::fillBar()
{
    const float percent = progressBar != nullptr ? progressBar->getPercent() : 0.0f;
    if (percent < 100.0f) {
        // The extra 1 keeps rounding from leaving the bar just below 100 after divisor taps. With
        // 6 a tap adds about 17.67 and the sixth passes 100; with 8 it adds 13.5, so seven taps
        // reach 94.5 and the eighth passes it.
        if (progressBar != nullptr) progressBar->setPercent(percent + 100.0f / static_cast<float>(divisor) + 1.0f);
        return;
    }
    if (divisor == 6) divisor = 8;
    // At kMaxLevel the bar still fills and empties, but the amount stays at 40.
    level = std::min(level + 1, kMaxLevel);
    perTap = 10 * level + 10;
    progressBar->setPercent(0);
}

void UFOScene::animateFriend()
{
    if (animating || bromwick == nullptr) return;
    // The sequence takes 0.4 s. Taps within that time leave it running, and its last step clears
    // the flag once the first picture is back.
    animating = true;
    bromwick->runAction(anvil::Sequence::create(
        minigame::showPicture(bromwick, kFriendPicture2), anvil::DelayTime::create(kPictureSeconds),
        minigame::showPicture(bromwick, kFriendPicture3), anvil::DelayTime::create(kPictureSeconds),
        minigame::showPicture(bromwick, kFriendPicture1), anvil::CallFunc::create([this] { animating = false; })));
}

void UFOScene::showFeed()
{
    if (feed == nullptr) return;
    for (const FeedStep& step : kFeedSteps) {
        if (total < step.from) continue;
        if (step.picture != nullptr) {
            feed->setTexture(step.picture);
        } else {
            // Only the 400 row shows the sprite. That is enough because a tap adds at most 40, so
            // the total cannot jump over the range from 400 to 999.
            feed->setVisible(true);
        }
        return;
    }
}

void UFOScene::update(float dt)
{
    anvil::Layer::update(dt);
    if (!isPlaying()) return;
    timeLeft -= dt;
    // timeUp() sets the time to 0 before the label is written, so a last step from 0.010 to -0.006
    // shows zero, not a negative time.
    if (timeLeft < 0.0f) timeUp();
    if (timeText != nullptr) timeText->setString(Util::formatUFOTime(timeLeft));
}

void UFOScene::timeUp()
{
    timeLeft = 0.0f;
    if (okButton != nullptr) okButton->setVisible(true);
    stopAllActions();
}

void UFOScene::buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type)
{
    if (type != anvil::Widget::TouchEventType::ENDED || sender != okButton || flying) return;
    // Set before the flight starts, so a second press during that second cannot launch another
    // flight or report the total twice.
    flying = true;
    minigame::playSound(kOkSound);
    if (container == nullptr) {
        finish();
        return;
    }
    container->runAction(anvil::Sequence::create(anvil::MoveBy::create(kFlightSeconds, anvil::Vec2(0, kFlightHeight)),
                                                 anvil::CallFunc::create([this] { finish(); })));
}

void UFOScene::finish()
{
    anvil::director().popScene();
    if (onFinish) onFinish(total);
}
