// Idle earnings: the time away paid on return and at start, the clock penalty, the video doubler's weight,
// and returns while a fade or an area flip runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/director/Transition.h"
#include "game/app/GameApp.h"
#include "game/economy/City.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

constexpr std::int64_t kHourMs = 3'600'000;

class IdleEarnings : public SceneTest {
protected:
    static std::string key(const char* name, int area) { return std::string(name) + "_" + std::to_string(area); }

    /// Stores an area's balances (lifetime and current alike), as a save would have left them.
    void saveCoins(int area, double coins)
    {
        store().setDouble(key("collected_gold", area), coins);
        store().setDouble(key("current_gold", area), coins);
    }

    /// A scene in the area with these coins whose last save lies long ago, so the start pays nothing.
    MainScene* startWith(int area, double coins)
    {
        store().setInt("current_city", area);
        store().setBool("first_time_welcome", true);
        saveCoins(area, coins);
        store().remove(key("enter_bg_time", area));
        return start();
    }

    /// The area's last save lies this many milliseconds back from now.
    void leftAgo(std::int64_t ms, int area = 1)
    {
        store().setDouble(key("enter_bg_time", area), static_cast<double>(clock->nowMs() - ms));
    }

    void closePopups()
    {
        for (Popup* popup : popups()) popup->removeFromParent();
    }

    /// Coins credited by one return.
    double resume()
    {
        const double before = db().currentGold;
        scene->appResume();
        return db().currentGold - before;
    }
};

TEST_F(IdleEarnings, AwayTimesAroundThePaidAndPenalisedBounds)
{
    struct Case {
        std::int64_t awaySeconds;
        double factor; // of the earnings of the away time; 0 when nothing happens
        int titleSlot;
    };
    const Case cases[] = {{29, 0.0, 0}, {30, 1.0, 28}, {3600, 1.0, 28}, {-120, 0.0, 0}, {-121, 1.5, 69}};
    for (const Case& c : cases) {
        startWith(1, 50.0);
        closePopups();
        const double expected = scene->getAwayEarnings(c.awaySeconds) * c.factor;
        leftAgo(c.awaySeconds * 1000);
        const double leave = store().getDouble("enter_bg_time_1");

        EXPECT_DOUBLE_EQ(resume(), expected) << c.awaySeconds << " s";
        if (c.factor == 0.0) {
            EXPECT_TRUE(popups().empty()) << c.awaySeconds << " s";
            EXPECT_EQ(store().getDouble("enter_bg_time_1"), leave) << "the next save overwrites it";
            continue;
        }
        ASSERT_EQ(popups().size(), 1u) << c.awaySeconds << " s";
        const StringLang& text = *scene->getStringLang();
        EXPECT_EQ(popups()[0]->getTitle(), text.getText(static_cast<std::size_t>(c.titleSlot)));
        EXPECT_NE(popups()[0]->getMessage().find(Util::formatMoney(expected)), std::string::npos);
        EXPECT_EQ(popups()[0]->getMessage().find('-'), std::string::npos) << "no sign in the amount";
        EXPECT_EQ(store().getDouble("current_gold_1"), db().currentGold) << "saved at once";
        EXPECT_EQ(store().getDouble("collected_gold_1"), db().collectedGold);
    }
}

TEST_F(IdleEarnings, PenaltyTakesAtMostTheCoinsInHandAndLeavesTheAreaOpen)
{
    // The clock went back ten hours: the penalty would be far more than these coins.
    struct Case {
        double lifetime;
        double current;
        double taken;
    };
    const Case cases[] = {
        {30.0, 30.0, 29.0},     // nothing spent: the last lifetime coin stays, so the area stays open
        {1000.0, 10.0, 10.0},   // spent before: the coins in hand go, the lifetime count keeps the rest
        {1000.0, -50.0, 0.0},   // already below 0 (a hostile save): nothing more is taken
    };
    for (const Case& c : cases) {
        startWith(2, c.lifetime);
        closePopups();
        db().currentGold = c.current;
        leftAgo(-10 * kHourMs, 2);
        ASSERT_LT(1.5 * scene->getAwayEarnings(-10 * 3600), -c.lifetime);

        EXPECT_DOUBLE_EQ(resume(), -c.taken) << c.lifetime << " / " << c.current;
        EXPECT_DOUBLE_EQ(db().collectedGold, c.lifetime - c.taken);
        EXPECT_EQ(store().getDouble("current_gold_2"), db().currentGold) << "saved at once";
        EXPECT_EQ(store().getDouble("collected_gold_2"), db().collectedGold);
        EXPECT_TRUE(City::getCityById(2)->unlocked);
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_NE(popups()[0]->getMessage().find("reduced by " + Util::formatMoney(c.taken)), std::string::npos)
            << popups()[0]->getMessage();
    }
}

