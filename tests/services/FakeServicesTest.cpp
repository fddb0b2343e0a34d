// The scriptable kit: answers as set, records calls without side effects, fires every notice on demand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/FakeServices.h"
#include "tests/services/MainThreadQueue.h"
#include "tests/services/Recorder.h"

namespace kit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises a kit whose answers are set by the test and whose notices are fired by hand. The
// fixture ties one kit to a hand-drained queue and to a recorder that turns what it hears into
// text lines; a test calls or fires something, then compares those lines or the kit's own call
// log. The notices in the table reach the recorder inside the fire call, while an AdColony reward
// waits in the queue until a drain. The last tests use that gap to remove a listener, or the whole
// kit, between firing and draining.
class FakeServicesTest : public ::testing::Test {
protected:
    // Declaration order matters: the kit is built from the queue's poster, and the registrations
    // from the recorder and the kit. Destruction runs backwards, so the registrations go before
    // the recorder and the kit they connect.
    MainThreadQueue queue;
    FakeServices fake{queue.poster()};
    Recorder scene;
    // These tokens keep the recorder subscribed. Clearing the vector ends the subscriptions, which
    // is how a later test makes the scene disappear.
    std::vector<ListenerRegistration> registrations = scene.listenTo(fake);
};

// Each query is asked before and after the setters, so the change in the answer can only come from
// them.
TEST_F(FakeServicesTest, AnswersComeFromWhatTheTestSetAndCallsFireNothing)
{
    EXPECT_FALSE(fake.adMob().isAvailable("rewarded"));
    EXPECT_FALSE(fake.chartboost().isAvailable("MurrowVideo"));
    EXPECT_FALSE(fake.gameServices().isSignedIn());
    EXPECT_EQ(fake.adColony().status("video"), AdColonyZoneStatus::Off);

    fake.adMob().cache("rewarded"); // caching does not make a video available in the fake
    fake.adMob().show("rewarded");
    fake.gameServices().signIn();
    // cache, show and signIn were only recorded; had they acted like a real network, these answers
    // would have turned true.
    EXPECT_FALSE(fake.adMob().isAvailable("rewarded"));
    EXPECT_FALSE(fake.gameServices().isSignedIn());

    fake.adMob().setAvailable(true);
    fake.chartboost().setAvailable(true);
    fake.gameServices().setSignedIn(true);
    fake.adColony().setStatus(AdColonyZoneStatus::Active);
    EXPECT_TRUE(fake.adMob().isAvailable("rewarded"));
    EXPECT_TRUE(fake.chartboost().isAvailable("MurrowVideo"));
    EXPECT_TRUE(fake.gameServices().isSignedIn());
    EXPECT_EQ(fake.adColony().status("video"), AdColonyZoneStatus::Active);

    EXPECT_THAT(scene.events, IsEmpty());
    // An empty recorder alone would not rule out a notice that was posted but not yet delivered,
    // so the queue must be empty as well.
    EXPECT_EQ(queue.size(), 0u);
}

