// The frame update: the first-area gate and reveal, friend and buyer visits, fever, the save, long frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Buyer.h"
#include "game/scene/ZibbetFever.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// Runs a main scene frame by frame and reads the effect of each frame from the coins, the scene's
// timers and the nodes on screen. Area, balances and flags go into the store before startWith()
// builds the scene; item rows and delays are changed on the live db() afterwards and take effect
// with the next frame. A visit is recognised either by the size of the credit that step() returns
// or by the icon of the buyer node. Waits are counted in frames of a thirtieth of a second,
// usually with one frame of tolerance for rounding.
constexpr float kFrame = 1.0f / 30.0f;
constexpr const char* kTestBuyer = "test_buyer";

class FrameLoop : public SceneTest {
protected:
    /// A scene in the area with these lifetime and current coins; the welcome flag as asked.
    MainScene* startWith(int area, double coins, bool welcomed = true)
    {
        store().setInt("current_city", area);
        store().setDouble("collected_gold_" + std::to_string(area), coins);
        store().setDouble("current_gold_" + std::to_string(area), coins);
        // Passing false only leaves the flag unset; it does not clear one that an earlier start in
        // the same test has stored.
        if (welcomed) store().setBool("first_time_welcome", true);
        return start();
    }

    /// One frame; the coins it credited.
    double step(float dt = kFrame)
    {
        // The difference covers everything credited in the frame, so a customer, a friend and a
        // summoned buyer arriving together show up as one sum.
        const double before = db().currentGold;
        frames(1, dt);
        return db().currentGold - before;
    }

    /// Makes summon entry 1 (the first buyer type) bought at the given progress, buying many at once so
    /// its sales stand out from customers and friends.
    UpgradeItem& buyFirstBuyerType(int progress, bool maxed = false, int buyNumber = 100)
    {
        // Summon entry 1 belongs to warrior timer 0: the timers are offset by one from the list.
        UpgradeItem& buyer = *db().summonItems[1];
        buyer.setCurrentProgressLv(progress);
        buyer.setMaxProgressLv(10);
        buyer.setMaxed(maxed);
        buyer.setEffectValue(1.0f);
        buyer.setBuyNumber(buyNumber);
        buyer.setBuyerIcon(kTestBuyer);
        return buyer;
    }

    [[nodiscard]] std::vector<Buyer*> buyersWithIcon(const std::string& icon) const
    {
        // Finds just the buyers still attached to the background; one that has been removed from
        // it no longer counts as a visit.
        std::vector<Buyer*> found;
        for (anvil::Node* child : scene->getRoot()->getChildByName("main_background")->getChildren()) {
            auto* buyer = dynamic_cast<Buyer*>(child);
            if (buyer != nullptr && buyer->getIcon() == icon) found.push_back(buyer);
        }
        return found;
    }

    [[nodiscard]] anvil::Node* widget(const std::string& name) const
    {
        // Searches from the root and may return null. Some widgets hang below main_background
        // instead, which is why the reveal test looks there second.
        return scene->getRoot()->getChildByName(name);
    }
};

TEST_F(FrameLoop, FirstAreaStandsStillBelow25CoinsThenRevealsOnce)
{
    startWith(1, 24.0, false);
    ASSERT_NE(scene->getLayoutWelcome(), nullptr);
    // The friend (every 5 s) and the buyer (every 2 s) are made ready on purpose: without the gate
    // both would come many times in the 60 seconds below.
    db().murrowFriendDelay = 5.0f;
    buyFirstBuyerType(10);
    const float customerTimer = scene->getCustomerTimer();

    seconds(60.0f);
    EXPECT_EQ(db().currentGold, 24.0) << "no customer, friend or buyer may come";
    EXPECT_EQ(scene->getCustomerTimer(), customerTimer);
    // A timer at -1 has not been started; the closed gate must not even arm it.
    EXPECT_EQ(scene->getFriendTimer(), -1.0f);
    EXPECT_EQ(store().getDouble("current_gold_1"), 24.0) << "the coins earned by hand are saved all the same";
    EXPECT_FALSE(store().getBool("first_time_welcome"));
    EXPECT_TRUE(popups().empty());

    tapBand(); // the 25th coin
    frames(1);
    EXPECT_TRUE(scene->isRevealDone());
    EXPECT_TRUE(scene->isFirstTimeWelcome());
    EXPECT_TRUE(store().getBool("first_time_welcome"));
    // The scene's own pointer has to be cleared along with the removed node, because a later
    // language change goes through the scene's texts.
    EXPECT_EQ(scene->getLayoutWelcome(), nullptr);
    EXPECT_EQ(widget("menu_listview_bg")->getChildByName("layout_welcome"), nullptr);
    for (const char* name : {"button_city", "text_city_name", "text_city_des", "button_summon", "button_skill_1",
                             "button_skill_5", "button_menu_1", "button_menu_more"}) {
        const anvil::Node* node = widget(name) != nullptr ? widget(name) : widget("main_background")->getChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->isVisible()) << name;
    }
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTitle(), scene->getStringLang()->getText(16));
    EXPECT_EQ(popups()[0]->getMessage(), scene->getStringLang()->getText(68));

    seconds(30.0f);
    EXPECT_EQ(popups().size(), 1u) << "the reveal runs once";
    EXPECT_GT(db().currentGold, 25.0) << "the forge now runs by itself";
    EXPECT_EQ(store().getDouble("current_gold_1"), db().currentGold) << "and is saved every second";
    scene->changeLanguage(); // must not reach the removed welcome texts
}

