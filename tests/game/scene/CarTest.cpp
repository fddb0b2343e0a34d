// Tests of the cart: sale pop-ups and their fraction carry, sell animations, cave pieces and the friend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CartFixture.h"
#include "engine/Engine.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "game/scene/Car.h"

namespace {

using cart_testing::CartTest;

// Tells sale coins apart from the cart's other sprite children. The picture path is the sole test,
// so a coin whose texture changed would drop out of coins().
constexpr const char* kCoinPicture = "Assets/UI/p2_iconUang.png";

// Loads the main layout and looks the cart and television up by name, so the tests run on the real
// node tree instead of hand-made pieces. Either pointer can be null when a name is absent, which
// is why the tests assert on the cart before using it.
class CarTest : public CartTest {
protected:
    // Each lookup falls through to null instead of asserting, because googletest's fatal
    // assertions return from the function and cannot be used in a constructor.
    CarTest()
    {
        root = loadMainLayout();
        auto* background = root != nullptr ? root->getChildByName("main_background") : nullptr;
        cart = background != nullptr ? background->getChildByName<Car>("car") : nullptr;
        tv = background != nullptr ? background->getChildByName<anvil::Sprite>("tv") : nullptr;
        // Cleared before each test, since OnlyManualSalesAreCounted expects the count to begin at
        // zero.
        TapPerMin = 0;
    }

    /// The coin sprites of the sales shown so far, oldest first.
    [[nodiscard]] std::vector<anvil::Sprite*> coins() const
    {
        // The order is that of getChildren(), so index 0 is the first sale as long as newer coins
        // are added behind older ones.
        std::vector<anvil::Sprite*> found;
        for (anvil::Node* child : cart->getChildren()) {
            auto* sprite = dynamic_cast<anvil::Sprite*>(child);
            if (sprite != nullptr && sprite->getTexturePath() == kCoinPicture) found.push_back(sprite);
        }
        return found;
    }
    // Returns the first label among the coin's children, or null when it has none.
    [[nodiscard]] static anvil::Label* labelOf(const anvil::Sprite* coin)
    {
        for (anvil::Node* child : coin->getChildren())
            if (auto* label = dynamic_cast<anvil::Label*>(child)) return label;
        return nullptr;
    }
    // Needs a label on each coin, because the result of labelOf() is used unchecked. The figures
    // come in the order of coins().
    [[nodiscard]] std::vector<std::string> shownFigures() const
    {
        std::vector<std::string> figures;
        for (anvil::Sprite* coin : coins()) figures.push_back(labelOf(coin)->getString());
        return figures;
    }

    // Plain pointers that own nothing; the nodes belong to the loaded tree.
    anvil::Node* root = nullptr;
    Car* cart = nullptr;
    anvil::Sprite* tv = nullptr;
};

TEST_F(CarTest, LayoutBuildsTheCartWithItsTimeline)
{
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(cart->getTimeline(), nullptr);
    // The name is streamed into the failure text, as the line alone would not tell which animation
    // is absent.
    for (const char* name : {"sell_anim", "sell_anim_2", "korea_sell_anim_2"})
        EXPECT_TRUE(cart->getTimeline()->hasAnimation(name)) << name;
}

TEST_F(CarTest, InitCarItemsBindsEveryPieceAndDressesTheSeller)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    EXPECT_EQ(cart->getTv(), tv);
    for (anvil::Sprite* piece : {cart->getBody(), cart->getSpeaker(), cart->getTent(), cart->getBanner(), cart->getFan(),
                                 cart->getFan2(), cart->getCharacter(), cart->getBowl()})
        EXPECT_NE(piece, nullptr);
    for (anvil::Sprite* pan : cart->getPans()) EXPECT_NE(pan, nullptr);
    EXPECT_EQ(cart->getBody()->getName(), "car");
    EXPECT_EQ(cart->getPans()[0]->getName(), "pan");
    // The number in a pan's name is not its index: index 0 is the plain "pan", and index 7 is
    // "pan_6".
    EXPECT_EQ(cart->getPans()[7]->getName(), "pan_6");
    auto* seller = cart->getChildByName<anvil::Sprite>("seller");
    ASSERT_NE(seller, nullptr);
    EXPECT_EQ(seller->getTexturePath(), "Assets/Seller/zk_QV_idle.png");
    // The null checks above cover pieces with a getter. This one catches any lookup that failed
    // and was reported with that wording.
    EXPECT_FALSE(wasLogged("missing from the cart"));
}

