// The sales doubler: four hours from "04:00:00" after a video, back to the balloon at the end, resumed or
// offered at set-up, never longer than four hours when the clock goes back, and "FOREVER" when owned.
#include <gtest/gtest.h>

#include <vector>

#include "game/scene/Car.h"
#include "tests/game/scene/VideoFixture.h"

namespace scene_testing {
namespace {

// Plays a timed sales doubler on a manual clock and checks it through the multiplier, the badge,
// the balloon offer and the stored start. The key murrow_video_N holds the start for area N in
// milliseconds, and the time left is four hours minus the time since then. A test earns the
// doubler through the fake video or writes that key before startIn, because set-up reads it. After
// the clock moves, tick lets the scene catch up.
constexpr std::int64_t kHourMs = 3600 * 1000;

class SalesDoubler : public VideoSceneTest {
protected:
    /// Accepts the offer, watches the AdMob video to the end and lets the reward be applied.
    void watchDoublerVideo()
    {
        services.adMob().setAvailable(true);
        acceptDoublerOffer(1);
        services.adMob().fireWatchedVideo("rewarded");
        tick();
    }
    [[nodiscard]] anvil::Node* cartFriend() const
    {
        return scene->getCar()->getCharacter();
    }
};

TEST_F(SalesDoubler, RunsFourHoursFromTheBadgeAndGivesTheBalloonBackAtTheEnd)
{
    ASSERT_NE(startIn(1), nullptr);
    EXPECT_FALSE(badgeShown());
    const double before = db().currentGold;
    tapBand();
    // One tap's gain is measured, not written as a number, so the doubled tap below is compared
    // with this scene's own price.
    const double single = db().currentGold - before;

    watchDoublerVideo();
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badge(), "04:00:00");
    EXPECT_EQ(scene->getMurrowVideo(), nullptr) << "the offer goes with the reward";
    EXPECT_EQ(store().getDouble("murrow_video_1"), static_cast<double>(clock->nowMs()));
    ASSERT_NE(topPopup(), nullptr);
    EXPECT_EQ(topPopup()->getMessage(), "You sell 2x more weapons for 4 hours");
    ASSERT_TRUE(pressAction());

    const double doubledBefore = db().currentGold;
    tapBand();
    EXPECT_DOUBLE_EQ(db().currentGold - doubledBefore, 2 * single);

    clock->advanceMs(1000);
    tick();
    EXPECT_EQ(badge(), "03:59:59");
    ASSERT_NE(cartFriend(), nullptr);
    EXPECT_TRUE(cartFriend()->isVisible()) << "the friend and its bowl stand on the cart";

    // With the second already gone this makes 14,399 s of 14,400, the last one that still sells
    // double.
    clock->advanceMs(4 * kHourMs - 2000);
    tick();
    EXPECT_EQ(badge(), "00:00:01");
    EXPECT_EQ(scene->getSalesMultiplier(), 2);

    // Exactly 14,400 s have passed, and the end is not part of the run. The stored start goes back
    // to 0, so a later set-up has nothing to resume.
    clock->advanceMs(1000);
    tick();
    EXPECT_EQ(scene->getSalesMultiplier(), 1);
    EXPECT_FALSE(badgeShown());
    EXPECT_NE(scene->getMurrowVideo(), nullptr) << "the balloon offers it again";
    EXPECT_FALSE(cartFriend()->isVisible());
    EXPECT_EQ(store().getDouble("murrow_video_1"), 0.0);
    EXPECT_EQ(scene->getBoostStartTime(), 0);
}

TEST_F(SalesDoubler, SetUpResumesAYoungDoublerAndOffersTheBalloonOtherwise)
{
    struct Case {
        std::int64_t startAgoSeconds; // negative: a start in the future
        bool running;
        const char* badge;
    };
    // 14,399 s ago leaves one second and 14,400 leaves none. A start 3,600 s ahead would leave
    // five hours by plain subtraction, yet the badge is held at four.
    const std::vector<Case> cases = {
        {14399, true, "00:00:01"}, {14400, false, ""}, {60, true, "03:59:00"}, {-3600, true, "04:00:00"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.startAgoSeconds);
        store().setDouble("murrow_video_2", static_cast<double>(clock->nowMs() - each.startAgoSeconds * 1000));
        ASSERT_NE(startIn(2), nullptr);
        EXPECT_EQ(scene->getSalesMultiplier(), each.running ? 2 : 1);
        EXPECT_EQ(badgeShown(), each.running);
        if (each.running) {
            EXPECT_EQ(badge(), each.badge);
        }
        EXPECT_EQ(scene->getMurrowVideo() != nullptr, !each.running);
    }
}

TEST_F(SalesDoubler, AStartInTheFutureNeverRunsLongerThanFourHours)
{
    // The clock went back an hour after the doubler began.
    store().setDouble("murrow_video_1", static_cast<double>(clock->nowMs() + kHourMs));
    ASSERT_NE(startIn(1), nullptr);
    EXPECT_EQ(badge(), "04:00:00");
    EXPECT_EQ(store().getDouble("murrow_video_1"), static_cast<double>(clock->nowMs())) << "counts from now";

    // And again while it runs.
    clock->advanceMs(-2 * kHourMs);
    // The clock is now two hours before the stored start, which would leave six hours, so tick has
    // to move the start to the present again.
    tick();
    EXPECT_EQ(badge(), "04:00:00");
    // This is only two hours after the earlier start; the doubler ends here because the start was
    // moved back.
    clock->advanceMs(4 * kHourMs);
    tick();
    EXPECT_EQ(scene->getSalesMultiplier(), 1) << "over four hours after the moment it counts from";
    EXPECT_FALSE(badgeShown());
}

TEST_F(SalesDoubler, OwnedForGoodReadsForeverAndAVideoRewardKeepsIt)
{
    store().setBool("murrow_x2_1", true);
    // Alone, this minute-old start would read 03:59:00, so the test shows that ownership wins over
    // a timed run.
    store().setDouble("murrow_video_1", static_cast<double>(clock->nowMs() - 60 * 1000));
    ASSERT_NE(startIn(1), nullptr);
    EXPECT_TRUE(scene->isX2Forever());
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    EXPECT_EQ(badge(), "FOREVER");
    EXPECT_EQ(scene->getMurrowVideo(), nullptr) << "never offered";
    EXPECT_TRUE(cartFriend()->isVisible());

    // A doubler video watched in another area is applied here.
    store().setString(MainScene::kRewardKey, "MurrowVideo");
    scene->setAdOnScreen(true);
    clock->advanceMs(5 * kHourMs);
    tick();
    EXPECT_EQ(recordedReward(), "");
    EXPECT_EQ(badge(), "FOREVER");
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    EXPECT_EQ(scene->getMurrowVideo(), nullptr);
    EXPECT_FALSE(scene->isAdOnScreen());
    EXPECT_TRUE(cartFriend()->isVisible());
}

TEST_F(SalesDoubler, TheFirstAreaRevealShowsTheBalloonThatTheWelcomeHid)
{
    ASSERT_NE(start(), nullptr); // a new player
    ASSERT_NE(scene->getMurrowVideo(), nullptr);
    EXPECT_FALSE(scene->getMurrowVideo()->isVisible());
    // The balloon already exists but is hidden; this gold makes the next frame reveal it.
    db().collectedGold = 25.0;
    frames(1);
    EXPECT_TRUE(scene->getMurrowVideo()->isVisible());
}

} // namespace
} // namespace scene_testing
