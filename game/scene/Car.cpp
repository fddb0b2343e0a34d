// The cart: sale pop-ups with their fraction carry, sell animations, cave pieces and the friend's bowl.
#include "game/scene/Car.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/Util.h"

// Shows sales on the cart and dresses it from upgrade levels. initCarItems() binds the child
// sprites, and changeUI() then hands each cave item's level and progress to the dress method of
// its piece. onTap() turns a sale into a rising coin and starts the sell animation, with
// coinFraction carrying part coins from one sale to the next. updateMurrowActive() shows or ends
// the character and its bowl by the time since a start stamp. Pieces that were not found stay null
// and are passed over.
int TapPerMin = 0;

namespace {

constexpr const char* kCoinPicture = "Assets/UI/p2_iconUang.png";
constexpr const char* kFloatingGoodPicture = "Assets/UFO/ufo_zibbet.png";
constexpr float kSaleFontSize = 44.0f;
constexpr anvil::Color4B kCriticalColor{255, 255, 0, 255};

// Cave list positions of the pieces.
constexpr std::size_t kSpeakerItem = 0;
constexpr std::size_t kPansItem = 1;
constexpr std::size_t kTentItem = 2;
constexpr std::size_t kBodyItem = 3;
constexpr std::size_t kBannerItem = 4;
constexpr std::size_t kCoolingItem = 5;
constexpr std::size_t kTvItem = 6;

// Stem zk_tenda at level 2 gives Assets/Car/zk_tenda2.png; as_tv at level 3 with tail _0.png gives
// Assets/Car/as_tv3_0.png.
std::string levelPicture(const char* stem, int level, const char* tail = ".png")
{
    return std::string("Assets/Car/") + stem + std::to_string(level) + tail;
}

/// Two pictures shown in turn for ever, each for the given time, starting with the first.
anvil::Action* pictureLoop(anvil::Sprite* sprite, const std::string& first, const std::string& second, float wait)
{
    // Begins with a wait, so callers set the first texture themselves. It never ends on its own:
    // callers stop the sprite's actions before adding a new loop, or two would swap the texture at
    // once.
    return anvil::RepeatForever::create(anvil::Sequence::create(
        anvil::DelayTime::create(wait), anvil::CallFunc::create([sprite, second] { sprite->setTexture(second); }),
        anvil::DelayTime::create(wait), anvil::CallFunc::create([sprite, first] { sprite->setTexture(first); })));
}

// Falls back to the stored id while no current city is set.
int currentAreaId() { return CurrentCity ? CurrentCity->id : City::getStoredCityId(); }

} // namespace

Car* Car::create() { return anvil::create<Car>(); }

Car::~Car() = default;

bool Car::init()
{
    if (!Node::init()) return false;
    timeline = anvil::layouts().loadTimeline(kLayoutName);
    return true;
}

anvil::Sprite* Car::findPiece(const std::string& name) const
{
    auto* piece = getChildByName<anvil::Sprite>(name);
    if (piece == nullptr) anvil::log("Car: the sprite \"%s\" is missing from the cart", name.c_str());
    return piece;
}

// Needs the children in place and has to run before changeUI(). A missing name is logged and
// leaves its pointer null.
void Car::initCarItems(anvil::Sprite* tvSprite)
{
    setTv(tvSprite);
    body = findPiece("car");
    speaker = findPiece("speaker");
    banner = findPiece("banner");
    fan = findPiece("fan");
    fan2 = findPiece("fan2");
    tent = findPiece("tent");
    pans[0] = findPiece("pan");
    // pans[1] to pans[7] are the sprites pan_0 to pan_6.
    for (std::size_t i = 1; i < pans.size(); ++i) pans[i] = findPiece("pan_" + std::to_string(i - 1));
    character = findPiece("murrow");
    bowl = findPiece("bowl");
    if (auto* seller = findPiece("seller")) seller->setTexture("Assets/Seller/zk_QV_idle.png");
}

