// The warrior summon: the offer with today's count, the video, the stop wheel, the minute of summoned
// warriors with the banner's clock, the report, and ten summons a day per area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node/Sprite.h"
#include "engine/platform/Clock.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/ZibbetFever.h"
#include "tests/game/scene/VideoFixture.h"

namespace scene_testing {
namespace {

// The summon button is shown outside the first area only. The store keys used below end in this
// number, so they must change along with it.
constexpr int kArea = 2;

// A summon passes through fixed steps: the offer is accepted, the video ends, a one-second tick
// opens the picker, the wheel is stopped, and the action of the next popup starts the visit. The
// helpers cover the parts up to the stopped wheel; a test calls tick() between watchSummonVideo
// and stopWheelAt, and presses the start itself.
class WarriorSummon : public VideoSceneTest {
protected:
    /// A scene in the area whose customers stay away for the next minutes: the customer due first has come,
    /// and the next one waits far longer. Every sale of a summon is then a tap of the test.
    MainScene* startWithoutCustomers()
    {
        if (startIn(kArea) == nullptr) return nullptr;
        db().customerDelay = 1e6f;
        seconds(15.0f);
        return scene;
    }

    // This is the day within the year, without the year, so the same day a year later compares
    // equal.
    [[nodiscard]] int today() const { return clock->localTime().dayOfYear; }

    void storeSummons(int day, int count)
    {
        store().setInt("tourist_show_day_2", day);
        store().setInt("tourist_show_today_2", count);
    }

    /// Accepts the summon offer and watches an AdColony video (nothing else is available).
    void watchSummonVideo()
    {
        // A failed ASSERT here ends the helper and not the calling test, which goes on with its
        // own checks.
        pressSummonButton();
        ASSERT_NE(topPopup(), nullptr);
        ASSERT_EQ(topPopup()->getTitle(), "Warrior Summon!");
        ASSERT_TRUE(pressAction());
        services.adColony().fireWatchedVideo("video");
        frames(1);
    }

    /// The stop wheel's picture: the one sprite of the picker that keeps changing.
    static anvil::Sprite* wheelOf(const Popup* picker)
    {
        for (anvil::Node* child : picker->getChildren()) {
            // The picker has other pictures that stand still. A running action tells the wheel
            // apart, and null means that nothing is turning.
            auto* sprite = dynamic_cast<anvil::Sprite*>(child);
            if (sprite != nullptr && sprite->getNumberOfRunningActions() > 0) return sprite;
        }
        return nullptr;
    }