TEST_F(FrameLoop, OtherAreasRunBelow25Coins)
{
    startWith(2, 1.0);
    seconds(30.0f);
    EXPECT_GT(db().currentGold, 1.0);
    EXPECT_TRUE(popups().empty());
}

TEST_F(FrameLoop, FriendBoughtWhileUntimedComesAfterOneFullDelay)
{
    startWith(1, 1000.0);
    ASSERT_EQ(scene->getFriendTimer(), -1.0f);
    db().murrowFriendDelay = 20.0f; // a friend item bought now
    // A credit of at least ten zibbets at the tap price is taken as the friend's visit; smaller
    // ones are passed over.
    const double friendSale = 10.0 * db().getZibbetPrice() * db().getTapMultiplier();

    step();
    EXPECT_EQ(scene->getFriendTimer(), 20.0f) << "a full wait starts, no visit at once";
    int framesToVisit = 0;
    // 20 seconds are 600 frames, and frame 601 is allowed for float rounding. The limit of 700
    // ends the loop if no friend comes.
    for (int i = 1; i <= 700 && framesToVisit == 0; ++i) {
        if (step() >= friendSale) framesToVisit = i;
    }
    EXPECT_GE(framesToVisit, 600);
    EXPECT_LE(framesToVisit, 601);
    EXPECT_EQ(scene->getFriendTimer(), 20.0f);

    db().murrowFriendDelay = 8.0f; // an upgrade shortens the wait at once
    step();
    // The running wait had almost 20 seconds left, more than the new delay, so it is cut to 8.
    EXPECT_EQ(scene->getFriendTimer(), 8.0f);
}

TEST_F(FrameLoop, SummonedBuyersComeByTheirProgress)
{
    struct Case {
        int progress;
        bool maxed;
        float interval;
        int walk;
    };
    // Effect value 1: 12 - progress seconds; a maxed type counts one step more; walk a third, at least 1.
    const Case cases[] = {{2, false, 10.0f, 3}, {10, false, 2.0f, 1}, {10, true, 1.0f, 1}};
    // Progress 2 gives 12 - 2 = 10 s and a walk of 10 / 3 = 3; progress 10 gives 2 s, whose third
    // is 0 and is lifted to 1; maxed counts as 11 and gives 1 s. The row is fetched again after
    // each start, since it belongs to the new scene's data.
    for (const Case& c : cases) {
        startWith(2, 1000.0);
        UpgradeItem& buyer = buyFirstBuyerType(c.progress, c.maxed);
        EXPECT_EQ(MainScene::getBuyerInterval(buyer), c.interval);
        // This frame only arms the timer at its full interval, so the frames counted below begin
        // with the wait.
        step();
        EXPECT_EQ(scene->getWarriorTimers()[0], c.interval) << "progress " << c.progress;

        const int expectedFrames = static_cast<int>(c.interval * 30.0f);
        int visits = 0;
        int lastVisit = 0;
        // Two intervals and two spare frames, 602 for the 10 s case: room for two visits that may
        // each be a frame late, but not for a third.
        for (int i = 1; i <= expectedFrames * 2 + 2; ++i) {
            if (step() < 100.0) continue;
            EXPECT_GE(i - lastVisit, expectedFrames) << "progress " << c.progress;
            EXPECT_LE(i - lastVisit, expectedFrames + 1) << "progress " << c.progress;
            lastVisit = i;
            ++visits;
        }
        EXPECT_EQ(visits, 2) << "progress " << c.progress;
        const auto sent = buyersWithIcon(kTestBuyer);
        ASSERT_FALSE(sent.empty());
        // The walk time is read from the buyer's z-order, which carries the same number.
        EXPECT_EQ(sent.back()->getLocalZOrder(), c.walk) << "progress " << c.progress;
    }
}