void Car::onTap(int price, float multiplier, bool /*isDay*/, bool automatic, float walkFactor, bool critical)
{
    anvil::Sprite* coin = anvil::Sprite::create(kCoinPicture);
    const auto amount = static_cast<double>(static_cast<float>(price) * multiplier);
    // Whole coins in double, as the balances are: a sale beyond the 64-bit range still shows its figure.
    double whole = std::trunc(amount);
    // Keeps the part of a coin the pop-up cannot show and pays it out once it adds up to a whole
    // one. Price 3 at multiplier 1.5 is 4.5: the first sale shows +4 and keeps 0.5, the second
    // reaches 1.0 and shows +5.
    coinFraction = static_cast<float>(static_cast<double>(coinFraction) + (amount - whole));
    if (coinFraction >= 1.0f) {
        coinFraction -= 1.0f;
        whole += 1.0;
    }

    std::string figure = "+";
    figure += Util::formatMainMoney(whole);
    anvil::Label* label = anvil::Label::createWithTTF(figure, kGameFont, kSaleFontSize);
    // If either cannot be made, just the pop-up is dropped; the carry above, the animation and the
    // counters still go ahead.
    if (coin != nullptr && label != nullptr) {
        label->enableShadow(anvil::Color4B::BLACK, anvil::Size(2.0f, -2.0f), 0);
        label->setAnchorPoint(anvil::Vec2(1.0f, 0.5f));
        label->setPosition(-10.0f, 20.0f);
        coin->addChild(label);

        anvil::Random& random = anvil::random();
        const auto a = static_cast<float>(random.rand() % 71);
        const auto b = static_cast<float>(random.rand() % 31);
        coin->setAnchorPoint(anvil::Vec2(0.0f, 1.0f));
        // A random spot, x from -160 to -90 and y from 50 to 80, so quick sales do not all rise
        // along one line.
        coin->setPosition(a - 160.0f, b + 50.0f);
        coin->setVisible(false);
        if (critical) {
            label->setTextColor(kCriticalColor);
            coin->setScale(1.5f);
        }

        // The same time Buyer::runAnimation() takes to walk in, so the coin appears as the buyer
        // arrives. At factor 1 it shows at 0.5 s, starts to fade at 1.5 s and is gone at 2.5 s.
        const float reach = 0.5f * walkFactor;
        coin->runAction(anvil::Sequence::create(
            anvil::DelayTime::create(reach), anvil::Show::create(),
            anvil::MoveBy::create(1.0f, anvil::Vec2(0.0f, 150.0f)),
            anvil::Spawn::create(anvil::MoveBy::create(1.0f, anvil::Vec2(0.0f, 150.0f)), anvil::FadeOut::create(1.0f)),
            anvil::RemoveSelf::create()));
        // Timed to fade together with the coin: the delay covers the hidden wait and the first
        // second of rising.
        label->runAction(anvil::Sequence::create(anvil::DelayTime::create(reach + 1.0f),
                                                 anvil::FadeOut::create(1.0f), anvil::RemoveSelf::create()));
        addChild(coin);
    }

    playSellAnimation(kSellAnimation);
    // TapPerMin is shared by all carts, manualTaps belongs to this one; automatic sales raise
    // neither.
    if (!automatic) {
        ++TapPerMin;
        ++manualTaps;
    }
}

// A call during a running animation lets it finish, but the two UFO names still float a good, so
// fast tapping is answered on each tap.
void Car::playSellAnimation(const std::string& name)
{
    if (timeline && !timeline->isPlaying()) {
        // Takes the timeline's earlier run off the cart before it is added again. Coins and goods
        // run their actions on their own sprites, so they are not cut short.
        stopAllActions();
        runAction(timeline.get());
        timeline->play(name, false);
    }
    if (name == "sell_anim_2" || name == "korea_sell_anim_2") floatGood();
}

void Car::floatGood()
{
    anvil::Sprite* good = anvil::Sprite::create(kFloatingGoodPicture);
    if (good == nullptr) return;
    anvil::Random& random = anvil::random();
    const auto c = static_cast<float>(random.rand() % 40);
    good->setAnchorPoint(anvil::Vec2(0.0f, 1.0f));
    good->setPosition(c - 40.0f, 60.0f);
    addChild(good);
    // Rises 70 to 99 in 0.7 s.
    const auto rise = 70.0f + static_cast<float>(random.rand() % 30);
    good->runAction(anvil::Sequence::create(
        anvil::Spawn::create(anvil::MoveBy::create(0.7f, anvil::Vec2(0.0f, rise)), anvil::FadeOut::create(0.7f)),
        anvil::RemoveSelf::create()));
}