TEST_F(CarTest, AMissingPieceIsLoggedByNameAndLeftOut)
{
    // A cart from create() has no layout children, so the lookups by name find nothing to bind.
    Car* bare = Car::create();
    ASSERT_NE(bare, nullptr);
    bare->initCarItems(nullptr);
    // The quotes are part of the searched text, so a longer name that merely begins with pan_3
    // would not match.
    EXPECT_TRUE(wasLogged("\"pan_3\""));
    EXPECT_EQ(bare->getBody(), nullptr);

    UpgradeDatabase db;
    // Level 3 with progress 2 is past level one for all seven items, so changeUI() has new looks
    // to apply and must skip the unbound pieces instead of using them.
    for (std::size_t i = 0; i < 7; ++i) setCave(db, i, 3, 2);
    bare->changeUI(&db);
    // The forever path also has to cope with an unbound character and bowl, and still answers
    // true.
    EXPECT_TRUE(bare->updateMurrowActive(0, true));
}

// One sale repeated: figures holds the text expected from each tap, and its length is also the
// number of taps. fractionAfter is what is left over after the last one.
struct FractionCase {
    int price;
    float multiplier;
    std::vector<std::string> figures;
    float fractionAfter;
};

class CarFractionTest : public CarTest, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(CarFractionTest, FiguresAddUpToTheCoinsEarned)
{
    const FractionCase& c = GetParam();
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    // No time passes between the taps, so every coin is still a child of the cart when the figures
    // are read.
    for (std::size_t i = 0; i < c.figures.size(); ++i) cart->onTap(c.price, c.multiplier, true, false, 1.0f, false);
    EXPECT_EQ(shownFigures(), c.figures);
    // A tolerance is needed because 1234.56f is not exact: neighbouring floats there lie about
    // 0.0001 apart, so the remainder is only close to 0.56.
    EXPECT_NEAR(cart->getCoinFraction(), c.fractionAfter, 1e-3);
}

// Each sale shows whole coins and carries the rest. With price 1 and multiplier 0.5 the sums are
// 0.5, 1.0 and 0.5, shown as +0, +1 and +0 with 0.5 left, so 1 shown plus 0.5 carried equals the
// 1.5 earned. At 1234.56 the whole 1234 is shortened to 1.23 K while 0.56 is kept. Four sales of
// 0.25 give their single coin on the fourth.
INSTANTIATE_TEST_SUITE_P(Sales, CarFractionTest,
                         ::testing::Values(FractionCase{1, 0.5f, {"+0", "+1", "+0"}, 0.5f},
                                           FractionCase{1, 1234.56f, {"+1.23 K"}, 0.56f},
                                           FractionCase{3, 1.0f, {"+3", "+3"}, 0.0f},
                                           FractionCase{1, 0.25f, {"+0", "+0", "+0", "+1"}, 0.0f}));