TEST_F(IdleEarnings, ForwardClockJumpIsPaidInFull)
{
    startWith(2, 100.0);
    leftAgo(90LL * 24 * kHourMs, 2);
    EXPECT_DOUBLE_EQ(resume(), scene->getAwayEarnings(90LL * 24 * 3600));
}

TEST_F(IdleEarnings, EachSpanIsPaidOnceAndAReturnMeasuresFromThePayment)
{
    startWith(2, 100.0);
    leftAgo(kHourMs, 2);
    const double hour = scene->getAwayEarnings(3600);
    EXPECT_DOUBLE_EQ(resume(), hour);
    EXPECT_EQ(resume(), 0.0) << "the same return again pays nothing";
    clock->setNowMs(clock->nowMs() + kHourMs); // away again before any frame has saved
    EXPECT_DOUBLE_EQ(resume(), hour);
}

TEST_F(IdleEarnings, NothingIsPaidWithoutASaveFromAnAdvertOrBelow25Coins)
{
    startWith(2, 100.0);
    store().remove("enter_bg_time_2");
    EXPECT_EQ(resume(), 0.0);

    leftAgo(kHourMs, 2);
    scene->setAdOnScreen(true);
    EXPECT_EQ(resume(), 0.0);
    EXPECT_FALSE(scene->isAdOnScreen());
    EXPECT_TRUE(popups().empty());

    startWith(1, 24.0);
    auto* summon = scene->getRoot()->getChildByName("button_summon");
    summon->setVisible(false);
    leftAgo(kHourMs);
    EXPECT_EQ(resume(), 0.0);
    EXPECT_FALSE(summon->isVisible()) << "not even the summon button";
    EXPECT_TRUE(popups().empty());

    startWith(1, 25.0);
    summon = scene->getRoot()->getChildByName("button_summon");
    summon->setVisible(false);
    leftAgo(kHourMs);
    EXPECT_GT(resume(), 0.0);
    EXPECT_TRUE(summon->isVisible());
}

TEST_F(IdleEarnings, VideoDoublerCountsTwiceForAtMostFourHours)
{
    struct Case {
        std::int64_t awayHours;
        std::int64_t boostHoursAgo; // start of the video doubler
        double weight;
    };
    const Case cases[] = {
        {6, 5, 10.0 / 6.0}, // one hour before, four under the doubler, one after it
        {6, 2, 8.0 / 6.0},  // four hours before, two under it
        {6, 4, 10.0 / 6.0}, // exactly four under it
        {6, 7, 1.0},        // began before the last save
    };
    for (const Case& c : cases) {
        startWith(2, 100.0);
        store().setDouble("murrow_video_2", static_cast<double>(clock->nowMs() - c.boostHoursAgo * kHourMs));
        leftAgo(c.awayHours * kHourMs, 2);
        const double plain = scene->getAwayEarnings(c.awayHours * 3600);
        EXPECT_NEAR(resume(), plain * c.weight, plain * 1e-12) << "doubler from " << c.boostHoursAgo << " h ago";
    }
}

TEST_F(IdleEarnings, StartPaysTheTimeSinceTheLastSave)
{
    store().setInt("current_city", 2);
    saveCoins(2, 100.0);
    leftAgo(kHourMs, 2);
    start();
    // The start pays from the saved figures, which the new scene shares.
    EXPECT_DOUBLE_EQ(db().currentGold, 100.0 + scene->getAwayEarnings(3600));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTitle(), "Work Report!");
}