// Compares the whole log, so a missing, extra or swapped call fails. Queries are logged like
// commands, which is why isAvailable has its own line although its answer is thrown away.
TEST_F(FakeServicesTest, RecordsEveryCallWithItsArgumentsInOrder)
{
    fake.analytics().logScreen("Main Scene");
    fake.chartboost().cache("MurrowVideo");
    (void)fake.chartboost().isAvailable("MurrowVideo");
    fake.chartboost().show("MurrowVideo");
    fake.adColony().show("video");
    // 2147483647 is the largest signed 32-bit value; it has to reach the log without being cut or
    // changing sign.
    fake.gameServices().submitScore("All-time Coins Record", 2147483647);
    fake.gameServices().unlockAchievement("Weapon Millionaire");
    fake.gameServices().showLeaderboards();
    fake.gameServices().showAchievements();
    fake.gameServices().signOut();
    fake.reviewPrompt().rate();
    // The second field is empty on purpose. It leaves nothing between two separators in the log,
    // giving "#klonkwerk, , /sdcard/screenshot.png", so no argument is skipped.
    fake.share().share({"#klonkwerk", "", "/sdcard/screenshot.png", "https://store/klonkwerk"});

    EXPECT_THAT(fake.calls().lines(),
                ElementsAre("analytics.logScreen(Main Scene)", "chartboost.cache(MurrowVideo)",
                            "chartboost.isAvailable(MurrowVideo)", "chartboost.show(MurrowVideo)",
                            "adColony.show(video)", "gameServices.submitScore(All-time Coins Record, 2147483647)",
                            "gameServices.unlockAchievement(Weapon Millionaire)", "gameServices.showLeaderboards()",
                            "gameServices.showAchievements()", "gameServices.signOut()", "reviewPrompt.rate()",
                            "share.share(#klonkwerk, , /sdcard/screenshot.png, https://store/klonkwerk)"));
    // The request is also kept as a structure, so a test can compare its fields without taking the
    // log line apart.
    EXPECT_THAT(fake.share().getRequests(),
                ElementsAre(ShareRequest{"#klonkwerk", "", "/sdcard/screenshot.png", "https://store/klonkwerk"}));
    // The count matches on service and method together: the log holds three chartboost lines and
    // two show lines, but just one that is both.
    EXPECT_EQ(fake.calls().count("chartboost", "show"), 1u);
}