TEST_F(CarTest, CoinShowsAfterTheWalkRisesAndGoes)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    // The fifth argument is the walk factor. Here it is 2, which puts the coin's appearance at
    // about 1 s.
    cart->onTap(10, 1.0f, true, false, 2.0f, false);
    ASSERT_EQ(coins().size(), 1u);
    anvil::Sprite* coin = coins()[0];
    anvil::Label* label = labelOf(coin);
    ASSERT_NE(label, nullptr);

    // The coin is already a child of the cart during the walk, merely hidden, so coins() finds it
    // before it can be seen.
    EXPECT_FALSE(coin->isVisible());
    EXPECT_EQ(coin->getAnchorPoint(), anvil::Vec2(0.0f, 1.0f));
    // The start is checked as a range on both axes, with the ends included, instead of as one
    // fixed point.
    EXPECT_GE(coin->getPositionX(), -160.0f);
    EXPECT_LE(coin->getPositionX(), -90.0f);
    EXPECT_GE(coin->getPositionY(), 50.0f);
    EXPECT_LE(coin->getPositionY(), 80.0f);
    EXPECT_EQ(label->getFontName(), "Assets/Font/ADLIB.TTF");
    EXPECT_EQ(label->getFontSize(), 44.0f);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), anvil::Size(2.0f, -2.0f));
    EXPECT_EQ(label->getPosition(), anvil::Vec2(-10.0f, 20.0f));
    EXPECT_EQ(label->getAnchorPoint(), anvil::Vec2(1.0f, 0.5f));

    // Kept because the start may lie anywhere from 50 to 80, so the rise can only be measured
    // against this coin's own start.
    const float startY = coin->getPositionY();
    seconds(0.9f); // the walk of factor 2 takes 1 s
    EXPECT_FALSE(coin->isVisible());
    seconds(0.2f);
    EXPECT_TRUE(coin->isVisible());
    // About 2.1 s after the sale the coin must have risen by 100 to 200 and still be there. By
    // about 3.3 s it must have removed itself from the cart.
    seconds(1.0f);
    EXPECT_GT(coin->getPositionY(), startY + 100.0f);
    EXPECT_LT(coin->getPositionY(), startY + 200.0f);
    EXPECT_EQ(coins().size(), 1u);
    seconds(1.2f);
    EXPECT_TRUE(coins().empty());
}

TEST_F(CarTest, CriticalSaleIsYellowAndLarger)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    // The two sales differ only in the last argument, the critical flag, so any difference between
    // the coins comes from it.
    cart->onTap(5, 1.0f, true, false, 1.0f, false);
    cart->onTap(5, 1.0f, true, false, 1.0f, true);
    const auto shown = coins();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getScale(), 1.0f);
    EXPECT_EQ(labelOf(shown[0])->getTextColor(), anvil::Color4B::WHITE);
    EXPECT_EQ(shown[1]->getScale(), 1.5f);
    // The extra parentheses keep the commas of the braced colour from being read as further macro
    // arguments.
    EXPECT_EQ(labelOf(shown[1])->getTextColor(), (anvil::Color4B{255, 255, 0, 255}));
}

TEST_F(CarTest, OnlyManualSalesAreCounted)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    // The fourth argument marks a sale that was not made by hand. It must leave both the cart's
    // own count and TapPerMin alone.
    cart->onTap(1, 1.0f, true, true, 1.0f, false);
    EXPECT_EQ(cart->getManualTaps(), 0);
    EXPECT_EQ(TapPerMin, 0);
    cart->onTap(1, 1.0f, true, false, 1.0f, false);
    // A critical sale made by hand counts once, like a plain one.
    cart->onTap(1, 1.0f, true, false, 1.0f, true);
    EXPECT_EQ(cart->getManualTaps(), 2);
    EXPECT_EQ(TapPerMin, 2);
}

TEST_F(CarTest, SellAnimationIsNotRestartedWhilePlaying)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(tv);
    anvil::Timeline* timeline = cart->getTimeline();
    cart->onTap(1, 1.0f, true, false, 1.0f, false);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentAnimation(), "sell_anim");
    frames(3);
    // The check that the frame is above zero gives the comparison below its worth: at frame 0 a
    // restart would look the same as no restart.
    const float frame = timeline->getCurrentFrame();
    EXPECT_GT(frame, 0.0f);
    cart->onTap(1, 1.0f, true, false, 1.0f, false);
    EXPECT_EQ(timeline->getCurrentFrame(), frame);

    // Long enough for the animation to run out, after which a different one may start.
    seconds(1.0f);
    EXPECT_FALSE(timeline->isPlaying());
    cart->playSellAnimation("sell_anim_2");
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentAnimation(), "sell_anim_2");
}