TEST_F(IdleEarnings, CollectGoldByDayCreditsADayOfEarnings)
{
    startWith(2, 100.0);
    const double day = scene->getAwayEarnings(86400);
    EXPECT_DOUBLE_EQ(scene->collectGoldByDay(1), day);
    EXPECT_DOUBLE_EQ(db().currentGold, 100.0 + day);
    EXPECT_TRUE(popups().empty());
}

/// Returns through the application object while a scene change is pending or a transition runs.
class ReturnDuringTransition : public IdleEarnings {
protected:
    /// A main scene of the area built now, its last save an hour back; its start pays that hour.
    MainScene* buildScene(int area)
    {
        store().setInt("current_city", area);
        saveCoins(area, 100.0);
        leftAgo(kHourMs, area);
        built = MainScene::createScene();
        return dynamic_cast<MainScene*>(built->getChildByTag(MainScene::kLayerTag));
    }

    /// Background for an hour, then back.
    void awayAnHour()
    {
        app.applicationDidEnterBackground();
        clock->setNowMs(clock->nowMs() + kHourMs);
        app.applicationWillEnterForeground();
    }

    GameApp app;
    anvil::Scene* built = nullptr;
};

TEST_F(ReturnDuringTransition, FadeIntoTheFirstSceneStillPaysTheTimeAwayOnce)
{
    MainScene* coming = buildScene(2);
    const double hour = coming->getAwayEarnings(3600);
    ASSERT_DOUBLE_EQ(coming->getDb()->currentGold, 100.0 + hour) << "the start paid the hour before it";
    anvil::director().runWithScene(anvil::TransitionFade::create(0.5f, built));

    awayAnHour(); // before the fade's first frame
    EXPECT_DOUBLE_EQ(coming->getDb()->currentGold, 100.0 + 2 * hour);
    frames(3);
    awayAnHour(); // while the fade runs
    EXPECT_DOUBLE_EQ(coming->getDb()->currentGold, 100.0 + 3 * hour);
    app.applicationWillEnterForeground(); // a second return call with no time away
    EXPECT_DOUBLE_EQ(coming->getDb()->currentGold, 100.0 + 3 * hour);
    frames(30);
    EXPECT_EQ(anvil::director().getRunningScene(), built);
}

TEST_F(ReturnDuringTransition, AreaFlipPaysTheAreaComingInNotTheOneLeaving)
{
    startWith(1, 500.0);
    MainScene* leaving = scene;
    const double leavingCoins = leaving->getDb()->currentGold;

    MainScene* coming = buildScene(2);
    const double hour = coming->getAwayEarnings(3600);
    const double afterStart = coming->getDb()->currentGold;
    anvil::director().replaceScene(anvil::TransitionFlipX::create(1.0f, built));

    awayAnHour(); // the flip not yet begun
    EXPECT_DOUBLE_EQ(coming->getDb()->currentGold, afterStart + hour);
    EXPECT_EQ(leaving->getDb()->currentGold, leavingCoins);
    EXPECT_EQ(store().getDouble("current_gold_1"), leavingCoins) << "the first area keeps its own coins";
    EXPECT_EQ(store().getDouble("current_gold_2"), coming->getDb()->currentGold);

    frames(10);
    ASSERT_NE(dynamic_cast<anvil::TransitionScene*>(anvil::director().getRunningScene()), nullptr);
    awayAnHour(); // during the flip
    EXPECT_DOUBLE_EQ(coming->getDb()->currentGold, afterStart + 2 * hour);
    EXPECT_EQ(store().getDouble("current_gold_2"), coming->getDb()->currentGold);
    EXPECT_EQ(store().getDouble("current_gold_1"), leavingCoins);
    frames(40);
    EXPECT_EQ(anvil::director().getRunningScene(), built);
}

} // namespace
} // namespace scene_testing