// One row of the notice table: what to fire and the exact line the recorder must then hold. The
// name also becomes part of the test's name, so it must be unique and made of letters and digits.
struct FiredNotice {
    const char* name;
    // Takes the kit as an argument because the table is built once, while each test runs against
    // the kit of its own fixture.
    std::function<void(FakeServices&)> fire;
    const char* heard;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FiredNotice. Without it a failing case would be printed as raw bytes.
void PrintTo(const FiredNotice& notice, std::ostream* out) { *out << notice.name; }

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from Test and
// the latter would bring in a second Test base.
class FakeNoticeTest : public FakeServicesTest, public ::testing::WithParamInterface<FiredNotice> {};

// ElementsAre with one element demands exactly one line, so a notice that is lost, doubled or sent
// to the wrong handler fails. Nothing drains the queue here, so a notice that travels through it,
// such as the AdColony reward, cannot be a row.
TEST_P(FakeNoticeTest, ReachesTheListenerWithItsArguments)
{
    GetParam().fire(fake);
    EXPECT_THAT(scene.take(), ElementsAre(GetParam().heard));
}

// Error values are heard as numbers: NoNetwork gives 1 and Internal gives 0. The ShouldDisplay row
// also checks the reply, which is yes because the recorder's answer has not been changed.
const FiredNotice kNotices[] = {
    {"AdMobReceived", [](FakeServices& f) { f.adMob().fireReceived("rewarded"); }, "adMob.received(rewarded)"},
    {"AdMobFailed", [](FakeServices& f) { f.adMob().fireFailedToReceive("rewarded"); },
     "adMob.failedToReceive(rewarded)"},
    {"AdMobWillPresent", [](FakeServices& f) { f.adMob().fireWillPresent("rewarded"); }, "adMob.willPresent(rewarded)"},
    {"AdMobDidDismiss", [](FakeServices& f) { f.adMob().fireDidDismiss("rewarded"); }, "adMob.didDismiss(rewarded)"},
    {"AdMobWillDismiss", [](FakeServices& f) { f.adMob().fireWillDismiss("rewarded"); }, "adMob.willDismiss(rewarded)"},
    {"AdMobWillLeave", [](FakeServices& f) { f.adMob().fireWillLeaveApplication("rewarded"); },
     "adMob.willLeave(rewarded)"},
    {"AdMobReward", [](FakeServices& f) { f.adMob().fireReward("rewarded", "coins", 5); },
     "adMob.reward(rewarded, coins, 5)"},
    {"ChartboostCached", [](FakeServices& f) { f.chartboost().fireCached("MurrowVideo"); },
     "chartboost.cached(MurrowVideo)"},
    {"ChartboostShouldDisplay", [](FakeServices& f) { EXPECT_TRUE(f.chartboost().askShouldDisplay("MurrowVideo")); },
     "chartboost.shouldDisplay(MurrowVideo)"},
    {"ChartboostDisplayed", [](FakeServices& f) { f.chartboost().fireDisplayed("MurrowVideo"); },
     "chartboost.displayed(MurrowVideo)"},
    {"ChartboostDismissed", [](FakeServices& f) { f.chartboost().fireDismissed("MurrowVideo"); },
     "chartboost.dismissed(MurrowVideo)"},
    {"ChartboostClosed", [](FakeServices& f) { f.chartboost().fireClosed("MurrowVideo"); },
     "chartboost.closed(MurrowVideo)"},
    {"ChartboostClicked", [](FakeServices& f) { f.chartboost().fireClicked("MurrowVideo"); },
     "chartboost.clicked(MurrowVideo)"},
    {"ChartboostReward", [](FakeServices& f) { f.chartboost().fireReward("MurrowVideo", 3); },
     "chartboost.reward(MurrowVideo, 3)"},
    {"ChartboostFailedToLoad",
     [](FakeServices& f) { f.chartboost().fireFailedToLoad("MurrowVideo", ChartboostError::NoNetwork); },
     "chartboost.failedToLoad(MurrowVideo, 1)"},
    {"ChartboostClickRecordFailed",
     [](FakeServices& f) { f.chartboost().fireClickRecordFailed("MurrowVideo", ChartboostError::Internal); },
     "chartboost.clickRecordFailed(MurrowVideo, 0)"},
    {"ChartboostConfirmation", [](FakeServices& f) { f.chartboost().fireConfirmation(); }, "chartboost.confirmation()"},
    {"ChartboostCompletion", [](FakeServices& f) { f.chartboost().fireCompletion(); }, "chartboost.completion()"},
    {"AdColonyAvailability", [](FakeServices& f) { f.adColony().fireAvailabilityChange(true, "video"); },
     "adColony.availability(true, video)"},
    {"AdColonyStarted", [](FakeServices& f) { f.adColony().fireStarted("video"); }, "adColony.started(video)"},
    {"AdColonyFinished", [](FakeServices& f) { f.adColony().fireFinished("video"); }, "adColony.finished(video)"},
    {"GamesConnection", [](FakeServices& f) { f.gameServices().fireConnectionStatus(1000); }, "games.connection(1000)"},
    {"GamesScore", [](FakeServices& f) { f.gameServices().fireScoreSubmitted("Weapon per Minute Record", 12); },
     "games.scoreSubmitted(Weapon per Minute Record, 12)"},
    {"GamesAchievement", [](FakeServices& f) { f.gameServices().fireAchievementUnlocked("Blacksmith Rookie", false); },
     "games.achievementUnlocked(Blacksmith Rookie, false)"},
    {"GamesIncrementalUnlocked",
     [](FakeServices& f) { f.gameServices().fireIncrementalUnlocked("Blacksmith Rookie", true); },
     "games.incrementalUnlocked(Blacksmith Rookie, true)"},
    {"GamesIncrementalStep", [](FakeServices& f) { f.gameServices().fireIncrementalStep("Blacksmith Rookie", 4); },
     "games.incrementalStep(Blacksmith Rookie, 4)"},
    {"ReviewAlertShown", [](FakeServices& f) { f.reviewPrompt().fireAlertShown(); }, "review.alertShown()"},
    {"ReviewDeclined", [](FakeServices& f) { f.reviewPrompt().fireDeclined(); }, "review.declined()"},
    {"ReviewRated", [](FakeServices& f) { f.reviewPrompt().fireRated(); }, "review.rated()"},
    {"ReviewRemindLater", [](FakeServices& f) { f.reviewPrompt().fireRemindLater(); }, "review.remindLater()"},
};

// The row's name replaces the default index, so a failure reads as
// FakeNoticeTest.ReachesTheListenerWithItsArguments/AdMobReceived.
INSTANTIATE_TEST_SUITE_P(EveryNotice, FakeNoticeTest, ::testing::ValuesIn(kNotices),
                         [](const ::testing::TestParamInfo<FiredNotice>& test) { return std::string(test.param.name); });

// One call plays through a whole viewing. take() also empties the recorder, so each network's list
// starts from nothing.
TEST_F(FakeServicesTest, WatchedVideoFiresTheNetworksNoticesInOrder)
{
    fake.adMob().fireWatchedVideo("rewarded");
    EXPECT_THAT(scene.take(), ElementsAre("adMob.willPresent(rewarded)", "adMob.reward(rewarded, reward, 1)",
                                          "adMob.willDismiss(rewarded)", "adMob.didDismiss(rewarded)"));

    fake.chartboost().fireWatchedVideo("MurrowVideo");
    EXPECT_THAT(scene.take(), ElementsAre("chartboost.displayed(MurrowVideo)", "chartboost.reward(MurrowVideo, 1)",
                                          "chartboost.dismissed(MurrowVideo)", "chartboost.closed(MurrowVideo)"));

    // AdColony's reward travels through the main-thread queue, so it lands after the finished notice.
    fake.adColony().fireWatchedVideo("video");
    EXPECT_THAT(scene.take(), ElementsAre("adColony.started(video)", "adColony.finished(video)"));
    queue.drain();
    EXPECT_THAT(scene.take(), ElementsAre("adColony.reward(true, video, 1)"));
}

TEST_F(FakeServicesTest, AdColonyRewardFromAnotherThreadArrivesOnTheMainThreadWhenTheQueueDrains)
{
    const std::thread::id mainThread = std::this_thread::get_id();

    std::thread network([this] { fake.adColony().fireReward(true, "video", 1); });
    // Joining first makes sure the reward has been posted and that the checks below do not race
    // with the other thread.
    network.join();

    EXPECT_THAT(scene.events, IsEmpty());
    // drain() returns how many tasks it ran: the single reward, which had not reached the listener
    // before this point.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_THAT(scene.take(), ElementsAre("adColony.reward(true, video, 1)"));
    // The recorder notes the thread each reward arrives on; it must be the draining thread, not
    // the one that fired.
    EXPECT_THAT(scene.rewardThreads, ElementsAre(mainThread));
}

TEST_F(FakeServicesTest, QueuedAdColonyRewardSkipsAListenerRemovedBeforeTheQueueDrains)
{
    // The second listener shows that the queued reward is still delivered. With the scene alone,
    // an empty recorder could also mean that the reward was lost altogether.
    Recorder survivor{"survivor"};
    const auto kept = fake.adColony().addListener(survivor);

    std::thread network([this] { fake.adColony().fireReward(false, "video", 0); });
    network.join();
    registrations.clear(); // the scene goes before the next frame

    queue.drain();
    EXPECT_THAT(scene.events, IsEmpty());
    EXPECT_THAT(survivor.take(), ElementsAre("survivor:adColony.reward(false, video, 0)"));
}

TEST_F(FakeServicesTest, QueuedAdColonyRewardIsDroppedWhenTheKitIsGoneBeforeTheQueueDrains)
{
    // A separate kit on the heap, so that it can be destroyed while its reward waits in the
    // fixture's queue, which lives on.
    auto doomed = std::make_unique<FakeServices>(queue.poster());
    const auto registration = doomed->adColony().addListener(scene);

    std::thread network([&doomed] { doomed->adColony().fireReward(true, "video", 1); });
    network.join();
    doomed.reset();

    // The task still runs and is counted, but finds its kit gone and reaches nobody, although the
    // recorder itself is alive.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_THAT(scene.events, IsEmpty());
}

} // namespace
} // namespace kit::testing