TEST_F(CarTest, UfoAnimationsFloatAGoodEvenWhileOnePlays)
{
    ASSERT_NE(cart, nullptr);
    cart->initCarItems(nullptr);
    // Collects the floating goods afresh on every call, so the same lambda serves before and after
    // they vanish.
    const auto goods = [this] {
        std::vector<anvil::Sprite*> found;
        for (anvil::Node* child : cart->getChildren()) {
            auto* sprite = dynamic_cast<anvil::Sprite*>(child);
            if (sprite != nullptr && sprite->getTexturePath() == "Assets/UFO/ufo_zibbet.png") found.push_back(sprite);
        }
        return found;
    };
    cart->playSellAnimation("sell_anim_2");
    // The timeline is busy, so this animation is not started and the current one stays
    // sell_anim_2. Its good is added all the same, which makes two.
    cart->playSellAnimation("korea_sell_anim_2");
    EXPECT_EQ(cart->getTimeline()->getCurrentAnimation(), "sell_anim_2");
    const auto floating = goods();
    ASSERT_EQ(floating.size(), 2u);
    for (anvil::Sprite* good : floating) {
        EXPECT_GE(good->getPositionX(), -40.0f);
        EXPECT_LE(good->getPositionX(), -1.0f);
        EXPECT_EQ(good->getPositionY(), 60.0f);
    }
    // The plain animation floats no good, so the count stays at two.
    cart->playSellAnimation("sell_anim");
    EXPECT_EQ(goods().size(), 2u);
    seconds(0.8f);
    EXPECT_TRUE(goods().empty());
}