void Car::changeUI(UpgradeDatabase* db)
{
    if (db == nullptr) return;
    const auto& cave = db->caveItems;
    // A short list costs only the pieces past its end: with four items the speaker, pans, tent and
    // body are dressed, while banner and cooling are logged.
    const auto piece = [&cave](std::size_t index) -> UpgradeItem* {
        if (index < cave.size()) return cave[index];
        anvil::log("Car: the cave list has no item at position %zu (it holds %zu); its piece is left as it is",
                   index, cave.size());
        return nullptr;
    };

    if (UpgradeItem* item = piece(kSpeakerItem)) dressSpeaker(item->getCurrentLevel(), item->getCurrentProgressLv());
    if (UpgradeItem* item = piece(kPansItem))
        dressPans(item->getCurrentLevel(), item->getCurrentProgressLv(), item->isMaxed());
    if (UpgradeItem* item = piece(kTentItem))
        dressTent(item->getCurrentLevel(), item->getCurrentProgressLv(), item->isMaxed());
    if (UpgradeItem* item = piece(kBodyItem))
        dressBody(item->getCurrentLevel(), item->getCurrentProgressLv(), item->isMaxed());
    if (UpgradeItem* item = piece(kBannerItem))
        dressBanner(item->getCurrentLevel(), item->getCurrentProgressLv(), item->isMaxed());
    if (UpgradeItem* item = piece(kCoolingItem)) dressCooling(item->getCurrentLevel(), item->getCurrentProgressLv());
    // Tested before the lookup, so a cart without a television logs nothing about that position.
    // dressTv() relies on this test and does not repeat it.
    if (tv != nullptr) {
        if (UpgradeItem* item = piece(kTvItem)) dressTv(item->getCurrentLevel(), item->getCurrentProgressLv());
    }
}

void Car::dressSpeaker(int level, int progress)
{
    // A new level shows from its second progress step: level 3 with progress 1 keeps the picture
    // the speaker had, progress 2 sets zk_speaker3.png.
    if (speaker != nullptr && level >= 2 && progress >= 2) speaker->setTexture(levelPicture("zk_speaker", level));
}

void Car::dressPans(int level, int progress, bool maxed)
{
    // Being maxed sets the level's picture whatever the progress.
    if (!((level > 1 && progress > 1) || maxed)) return;
    const std::string picture = levelPicture("zk_panci", level);
    for (anvil::Sprite* pan : pans) {
        if (pan != nullptr) pan->setTexture(picture);
    }
}

void Car::dressTent(int level, int progress, bool maxed)
{
    // Unlike the pans, level 1 counts here too: with progress 2 it sets zk_tenda1.png.
    if (tent != nullptr && (progress > 1 || maxed)) tent->setTexture(levelPicture("zk_tenda", level));
}

void Car::dressBody(int level, int progress, bool maxed)
{
    if (!(progress > 1 || maxed)) return;
    // The other levels leave the character and bowl at the height they have.
    if (level == 3 || level == 4) {
        if (character != nullptr) character->setPositionY(260.0f);
        if (bowl != nullptr) bowl->setPositionY(280.0f);
    }
    if (body != nullptr) body->setTexture(levelPicture("zk_pickup", level));
}

void Car::dressBanner(int level, int progress, bool maxed)
{
    if (banner == nullptr) return;
    // Level 1 with progress 1 hides the banner. Progress 2 shows it with the picture it already
    // has; a picture by level follows from level 2, progress 2, or when maxed.
    if (level == 1 && progress == 1) {
        banner->setVisible(false);
        return;
    }
    banner->setVisible(true);
    if ((level > 1 && progress > 1) || maxed) banner->setTexture(levelPicture("as_pelang", level));
}