    /// Lets the wheel turn to the picture and presses stop.
    void stopWheelAt(int picture)
    {
        Popup* picker = topPopup();
        ASSERT_NE(picker, nullptr);
        // The tag makes sure that the popup on top is the picker and not the offer or a report.
        ASSERT_EQ(picker->getTag(), MainScene::kChoiceTag);
        anvil::Sprite* wheel = wheelOf(picker);
        ASSERT_NE(wheel, nullptr);
        // The wheel's tag is the number of the picture it shows. Going one frame at a time lets
        // stop be pressed while the wanted picture is up, and 60 frames, about two seconds, keep a
        // wheel that never shows it from hanging the test.
        for (int i = 0; i < 60 && wheel->getTag() != picture; ++i) frames(1);
        ASSERT_EQ(wheel->getTag(), picture);
        ASSERT_TRUE(pressAction());
    }
};

TEST_F(WarriorSummon, FromTheOfferToTheReportWithTheFirstAndLastPictures)
{
    struct Case {
        int picture;
        std::size_t entry;
    };
    // Picture n stands for entry n + 1 of the summon items, checked at both ends of the wheel.
    for (const Case& each : {Case{0, 1}, Case{5, 6}}) {
        SCOPED_TRACE(each.picture);
        ASSERT_NE(startWithoutCustomers(), nullptr);
        // The store carries the first pass's summon into the second, so counts are checked against
        // this value. With 1 already used, the offer reads 10 - 1 = 9.
        const int before = scene->getSummonsToday();
        ASSERT_TRUE(summonButton()->isVisible()) << "shown at set-up outside the first area";
        pressSummonButton();
        ASSERT_NE(topPopup(), nullptr);
        EXPECT_NE(topPopup()->getMessage().find("Remaining time: " + std::to_string(10 - before)), std::string::npos)
            << topPopup()->getMessage();
        EXPECT_EQ(topPopup()->getButtonText(), "Go");
        ASSERT_TRUE(pressAction());
        // Calls are recorded over the whole test, so the second pass finds two videos shown.
        EXPECT_EQ(calls("adColony", "show"), static_cast<std::size_t>(each.picture == 0 ? 1 : 2));
        services.adColony().fireWatchedVideo("video");
        frames(1);
        // The reward is recorded as soon as the video has ended, before the picker opens. The
        // day's count rises later, with Start.
        EXPECT_EQ(recordedReward(), "TouristVisit");
        EXPECT_FALSE(summonButton()->isVisible());

        tick();
        stopWheelAt(each.picture);
        UpgradeItem* warrior = db().summonItems[each.entry];
        ASSERT_NE(topPopup(), nullptr);
        EXPECT_NE(topPopup()->getMessage().find("\"" + warrior->getBuyerName() + "\""), std::string::npos)
            << topPopup()->getMessage();
        EXPECT_EQ(topPopup()->getButtonText(), "Start");
        // The flag is raised by hand so that the check after Start can show that Start clears it.
        scene->setAdOnScreen(true);
        ASSERT_TRUE(pressAction());

        EXPECT_FALSE(scene->isAdOnScreen());
        EXPECT_EQ(scene->getVisitWarrior(), warrior);
        EXPECT_FLOAT_EQ(scene->getVisitTimeLeft(), 60.0f);
        EXPECT_EQ(scene->getSummonsToday(), before + 1);
        EXPECT_EQ(store().getInt("tourist_show_today_2"), before + 1);
        EXPECT_EQ(store().getInt("tourist_show_day_2"), today());
        EXPECT_TRUE(wasLogged("_tnumShowToday " + std::to_string(before + 1)));
        ZibbetFever* banner = scene->getZibbetFever();
        EXPECT_TRUE(banner->isVisible());
        EXPECT_EQ(banner->getTitle()->getString(), "WARRIORS SUMMON!");

        const double coins = db().currentGold;
        for (int i = 0; i < 3; ++i) tapBand();
        EXPECT_EQ(scene->getVisitTaps(), 3);
        // The visit's own earnings must match the change in the balance, which holds only because
        // no customer buys in between.
        const double earned = db().currentGold - coins;
        EXPECT_EQ(scene->getVisitEarnings(), static_cast<std::int64_t>(earned));
        seconds(30.5f);
        // About 29.5 of the 60 seconds are left, and the clock drops the fraction.
        EXPECT_EQ(banner->getInfo()->getString(), "Time: 00:29");

        // Together with the 30.5 seconds before, this passes the full minute, so the visit ends
        // and its report opens.
        seconds(30.0f);
        EXPECT_FLOAT_EQ(scene->getVisitTimeLeft(), -1.0f);
        EXPECT_FALSE(banner->isVisible());
        EXPECT_TRUE(summonButton()->isVisible());
        ASSERT_NE(topPopup(), nullptr);
        EXPECT_EQ(topPopup()->getTitle(), "Report");
        const std::string report = topPopup()->getMessage();
        EXPECT_NE(report.find("invited 3 \"" + warrior->getBuyerName() + "\""), std::string::npos) << report;
        // The report has already taken its name and numbers from these values; afterwards they are
        // cleared, so that the next visit counts from zero.
        EXPECT_EQ(scene->getVisitWarrior(), nullptr);
        EXPECT_EQ(scene->getVisitTaps(), 0);
        EXPECT_EQ(scene->getVisitEarnings(), 0);
        ASSERT_TRUE(pressAction());
    }
}

TEST_F(WarriorSummon, TenSummonsTodayKeepTheButtonHiddenAfterSetUpAReturnAndAVisit)
{
    storeSummons(today(), 10);
    ASSERT_NE(startIn(kArea), nullptr);
    EXPECT_TRUE(wasLogged("num show today 10"));
    EXPECT_FALSE(summonButton()->isVisible()) << "after set-up";

    // The stored time is that of leaving for the background. Moving the clock on a minute before
    // appResume makes this a return after a minute away.
    store().setDouble("enter_bg_time_2", static_cast<double>(clock->nowMs()));
    clock->advanceMs(60 * 1000);
    scene->appResume();
    EXPECT_FALSE(summonButton()->isVisible()) << "after a return";

    // The tenth summon of the day: hidden when its visit ends.
    storeSummons(today(), 9);
    ASSERT_NE(startIn(kArea), nullptr);
    ASSERT_TRUE(summonButton()->isVisible());
    watchSummonVideo();
    tick();
    stopWheelAt(0);
    ASSERT_TRUE(pressAction());
    EXPECT_EQ(scene->getSummonsToday(), 10);
    // One second more than the visit lasts. Customers may buy meanwhile, since this test looks at
    // the button and not at the sales.
    seconds(61.0f);
    ASSERT_EQ(topPopup()->getTitle(), "Report");
    EXPECT_FALSE(summonButton()->isVisible()) << "after a visit";
}

TEST_F(WarriorSummon, ACountOfAnotherDayReadsZeroAndTheSameDayAYearOnKeepsIt)
{
    // Days count from zero, so on day 0 the day before would be -1; day 1 serves as the other day
    // then.
    storeSummons(today() == 0 ? 1 : today() - 1, 7);
    ASSERT_NE(startIn(kArea), nullptr);
    EXPECT_EQ(scene->getSummonsToday(), 0);
    EXPECT_EQ(scene->getSummonDay(), today());
    pressSummonButton();
    ASSERT_NE(topPopup(), nullptr);
    EXPECT_NE(topPopup()->getMessage().find("Remaining time: 10"), std::string::npos);

    storeSummons(today(), 7);
    // The product is 31,536,000,000 milliseconds, too large for a 32-bit int, so the first factor
    // is widened before multiplying.
    clock->advanceMs(std::int64_t{365} * 24 * 3600 * 1000); // 2024 is a leap year: the same day of the year
    ASSERT_EQ(today(), scene->getSummonDay());
    ASSERT_NE(startIn(kArea), nullptr);
    // No year is stored with the count, so the seven summons still stand.
    EXPECT_EQ(scene->getSummonsToday(), 7);
}

TEST_F(WarriorSummon, ClosingThePickerWastesTheRewardAndKeepsTheCount)
{
    ASSERT_NE(startIn(kArea), nullptr);
    watchSummonVideo();
    tick();
    Popup* picker = topPopup();
    ASSERT_NE(picker, nullptr);
    anvil::Button* close = closeButtonOf(picker);
    ASSERT_NE(close, nullptr);
    press(close);
    frames(2);
    EXPECT_TRUE(popups().empty());
    // Only Start uses up a summon, so watching the video and closing the picker costs none of the
    // ten.
    EXPECT_EQ(scene->getSummonsToday(), 0);
    EXPECT_FLOAT_EQ(scene->getVisitTimeLeft(), -1.0f);
    // The recorded reward is removed on closing as well, so the store holds no summon to be given
    // later.
    EXPECT_EQ(recordedReward(), "");
}

TEST_F(WarriorSummon, AVisitWithoutTapsReportsNothingEarned)
{
    // A customer's purchase would count as a sale of the visit, so the zeros in the report need a
    // scene without customers.
    ASSERT_NE(startWithoutCustomers(), nullptr);
    watchSummonVideo();
    tick();
    stopWheelAt(0);
    ASSERT_TRUE(pressAction());
    seconds(61.0f);
    ASSERT_EQ(topPopup()->getTitle(), "Report");
    EXPECT_NE(topPopup()->getMessage().find("invited 0 "), std::string::npos) << topPopup()->getMessage();
    EXPECT_NE(topPopup()->getMessage().find("collected 0 coins"), std::string::npos) << topPopup()->getMessage();
}

} // namespace
} // namespace scene_testing