TEST_F(CarTest, TimelineIsReleasedWithTheCart)
{
    // Outlives the cart, so the timeline's reference count can still be read after the cart is
    // gone.
    anvil::RefPtr<anvil::Timeline> kept;
    {
        anvil::RefPtr<Car> own(Car::create());
        ASSERT_TRUE(own);
        kept = own->getTimeline();
        ASSERT_TRUE(kept);
        own->playSellAnimation("sell_anim");
        // Draining drops references parked in the pool, so the count that follows reflects lasting
        // holders: this test and at least one more.
        anvil::ReleasePool::instance().drain();
        EXPECT_GT(kept->getReferenceCount(), 1u);
    }
    // After the cart's end only the test's own reference may remain. A higher count would mean
    // that the playing animation or some other holder keeps the timeline alive.
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

// ----- Cave pieces -----

class CarDressTest : public CarTest {
protected:
    // Binds the pieces and sets all seven cave items to level 1, progress 1, the state in which
    // nothing is bought. Each test then raises only the items it is about.
    CarDressTest()
    {
        if (cart != nullptr) cart->initCarItems(tv);
        for (std::size_t i = 0; i < 7; ++i) setCave(db, i, 1, 1);
    }
    UpgradeDatabase db;
};

TEST_F(CarDressTest, NothingBoughtHidesBannerFansAndTelevision)
{
    ASSERT_NE(cart, nullptr);
    // Taken from the layout at run time, so the test holds whichever picture the layout gives the
    // body.
    const std::string bodyBefore = cart->getBody()->getTexturePath();
    cart->changeUI(&db);
    EXPECT_FALSE(cart->getBanner()->isVisible());
    EXPECT_FALSE(cart->getFan()->isVisible());
    EXPECT_FALSE(cart->getFan2()->isVisible());
    EXPECT_FALSE(tv->isVisible());
    // A hidden television must not keep a picture loop running.
    EXPECT_EQ(tv->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cart->getBody()->getTexturePath(), bodyBefore);
}

// What the two fans show at one level and progress of cave item 5. The loop counts are running
// actions, and an empty fan2Picture means that the picture is not checked.
struct CoolingCase {
    int level;
    int progress;
    bool fan;
    bool fan2;
    std::size_t fanLoops;
    std::size_t fan2Loops;
    std::string fan2Picture;
};

class CarCoolingTest : public CarDressTest, public ::testing::WithParamInterface<CoolingCase> {};

TEST_P(CarCoolingTest, TreeLevelsPickFansOrAirConditioner)
{
    const CoolingCase& c = GetParam();
    ASSERT_NE(cart, nullptr);
    setCave(db, 5, c.level, c.progress);
    cart->changeUI(&db);
    cart->changeUI(&db); // dressing twice keeps one loop per fan
    EXPECT_EQ(cart->getFan()->isVisible(), c.fan);
    EXPECT_EQ(cart->getFan2()->isVisible(), c.fan2);
    EXPECT_EQ(cart->getFan()->getNumberOfRunningActions(), c.fanLoops);
    EXPECT_EQ(cart->getFan2()->getNumberOfRunningActions(), c.fan2Loops);
    if (!c.fan2Picture.empty()) {
        EXPECT_EQ(cart->getFan2()->getTexturePath(), c.fan2Picture);
    }
}

// Level 2 with progress 1 still looks like level 1; the second fan comes with progress 2. Level 3
// switches at progress 1 already: the first fan is hidden with its loop stopped, and the second
// sprite turns into the air conditioner, a still picture without a loop.
INSTANTIATE_TEST_SUITE_P(Tree, CarCoolingTest,
                         ::testing::Values(CoolingCase{1, 2, true, false, 1, 0, ""},
                                           CoolingCase{2, 1, true, false, 1, 0, ""},
                                           CoolingCase{2, 2, true, true, 1, 1, "Assets/Car/as_kipas1.png"},
                                           CoolingCase{3, 1, false, true, 0, 0, "Assets/Car/as_ac.png"}));

TEST_F(CarDressTest, FanLoopSwapsItsTwoPictures)
{
    ASSERT_NE(cart, nullptr);
    setCave(db, 5, 1, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getFan()->getTexturePath(), "Assets/Car/as_kipas1.png");
    frames(4); // past 0.1 s
    EXPECT_EQ(cart->getFan()->getTexturePath(), "Assets/Car/as_kipas2.png");
    // Three more frames lead past the next swap, which returns to the first picture and so proves
    // a loop instead of a single change.
    frames(3);
    EXPECT_EQ(cart->getFan()->getTexturePath(), "Assets/Car/as_kipas1.png");
}

TEST_F(CarDressTest, BannerKeepsLayoutPictureWithinLevelOne)
{
    ASSERT_NE(cart, nullptr);
    const std::string layoutPicture = cart->getBanner()->getTexturePath();
    setCave(db, 4, 1, 2);
    cart->changeUI(&db);
    EXPECT_TRUE(cart->getBanner()->isVisible());
    EXPECT_EQ(cart->getBanner()->getTexturePath(), layoutPicture);

    // Reaching level 2 is not enough: at progress 1 the banner keeps its picture, and only
    // progress 2 brings the new one.
    setCave(db, 4, 2, 1);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getBanner()->getTexturePath(), layoutPicture);

    setCave(db, 4, 2, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getBanner()->getTexturePath(), "Assets/Car/as_pelang2.png");

    // The maxed flag stands in for progress: level 3 shows its own banner although progress is
    // only 1.
    setCave(db, 4, 3, 1, true);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getBanner()->getTexturePath(), "Assets/Car/as_pelang3.png");
}

