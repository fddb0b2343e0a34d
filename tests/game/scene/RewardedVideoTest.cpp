// Rewarded video: the network chosen for each draw, one reward per accepted offer, the Chartboost fallback,
// the networks' log lines and re-caching, and notices that come from another thread or after the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Random.h"
#include "tests/game/scene/VideoFixture.h"

namespace scene_testing {
namespace {

using Network = MainScene::VideoNetwork;

class RewardedVideo : public VideoSceneTest {};

TEST_F(RewardedVideo, EachDrawTriesItsNetworksInOrderAndAdColonyLast)
{
    struct Case {
        int draw;
        bool adMob;
        bool chartboost;
        const char* shown; // the service whose show is called
    };
    // All four mixes of availability are listed for both draws. Draw 1 prefers AdMob and draw 2
    // Chartboost; the other one is next, as in {1, false, true}, which ends at Chartboost, and
    // AdColony is left when both are unavailable.
    const std::vector<Case> cases = {
        {1, true, true, "adMob"},       {1, false, true, "chartboost"}, {1, true, false, "adMob"},
        {1, false, false, "adColony"},  {2, true, true, "chartboost"},  {2, true, false, "adMob"},
        {2, false, true, "chartboost"}, {2, false, false, "adColony"},
    };
    ASSERT_NE(startIn(1), nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << each.draw << " adMob " << each.adMob << " chartboost "
                                        << each.chartboost);
        services.adMob().setAvailable(each.adMob);
        services.chartboost().setAvailable(each.chartboost);
        // The record is emptied after the availability is set and before the offer is accepted, so
        // the counts below belong to this case alone.
        services.calls().clear();
        acceptDoublerOffer(each.draw);
        // The sum over the three services proves that exactly one video was shown; the next check
        // tells whose it was.
        EXPECT_EQ(calls("adMob", "show") + calls("chartboost", "show") + calls("adColony", "show"), 1u);
        EXPECT_EQ(calls(each.shown, "show"), 1u);
        const auto lines = services.calls().lines();
        const auto asked = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.find(".isAvailable(") != std::string::npos; });
        ASSERT_NE(asked, lines.end());
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. It looks at the first availability question and leaves the later ones
        // free.
        EXPECT_EQ(asked->rfind(each.draw == 1 ? "adMob." : "chartboost.", 0), 0u) << "the draw's network is asked first";
        EXPECT_EQ(calls("adColony", "status"), 0u) << "AdColony is shown without a test";
        EXPECT_EQ(scene->getPendingReward(), "MurrowVideo");
        EXPECT_TRUE(scene->isVideoRequested());
    }
}

TEST_F(RewardedVideo, TwoNoticesOfOneVideoRecordOneRewardInEitherOrder)
{
    ASSERT_NE(startIn(1), nullptr);
    // Both rounds run in one scene, with the finished notice first and then the reward first, so
    // the second round also shows that the first left nothing behind.
    for (const bool rewardFirst : {false, true}) {
        SCOPED_TRACE(rewardFirst ? "reward first" : "finished first");
        acceptDoublerOffer(); // nothing available: AdColony
        services.adColony().fireStarted("video");
        EXPECT_TRUE(scene->isAdOnScreen());
        if (rewardFirst) {
            services.adColony().fireReward(true, "video");
            frames(1); // the queued reward reaches the scene
            services.adColony().fireFinished("video");
        } else {
            services.adColony().fireReward(true, "video"); // queued behind the finished notice
            services.adColony().fireFinished("video");
            frames(1);
        }
        EXPECT_EQ(recordedReward(), "MurrowVideo");
        EXPECT_FALSE(scene->isVideoRequested());
        // The log is counted over both rounds. Each round refuses one notice, the one that comes
        // second, so the total is 1 after the first round and 2 after the second.
        EXPECT_EQ(logs.countContaining({"a reward notice without a requested video"}), rewardFirst ? 2 : 1);

        tick();
        EXPECT_EQ(recordedReward(), "") << "applied and deleted";
        ASSERT_NE(topPopup(), nullptr);
        EXPECT_EQ(topPopup()->getTitle(), "Congratulation!");
        ASSERT_TRUE(pressAction());
        EXPECT_FALSE(scene->isAdOnScreen()) << "the notice's button clears it";
        // A second tick would pay again if the stored text had survived the first one; the empty
        // popup list shows that it did not.
        tick();
        EXPECT_TRUE(popups().empty()) << "the reward is applied once";

        // The doubler ran: let it end so the balloon offers it again for the second round.
        clock->advanceMs(kVideoDoublerSeconds * 1000);
        tick();
        ASSERT_NE(scene->getMurrowVideo(), nullptr);
    }
}