void Car::dressCooling(int level, int progress)
{
    if (fan == nullptr || fan2 == nullptr) return;
    // Dressing can happen repeatedly, so the old loops go first; otherwise they would pile up or
    // overwrite the still picture of level 3.
    fan->stopAllActions();
    fan2->stopAllActions();
    if (level == 1 && progress == 1) {
        fan->setVisible(false);
        fan2->setVisible(false);
        return;
    }
    // Level 2 with progress 1 runs one fan, with progress 2 both. From level 3 on, fan2 alone
    // carries the as_ac.png picture.
    if (level <= 2) {
        const std::string first = "Assets/Car/as_kipas1.png";
        const std::string second = "Assets/Car/as_kipas2.png";
        fan->setVisible(true);
        fan2->setVisible(false);
        fan->setTexture(first);
        fan->runAction(pictureLoop(fan, first, second, 0.1f));
        if (level == 2 && progress > 1) {
            fan2->setVisible(true);
            fan2->setTexture(first);
            fan2->runAction(pictureLoop(fan2, first, second, 0.1f));
        }
        return;
    }
    fan->setVisible(false);
    fan2->setVisible(true);
    fan2->setTexture("Assets/Car/as_ac.png");
}

void Car::dressTv(int level, int progress)
{
    if (level == 1 && progress == 1) {
        tv->setVisible(false);
        tv->stopAllActions();
        return;
    }
    tv->setVisible(true);
    // Removes the loop of the former level, which would keep putting its own pictures back.
    tv->stopAllActions();
    const std::string first = levelPicture("as_tv", level, "_0.png");
    const std::string second = levelPicture("as_tv", level, "_1.png");
    tv->setTexture(first);
    tv->runAction(pictureLoop(tv, first, second, 1.0f));
}

void Car::showMurrow()
{
    if (character == nullptr) return;
    character->setVisible(true);
    // updateMurrowActive() may call this again and again; the tag finds the running loop, so it is
    // not restarted from its first picture.
    if (character->getActionByTag(kMurrowLoopTag) != nullptr) return;

    static const int kPictures[] = {1, 2, 3, 4, 5, 4, 5, 4, 5, 5, 4, 5};
    std::vector<anvil::FiniteTimeAction*> steps;
    anvil::Sprite* sprite = character;
    for (std::size_t i = 0; i < std::size(kPictures); ++i) {
        const std::string picture = "Assets/Video/murrow_" + std::to_string(kPictures[i]) + ".png";
        steps.push_back(anvil::CallFunc::create([sprite, picture] { sprite->setTexture(picture); }));
        // The first three pictures stay 0.2 s and the other nine 0.15 s, so a round takes 1.95 s.
        steps.push_back(anvil::DelayTime::create(i < 3 ? 0.2f : 0.15f));
    }
    anvil::Action* loop = anvil::RepeatForever::create(anvil::Sequence::create(std::move(steps)));
    if (loop == nullptr) return;
    loop->setTag(kMurrowLoopTag);
    character->runAction(loop);
}

// The result is false only while a timed bonus is running. The forever case returns true although
// the character and bowl are shown.
bool Car::updateMurrowActive(long long startMs, bool forever)
{
    if (forever) {
        showMurrow();
        if (bowl != nullptr) bowl->setVisible(true);
        return true;
    }
    // No start stamp: nothing is shown, hidden or removed.
    if (startMs == 0) return true;

    // The stamps are in milliseconds, the limits below in whole seconds.
    const long long elapsed = saturating::subtract(Util::getCurrentTime(), startMs) / 1000;
    if (elapsed < kVideoDoublerSeconds) {
        showMurrow();
        if (bowl != nullptr) {
            bowl->setVisible(true);
            // The bowl shrinks by the hour: 3599 s gives 1.0, 3600 s gives 0.8, 7200 s gives 0.6,
            // and from 10800 s it stays at 0.4.
            float scale = 0.4f;
            if (elapsed <= 3599) {
                scale = 1.0f;
            } else if (elapsed <= 7199) {
                scale = 0.8f;
            } else if (elapsed <= 10799) {
                scale = 0.6f;
            }
            bowl->setScale(scale);
        }
        return false;
    }

    // The time is up, so the area's stored entry goes along with the pictures.
    anvil::store().remove(areaKey("murrow_video", currentAreaId()));
    if (character != nullptr) {
        // Also drops the tagged loop, so a later showMurrow() can start a new one.
        character->stopAllActions();
        character->setVisible(false);
    }
    if (bowl != nullptr) bowl->setVisible(false);
    return true;
}