TEST_F(CarDressTest, CaveLevelsThreeAndFourRaiseTheFriend)
{
    ASSERT_NE(cart, nullptr);
    // Both heights are read before any dressing, because level 2 has to leave them exactly where
    // the layout put them.
    const float characterY = cart->getCharacter()->getPositionY();
    const float bowlY = cart->getBowl()->getPositionY();
    setCave(db, 3, 2, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getCharacter()->getPositionY(), characterY);
    EXPECT_EQ(cart->getBowl()->getPositionY(), bowlY);
    EXPECT_EQ(cart->getBody()->getTexturePath(), "Assets/Car/zk_pickup2.png");

    // From here the heights are fixed values, 260 for the character and 280 for the bowl, not
    // offsets from the layout.
    setCave(db, 3, 3, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getCharacter()->getPositionY(), 260.0f);
    EXPECT_EQ(cart->getBowl()->getPositionY(), 280.0f);
    EXPECT_EQ(cart->getBody()->getTexturePath(), "Assets/Car/zk_pickup3.png");
}

TEST_F(CarDressTest, SpeakerPansAndTentFollowTheirLevels)
{
    ASSERT_NE(cart, nullptr);
    const std::string speakerBefore = cart->getSpeaker()->getTexturePath();
    const std::string panBefore = cart->getPans()[0]->getTexturePath();
    // Items 0, 1 and 2 drive the speaker, the pans and the tent. Speaker and pans at level 2 with
    // progress 1 keep their pictures, while the tent at level 1 with progress 2 already gets a
    // numbered one.
    setCave(db, 0, 2, 1);
    setCave(db, 1, 2, 1);
    setCave(db, 2, 1, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getSpeaker()->getTexturePath(), speakerBefore);
    EXPECT_EQ(cart->getPans()[0]->getTexturePath(), panBefore);
    EXPECT_EQ(cart->getTent()->getTexturePath(), "Assets/Car/zk_tenda1.png");

    setCave(db, 0, 3, 2);
    // Maxed makes level 3 count at progress 1, and the new picture must reach every pan, not just
    // the first.
    setCave(db, 1, 3, 1, true);
    setCave(db, 2, 4, 2);
    cart->changeUI(&db);
    EXPECT_EQ(cart->getSpeaker()->getTexturePath(), "Assets/Car/zk_speaker3.png");
    for (anvil::Sprite* pan : cart->getPans()) EXPECT_EQ(pan->getTexturePath(), "Assets/Car/zk_panci3.png");
    EXPECT_EQ(cart->getTent()->getTexturePath(), "Assets/Car/zk_tenda4.png");
}