TEST_F(RewardedVideo, ARewardNoticeWithoutAnAcceptedOfferRecordsNothing)
{
    ASSERT_NE(startIn(1), nullptr);
    // Every network sends a reward notice here, so no path may pay without an accepted offer. The
    // tick gives a wrongly recorded reward the chance to show itself in the multiplier.
    services.adMob().fireReward("rewarded");
    services.chartboost().fireReward("MurrowVideo");
    services.adColony().fireFinished("video");
    services.adColony().fireReward(true, "video");
    tick();
    EXPECT_EQ(recordedReward(), "");
    EXPECT_EQ(scene->getSalesMultiplier(), 1);
    EXPECT_NE(scene->getMurrowVideo(), nullptr) << "the offer still stands";
}

TEST_F(RewardedVideo, AnUnsuccessfulAdColonyRewardRecordsNothing)
{
    ASSERT_NE(startIn(1), nullptr);
    acceptDoublerOffer();
    services.adColony().fireReward(false, "video");
    // The notice is queued, so without this frame the empty record would prove nothing.
    frames(1);
    EXPECT_EQ(recordedReward(), "");
    EXPECT_TRUE(scene->isVideoRequested()) << "the requested video may still pay";
}

TEST_F(RewardedVideo, FailedChartboostLoadFallsBackToAdColonyOnlyForAShowAskedOfChartboost)
{
    ASSERT_NE(startIn(1), nullptr);
    services.chartboost().fireFailedToLoad("MurrowVideo");
    EXPECT_EQ(calls("adColony", "show"), 0u) << "no offer accepted";

    // The calls are not cleared in this test, so the count of 0 is checked against everything
    // since the start: before an offer, during an AdMob video and after its reward.
    services.adMob().setAvailable(true);
    acceptDoublerOffer(1); // AdMob plays
    services.chartboost().fireFailedToLoad("MurrowVideo");
    EXPECT_EQ(calls("adColony", "show"), 0u) << "the video went to AdMob";
    services.adMob().fireWatchedVideo("rewarded");
    tick();
    // The tick applied the reward and opened its popup; this press answers it, so the last failure
    // arrives with no request open.
    ASSERT_TRUE(pressAction());

    // A later re-cache that fails gives no video once the reward is in.
    services.chartboost().fireFailedToLoad("MurrowVideo");
    EXPECT_EQ(calls("adColony", "show"), 0u);
}

TEST_F(RewardedVideo, FailedChartboostShowPlaysAdColonyOnceAndPaysOnce)
{
    ASSERT_NE(startIn(2), nullptr);
    services.chartboost().setAvailable(true);
    // The scripted draw of 2 makes Chartboost the first network asked, and it is available, so the
    // request goes there.
    anvil::random().scriptInts({2});
    pressSummonButton();
    ASSERT_TRUE(pressAction());
    ASSERT_EQ(scene->getVideoNetwork(), Network::Chartboost);

    // The failure message is looked for on standard output, which has to be captured before the
    // notice is fired.
    testing::internal::CaptureStdout();
    services.chartboost().fireFailedToLoad("MurrowVideo");
    // The first failure has already moved the request to AdColony, so this second one no longer
    // concerns a Chartboost show and starts no further video.
    services.chartboost().fireFailedToLoad("MurrowVideo");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Chartboost failed to load video"), std::string::npos);
    EXPECT_EQ(calls("adColony", "show"), 1u) << "one fallback per request";
    EXPECT_EQ(scene->getVideoNetwork(), Network::AdColony);

    services.adColony().fireWatchedVideo("video");
    frames(1);
    // The reward follows the offer that was accepted, here the summon button, although the
    // Chartboost notices carry the name MurrowVideo.
    EXPECT_EQ(recordedReward(), "TouristVisit");
    EXPECT_FALSE(summonButton()->isVisible()) << "a recorded summon hides the button";
    services.chartboost().fireFailedToLoad("MurrowVideo");
    EXPECT_EQ(calls("adColony", "show"), 1u);
}

TEST_F(RewardedVideo, ADisplayedChartboostVideoIsNotReplacedByAFallback)
{
    ASSERT_NE(startIn(1), nullptr);
    services.chartboost().setAvailable(true);
    acceptDoublerOffer(2);
    services.chartboost().fireDisplayed("MurrowVideo");
    // The same notice that starts a fallback in the test above is ignored here, because the video
    // has already been displayed and can still pay.
    services.chartboost().fireFailedToLoad("MurrowVideo");
    EXPECT_EQ(calls("adColony", "show"), 0u);
    services.chartboost().fireReward("MurrowVideo");
    EXPECT_TRUE(wasLogged("success reward video"));
    // The record is there without a frame in between: unlike AdColony's, this reward notice is not
    // queued.
    EXPECT_EQ(recordedReward(), "MurrowVideo");
}