TEST_F(FrameLoop, ShorterBuyerIntervalCutsTheWaitAtOnceButCustomersRunTheirsOut)
{
    startWith(2, 1000.0);
    UpgradeItem& buyer = buyFirstBuyerType(2);
    frames(30);
    // The first of the 30 frames arms the timer and 29 count down: 10 - 29/30 is about 9.03.
    EXPECT_NEAR(scene->getWarriorTimers()[0], 9.0f, 0.05f);
    buyer.setCurrentProgressLv(10); // an upgrade: every 2 s from now on
    step();
    EXPECT_EQ(scene->getWarriorTimers()[0], 2.0f);

    const float customerWait = scene->getCustomerTimer();
    db().customerDelay = 1.0f;
    step();
    EXPECT_NEAR(scene->getCustomerTimer(), customerWait - kFrame, 1e-4) << "the current wait runs on";
}

TEST_F(FrameLoop, UnboughtBuyerTypesNeverCome)
{
    startWith(2, 1000.0);
    // Progress 1 is the unbought state. Put into the interval formula it would give 11 seconds, so
    // 15 are enough to expose a visit that should not happen.
    buyFirstBuyerType(1);
    seconds(15.0f);
    EXPECT_TRUE(buyersWithIcon(kTestBuyer).empty());
    EXPECT_EQ(scene->getWarriorTimers()[0], -1.0f);
}

TEST_F(FrameLoop, SummonedSaleCountsDoubleInArea5AndTakesFever)
{
    struct Case {
        int area;
        bool fever;
    };
    for (const Case c : {Case{2, false}, Case{5, false}, Case{5, true}}) {
        startWith(c.area, 1000.0);
        // Maxed at progress 10 comes every second, so the 40 frames searched below hold one visit;
        // the fever of 100 seconds outlasts them.
        buyFirstBuyerType(10, true, 7);
        step();
        if (c.fever) scene->setFeverTimeLeft(100.0f);
        // Multiplied in float and widened only at the end: the comparison is nearly exact, and a
        // product formed in double could round differently.
        float m = db().getTapMultiplier() * 7.0f;
        if (c.fever) m = m * db().getCurrentFeverMultiplier();
        if (c.area == 5) m = m + m;
        const double expected = static_cast<double>(static_cast<float>(db().getZibbetPrice()) * m);
        double sale = 0.0;
        for (int i = 0; i < 40 && sale == 0.0; ++i) {
            // A customer may come in the same frame: only the sale of the buyer type is looked at.
            const double got = step();
            if (got >= expected) sale = got;
        }
        EXPECT_DOUBLE_EQ(sale, expected) << "area " << c.area << (c.fever ? " in fever" : "");
    }
}

TEST_F(FrameLoop, FeverRunsFifteenSecondsAndRaisesItsMultiplierOnce)
{
    std::string layout = fullLayout(); // with the banner's own layout, so it has its texts
    const std::string banner = R"("customClass": "ZibbetFeverReader",)";
    // The layout text must contain the banner's class exactly as written here: if it is not found,
    // replace() throws. The change has to come before the scene is built from it.
    layout.replace(layout.find(banner), banner.size(), banner + R"( "file": "ZibbetFever",)");
    useLayout(layout);
    startWith(1, 1000.0);
    auto* bar = scene->getTapProgressBar();
    // Both values are kept from before the fever, because its first frame raises them.
    const float multiplier = db().feverMultiplier;
    const int taps = db().tapsPerFever;
    for (int i = 0; i < taps; ++i) tapBand();
    EXPECT_EQ(bar->getPercent(), 100.0f);
    EXPECT_EQ(scene->getFeverTimeLeft(), 0.0f) << "fever starts with the next frame";

    step();
    EXPECT_EQ(scene->getFeverTimeLeft(), 15.0f);
    EXPECT_FLOAT_EQ(db().feverMultiplier, multiplier + 0.2f);
    EXPECT_EQ(db().tapsPerFever, taps + 40);
    ASSERT_NE(scene->getZibbetFever(), nullptr);
    EXPECT_TRUE(scene->getZibbetFever()->isVisible());
    ASSERT_NE(scene->getZibbetFever()->getInfo(), nullptr);
    EXPECT_EQ(scene->getZibbetFever()->getInfo()->getString(), "Multiplier: x1.2") << "shown from before the raise";

    // 448 of the 450 frames of a 15 s fever leave about 0.07 seconds; the three frames further
    // down pass the end with one to spare.
    frames(448);
    EXPECT_GT(scene->getFeverTimeLeft(), 0.0f);
    EXPECT_NEAR(bar->getPercent(), scene->getFeverTimeLeft() / 15.0f * 100.0f, 1e-3);
    EXPECT_FLOAT_EQ(db().feverMultiplier, multiplier + 0.2f) << "one raise per fever";
    EXPECT_EQ(db().tapsPerFever, taps + 40);
    frames(3);
    EXPECT_EQ(scene->getFeverTimeLeft(), 0.0f);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    EXPECT_FALSE(scene->getZibbetFever()->isVisible());
    // This mark limits a fever to one raise, so it must be cleared at the end or the next fever
    // would raise nothing.
    EXPECT_FALSE(scene->isFeverBumped());

    // The next fever raises once more.
    for (int i = 0; i <= db().tapsPerFever; ++i) tapBand();
    step();
    EXPECT_EQ(scene->getFeverTimeLeft(), 15.0f);
    // The second raise builds on the first: 0.2 and 40 taps more each time, 0.4 and 80 in all.
    EXPECT_FLOAT_EQ(db().feverMultiplier, multiplier + 0.4f);
    EXPECT_EQ(db().tapsPerFever, taps + 80);
}