TEST_F(CarDressTest, TelevisionLoopsItsLevelPictures)
{
    ASSERT_NE(cart, nullptr);
    setCave(db, 6, 2, 1);
    cart->changeUI(&db);
    // Dressing a second time must replace the loop, not add another, hence the single running
    // action below.
    cart->changeUI(&db);
    EXPECT_TRUE(tv->isVisible());
    EXPECT_EQ(tv->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(tv->getTexturePath(), "Assets/Car/as_tv2_0.png");
    // Each picture stays for about 1 s: the second shows at 1.1 s, and the first is back at 2.1 s.
    seconds(1.1f);
    EXPECT_EQ(tv->getTexturePath(), "Assets/Car/as_tv2_1.png");
    seconds(1.0f);
    EXPECT_EQ(tv->getTexturePath(), "Assets/Car/as_tv2_0.png");
}

TEST_F(CarDressTest, CartWithoutTelevisionDressesTheRest)
{
    ASSERT_NE(cart, nullptr);
    // Binding again with null replaces the television bound in the constructor. The fixture's own
    // tv pointer remains, so the test can see that the sprite is left untouched.
    cart->initCarItems(nullptr);
    const bool tvVisible = tv->isVisible();
    for (std::size_t i = 0; i < 7; ++i) setCave(db, i, 2, 2);
    cart->changeUI(&db);
    EXPECT_EQ(tv->isVisible(), tvVisible);
    EXPECT_EQ(tv->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cart->getBody()->getTexturePath(), "Assets/Car/zk_pickup2.png");
    EXPECT_TRUE(cart->getFan2()->isVisible());
}

TEST_F(CarDressTest, ShortCaveListIsLoggedAndTheRestDressed)
{
    ASSERT_NE(cart, nullptr);
    // Holds only positions 0 to 2, so the lookup of position 3 fails. That must be logged without
    // undoing or blocking the speaker at position 0.
    UpgradeDatabase shortDb;
    setCave(shortDb, 0, 3, 2);
    setCave(shortDb, 1, 1, 1);
    setCave(shortDb, 2, 1, 1);
    cart->changeUI(&shortDb);
    EXPECT_EQ(cart->getSpeaker()->getTexturePath(), "Assets/Car/zk_speaker3.png");
    EXPECT_TRUE(wasLogged("no item at position 3"));

    // Nothing is expected beyond a normal return: a null database must be tolerated.
    cart->changeUI(nullptr);
}

// ----- The friend of the sales doubler -----

class CarMurrowTest : public CarTest {
protected:
    // City 3 decides which stored bonus is meant, as the key murrow_video_3 below shows.
    CarMurrowTest()
    {
        CurrentCity = City::getCityById(3);
        if (cart != nullptr) cart->initCarItems(tv);
    }
    // Counts back from the fixed kStartMs, not from the current clock, in milliseconds:
    // secondsAgo(10) is kStartMs - 10000.
    [[nodiscard]] long long secondsAgo(long long s) const { return cart_testing::kStartMs - s * 1000; }
};

TEST_F(CarMurrowTest, NoStartChangesNothing)
{
    ASSERT_NE(cart, nullptr);
    // A start of 0 means that no bonus was begun. The answer is true when no timed bonus is
    // running, and false while one is.
    EXPECT_TRUE(cart->updateMurrowActive(0, false));
    EXPECT_FALSE(cart->getCharacter()->isVisible());
    EXPECT_FALSE(cart->getBowl()->isVisible());
    EXPECT_EQ(cart->getCharacter()->getNumberOfRunningActions(), 0u);
}

struct BowlCase {
    long long elapsed;
    float scale;
};

class CarBowlTest : public CarMurrowTest, public ::testing::WithParamInterface<BowlCase> {};

TEST_P(CarBowlTest, BowlShrinksHourByHour)
{
    ASSERT_NE(cart, nullptr);
    EXPECT_FALSE(cart->updateMurrowActive(secondsAgo(GetParam().elapsed), false));
    EXPECT_TRUE(cart->getCharacter()->isVisible());
    EXPECT_TRUE(cart->getBowl()->isVisible());
    EXPECT_FLOAT_EQ(cart->getBowl()->getScale(), GetParam().scale);
}

// The scale drops by 0.2 for each full hour. 7199 s is one full hour and gives 0.8, while 7200 s
// is two and gives 0.6. The pairs sit on both sides of each change, and 14399 s is the last second
// before the bonus ends.
INSTANTIATE_TEST_SUITE_P(Hours, CarBowlTest,
                         ::testing::Values(BowlCase{0, 1.0f}, BowlCase{3599, 1.0f}, BowlCase{3600, 0.8f},
                                           BowlCase{7199, 0.8f}, BowlCase{7200, 0.6f}, BowlCase{10799, 0.6f},
                                           BowlCase{10800, 0.4f}, BowlCase{14399, 0.4f}));

TEST_F(CarMurrowTest, BonusOverDeletesTheKeyAndHidesTheFriend)
{
    ASSERT_NE(cart, nullptr);
    anvil::store().setDouble("murrow_video_3", static_cast<double>(secondsAgo(14400)));
    anvil::store().setDouble("murrow_video_1", 5.0);
    // Shows the friend first, so that the later checks prove it was hidden instead of never having
    // appeared.
    EXPECT_FALSE(cart->updateMurrowActive(secondsAgo(14000), false));
    // Exactly four hours, 14400 s, already counts as over. Only the current city's key may go; the
    // one of city 1 must survive.
    EXPECT_TRUE(cart->updateMurrowActive(secondsAgo(14400), false));
    EXPECT_FALSE(anvil::store().has("murrow_video_3"));
    EXPECT_TRUE(anvil::store().has("murrow_video_1"));
    EXPECT_FALSE(cart->getCharacter()->isVisible());
    EXPECT_FALSE(cart->getBowl()->isVisible());
    EXPECT_EQ(cart->getCharacter()->getNumberOfRunningActions(), 0u);
}

TEST_F(CarMurrowTest, FriendLoopRunsOnceWhateverPathShowsIt)
{
    ASSERT_NE(cart, nullptr);
    anvil::Sprite* character = cart->getCharacter();
    EXPECT_FALSE(cart->updateMurrowActive(secondsAgo(10), false));
    EXPECT_FALSE(cart->updateMurrowActive(secondsAgo(9), false));
    // Switches from the timed path to the forever path while the loop is running. Both share one
    // tag, so the loop is found and not started again.
    EXPECT_TRUE(cart->updateMurrowActive(0, true));
    EXPECT_TRUE(cart->updateMurrowActive(0, true));
    EXPECT_EQ(character->getNumberOfRunningActions(), 1u);
    EXPECT_NE(character->getActionByTag(Car::kMurrowLoopTag), nullptr);

    // Ended and shown again: a fresh loop.
    EXPECT_TRUE(cart->updateMurrowActive(secondsAgo(20000), false));
    EXPECT_EQ(character->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cart->updateMurrowActive(secondsAgo(1), false));
    EXPECT_EQ(character->getNumberOfRunningActions(), 1u);
}

TEST_F(CarMurrowTest, ForeverShowsFriendAndBowlWithoutScaling)
{
    ASSERT_NE(cart, nullptr);
    // 0.7 is none of the hourly sizes, so any write to the scale on the forever path would show.
    cart->getBowl()->setScale(0.7f);
    EXPECT_TRUE(cart->updateMurrowActive(0, true));
    EXPECT_TRUE(cart->getCharacter()->isVisible());
    EXPECT_TRUE(cart->getBowl()->isVisible());
    EXPECT_FLOAT_EQ(cart->getBowl()->getScale(), 0.7f);
}

TEST_F(CarMurrowTest, FriendLoopShowsItsPicturesInTurn)
{
    ASSERT_NE(cart, nullptr);
    cart->updateMurrowActive(0, true);
    anvil::Sprite* character = cart->getCharacter();
    // Pictures 1, 2, 3 for 0.2 s each, then 4, 5, 4, 5, 4, 5, 5, 4, 5 for 0.15 s each: 1.95 s a round.
    struct Moment {
        float at;
        int picture;
    };
    // Each moment lies well inside a picture's span: 0.67 s falls in 0.6 to 0.75, the first 4, and
    // 1.57 s in 1.5 to 1.65, the second of the two 5s in a row. 2.05 s is 0.1 s into the next
    // round, so picture 1 is back. The times must ascend, because now only moves forward.
    const Moment moments[] = {{0.1f, 1}, {0.3f, 2}, {0.5f, 3}, {0.67f, 4}, {0.82f, 5}, {0.97f, 4},
                              {1.57f, 5}, {1.72f, 4}, {1.87f, 5}, {2.05f, 1}, {2.25f, 2}};
    float now = 0.0f;
    for (const Moment& moment : moments) {
        // The half-step margin absorbs rounding in the summed time, which could otherwise add one
        // frame too many before a check.
        while (now + 0.005f < moment.at) {
            frames(1, 0.01f);
            now += 0.01f;
        }
        EXPECT_EQ(character->getTexturePath(), "Assets/Video/murrow_" + std::to_string(moment.picture) + ".png")
            << "at " << moment.at << " s";
    }
}

} // namespace