TEST_F(RewardedVideo, NetworksNoticesWriteTheirLinesAndCacheAgain)
{
    ASSERT_NE(startIn(1), nullptr);
    // Clearing the calls keeps any caching done during the start out of the counts below.
    services.calls().clear();
    auto& adMob = services.adMob();
    adMob.fireReceived("rewarded");
    adMob.fireFailedToReceive("rewarded");
    adMob.fireWillPresent("rewarded");
    adMob.fireDidDismiss("rewarded");
    adMob.fireWillLeaveApplication("rewarded");
    // Another placement's dismissal comes first, so the count of 0 is checked before the matching
    // one raises it to 1.
    adMob.fireWillDismiss("other");
    EXPECT_EQ(calls("adMob", "cache"), 0u) << "only the rewarded placement is cached again";
    adMob.fireWillDismiss("rewarded");
    EXPECT_EQ(calls("adMob", "cache"), 1u);
    for (const char* line : {"adViewDidReceiveAd rewarded", "adViewDidFailToReceiveAdWithError rewarded",
                             "adViewWillPresentScreen rewarded", "adViewDidDismissScreen rewarded",
                             "adViewWillDismissScreen rewarded", "adViewWillLeaveApplication rewarded"}) {
        EXPECT_TRUE(wasLogged(line)) << line;
    }
    EXPECT_TRUE(scene->isAdOnScreen()) << "AdMob's screen about to show";

    testing::internal::CaptureStdout();
    services.chartboost().fireDismissed("Other");
    EXPECT_EQ(calls("chartboost", "cache"), 0u);
    services.chartboost().fireDismissed("MurrowVideo");
    // No video was requested, yet the finished notice still writes its success line; the text is
    // expected in the captured output.
    services.adColony().fireFinished("video");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(calls("chartboost", "cache"), 1u);
    EXPECT_NE(out.find("Cache new chartboost MurrowVideo "), std::string::npos);
    EXPECT_NE(out.find("========================success reward video\n===================="), std::string::npos);

    services.adColony().fireAvailabilityChange(true, "video");
    EXPECT_EQ(calls("adColony", "status"), 1u);
}

TEST_F(RewardedVideo, AdColonyRewardFromAnotherThreadArrivesOnTheMainThreadAtTheNextFrame)
{
    ASSERT_NE(startIn(1), nullptr);
    acceptDoublerOffer();
    std::thread network([this] { services.adColony().fireReward(true, "video"); });
    // Joining first makes sure the notice has been sent. The empty record below is then due to the
    // queue and not to a thread that was slow to start.
    network.join();
    EXPECT_EQ(recordedReward(), "") << "nothing before the main thread drains its queue";
    frames(1);
    EXPECT_EQ(recordedReward(), "MurrowVideo");
}

TEST_F(RewardedVideo, NoticesQueuedForAReplacedSceneReachNothing)
{
    // A scene can be replaced in two ways, by moving to another area or by a rebuild after a
    // language choice, and a queued notice must be lost in both.
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "area switch");
        ASSERT_NE(startIn(1), nullptr);
        acceptDoublerOffer();
        std::thread network([this] { services.adColony().fireReward(true, "video"); });
        network.join();
        if (rebuild) {
            scene->chooseIndonesian();
        } else {
            scene->switchCity(2);
        }
        // The queued reward has not been delivered yet, so the old scene now has two notices
        // outstanding: one waiting for a frame and this direct one.
        services.adColony().fireFinished("video"); // straight after, on the main thread
        seconds(3);                                 // the flip ends and the old scene is destroyed
        EXPECT_EQ(recordedReward(), "") << "the requested video belonged to the scene that went";
        EXPECT_EQ(services.adColony().getListenerCount(), 1u) << "only the new scene listens";
        // The store outlives the scene, so the key is removed before the second round starts.
        store().remove("reward_video_ad");
    }
}

TEST_F(RewardedVideo, ARecordedRewardIsAppliedInTheAreaCurrentWhenItIsRead)
{
    // The text is stored before the scene exists, as if left by an earlier run, so it belongs to
    // no area until a tick reads it.
    store().setString(MainScene::kRewardKey, "MurrowVideo");
    ASSERT_NE(startIn(3), nullptr);
    tick();
    EXPECT_EQ(recordedReward(), "");
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    // The key ends in the number of the area. Only area 3, the current one, gets a time; area 1
    // reads as 0.
    EXPECT_GT(store().getDouble("murrow_video_3"), 0.0);
    EXPECT_EQ(store().getDouble("murrow_video_1"), 0.0);
}

TEST_F(RewardedVideo, AnyOtherRecordedTextIsDeletedAndOnlyRefreshesTheScreen)
{
    // A text that names no known reward must still be deleted, or it would be read again on every
    // later tick.
    store().setString(MainScene::kRewardKey, "SomethingElse");
    ASSERT_NE(startIn(1), nullptr);
    tick();
    EXPECT_EQ(recordedReward(), "");
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(scene->getSalesMultiplier(), 1);
}

} // namespace
} // namespace scene_testing