TEST_F(FrameLoop, LongFrameFiresEachPacedStepAtMostOnce)
{
    startWith(2, 1000.0);
    db().murrowFriendDelay = 5.0f;
    buyFirstBuyerType(10, true);
    step(); // the friend's and the buyer's timers take their periods
    // Clears whoever came in the arming frame, so that the counts below belong to the long frame
    // alone.
    for (const char* icon : {"qv_sorvi", "qv_glimb", "c2_", "c3_", "zk_anak", kTestBuyer}) {
        for (Buyer* buyer : buyersWithIcon(icon)) buyer->removeFromParent();
    }
    scene->setFeverTimeLeft(3.0f);

    // 100 seconds span 20 friend waits and 100 waits of the maxed buyer, yet each may fire just
    // once. The 3 seconds of fever must stop at 0 and not go negative.
    step(100.0f);
    EXPECT_EQ(buyersWithIcon("qv_sorvi").size() + buyersWithIcon("qv_glimb").size(), 1u) << "one friend";
    EXPECT_EQ(buyersWithIcon("c2_").size() + buyersWithIcon("c3_").size() + buyersWithIcon("zk_anak").size(), 1u)
        << "one customer";
    EXPECT_EQ(buyersWithIcon(kTestBuyer).size(), 1u) << "one summoned buyer";
    EXPECT_EQ(scene->getCustomerTimer(), db().getCustomerDelay()) << "the overshoot is dropped";
    EXPECT_EQ(scene->getFriendTimer(), db().getMurrowFriendDelay());
    EXPECT_EQ(scene->getWarriorTimers()[0], 1.0f);
    EXPECT_EQ(scene->getFeverTimeLeft(), 0.0f);
    EXPECT_EQ(store().getDouble("current_gold_2"), db().currentGold);
}

TEST_F(FrameLoop, BuyButtonsFollowTheCoins)
{
    startWith(2, 1000.0);
    UpgradeItem& cave = *db().caveItems[0];
    UpgradeItem& summon = *db().summonItems[2];
    for (UpgradeItem* row : {&cave, &summon}) {
        // A row has no buy button until it has been rendered, so rows not yet drawn are rendered
        // here with an empty callback.
        if (row->buyButton == nullptr) row->renderToScreen(scene->getStringLang(), [] {});
    }
    ASSERT_NE(cave.buyButton, nullptr);
    // A price equal to the coins in hand can still be paid; half a coin more cannot.
    cave.setCurrentUpgradeCost(1000.0);
    summon.setCurrentUpgradeCost(1000.5);
    frames(1);
    EXPECT_TRUE(cave.buyButton->isEnabled());
    EXPECT_FALSE(summon.buyButton->isEnabled());
    db().currentGold = 999.0;
    frames(1);
    EXPECT_FALSE(cave.buyButton->isEnabled());
}

TEST_F(FrameLoop, CoinLabelRefreshesEverySecond)
{
    startWith(2, 1000.0);
    auto* label = dynamic_cast<anvil::Text*>(widget("panel_info")->getChildByName("text_collected_gold"));
    ASSERT_NE(label, nullptr);
    // Stops just after a refresh, so the two frames that follow fall well inside the next second
    // and must still show the old amount.
    seconds(1.1f);
    db().currentGold = 123456.0;
    frames(2);
    EXPECT_NE(label->getString(), Util::formatMainMoney(123456.0));
    seconds(1.0f);
    EXPECT_EQ(label->getString(), Util::formatMainMoney(123456.0));
}

} // namespace
} // namespace scene_testing
