// The desktop kit: recorded calls, videos that play for simulated time, a local player, logged share and rate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "services/LocalServices.h"
#include "tests/services/MainThreadQueue.h"
#include "tests/services/Recorder.h"

namespace kit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the desktop kit through simulated frames and checks what it answers, logs and reports.
// Calls change the kit's state or start a video, the frame helper moves time on and drains the
// queue, and the resulting notices end up as lines in the recorder. A log sink gathers the kit's
// messages for the tests that check them. Notices need a later frame even if no time passes in it,
// and a video's closing notices need two simulated seconds.
class LocalServicesTest : public ::testing::Test {
protected:
    LocalServicesTest()
    {
        // The log is shared by the whole process, so it is kept off the console for this test
        // only; the destructor switches it back on.
        anvil::setLogToStdout(false);
        // The sink captures this and is called with string views, so each line is copied into a
        // string of its own.
        sink = anvil::addLogSink([this](anvil::LogPriority, std::string_view, std::string_view line) {
            logged.emplace_back(line);
        });
    }
    ~LocalServicesTest() override
    {
        // Must happen here, before the members are destroyed; a line logged later would be written
        // into a vector that is gone.
        anvil::removeLogSink(sink);
        anvil::setLogToStdout(true);
    }

    /// One frame of the host: the kit moves on, then the engine drains its main-thread queue.
    void frame(float dt)
    {
        // The kit moves first so that what it posts in this step is delivered by the drain in the
        // same frame. The other way round, those notices would come one frame late.
        local.advance(dt);
        queue.drain();
    }

    // The members are ready before the constructor's body runs, so the list of lines exists when
    // the sink is installed. The registrations come after the kit and the recorder because they
    // are made from both.
    MainThreadQueue queue;
    LocalServices local{queue.poster()};
    Recorder scene;
    std::vector<ListenerRegistration> registrations = scene.listenTo(local);
    std::vector<std::string> logged;
    // The handle returned by addLogSink, needed to take out this very sink again.
    int sink = 0;
};

TEST_F(LocalServicesTest, RecordsTheGamesCallsInTheOrderTheyWereMade)
{
    local.analytics().start();
    local.adColony().start();
    local.chartboost().start();
    local.share().start();
    local.reviewPrompt().start();
    local.gameServices().start();
    local.adMob().start();
    local.adMob().cache("rewarded");
    local.chartboost().cache("MurrowVideo");
    local.analytics().logScreen("Main Scene");
    (void)local.gameServices().isSignedIn();

    const std::vector<std::string> expected{
        "analytics.start()",    "adColony.start()",          "chartboost.start()",
        "share.start()",        "reviewPrompt.start()",      "gameServices.start()",
        "adMob.start()",        "adMob.cache(rewarded)",     "chartboost.cache(MurrowVideo)",
        "analytics.logScreen(Main Scene)", "gameServices.isSignedIn()"};
    EXPECT_EQ(local.calls().lines(), expected);

    std::string printed;
    for (const std::string& line : expected) printed += line + "\n";
    // The text form is the same log with a line break after each entry, including the last.
    EXPECT_EQ(local.calls().toString(), printed);
    EXPECT_THAT(logged, Contains("kit: analytics screen \"Main Scene\""));
}

TEST_F(LocalServicesTest, NoticesNeverArriveInsideTheCallThatCausesThem)
{
    local.adColony().start();
    local.adMob().cache("rewarded");
    local.chartboost().cache("MurrowVideo");
    local.gameServices().signIn();
    // Four calls that each cause a notice have been made and nothing has been heard, so a caller
    // is never re-entered from its own call.
    EXPECT_THAT(scene.events, IsEmpty());

    // No time needs to pass: the notices wait for the next step, not for a delay, and arrive in
    // the order of the calls.
    frame(0.0f);
    EXPECT_THAT(scene.take(), ElementsAre("adColony.availability(true, video)", "adMob.received(rewarded)",
                                          "chartboost.cached(MurrowVideo)", "games.connection(1000)"));
}

TEST_F(LocalServicesTest, VideoIsAvailableAfterCacheAndUsedUpByShow)
{
    EXPECT_FALSE(local.adMob().isAvailable("rewarded"));
    EXPECT_FALSE(local.chartboost().isAvailable("MurrowVideo"));

    local.adMob().cache("rewarded");
    local.chartboost().cache("MurrowVideo");
    // Available as soon as cache returns; only the notice about it waits for a frame.
    EXPECT_TRUE(local.adMob().isAvailable("rewarded"));
    EXPECT_TRUE(local.chartboost().isAvailable("MurrowVideo"));

    local.adMob().show("rewarded");
    EXPECT_FALSE(local.adMob().isAvailable("rewarded"));
    // Long enough for the two-second AdMob video to finish. While it plays, Chartboost would be
    // refused.
    frame(5.0f);
    local.chartboost().show("MurrowVideo");
    frame(0.0f); // Chartboost asks whether to display on the next frame, and then takes the video
    EXPECT_FALSE(local.chartboost().isAvailable("MurrowVideo"));
}

TEST_F(LocalServicesTest, UnknownPlacementsNeverFill)
{
    local.adMob().cache("banner");
    local.chartboost().cache("Startup");
    EXPECT_FALSE(local.adMob().isAvailable("banner"));
    EXPECT_FALSE(local.chartboost().isAvailable("Startup"));
    // An unknown zone is Invalid even before start, whereas the known zone is Off until then.
    EXPECT_EQ(local.adColony().status("other"), AdColonyZoneStatus::Invalid);

    frame(0.0f);
    EXPECT_THAT(scene.take(), ElementsAre("adMob.failedToReceive(banner)", "chartboost.failedToLoad(Startup, 2)"));
}

// One network's run in the parameterised video test: how to get its video going, and the notices
// expected at the end. The network's name also serves as the test's suffix.
struct VideoCase {
    const char* network;
    std::function<void(LocalServices&)> prepareAndShow;
    std::vector<std::string> notices; // all arrive at the end of the video, in this order
};

void PrintTo(const VideoCase& video, std::ostream* out) { *out << video.network; }

class LocalVideoTest : public LocalServicesTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(LocalVideoTest, DeliversTheNetworksNoticesInOrderOnlyAfterThePlayTime)
{
    GetParam().prepareAndShow(local);
    // Delivers the notices caused by the preparation and gives Chartboost its question, without
    // using up any play time.
    frame(0.0f);
    (void)scene.take(); // loading notices and Chartboost's question

    frame(1.0f);
    // 1.0 and 0.99 make 1.99 s, just short of the two seconds a video lasts; the step of 0.01
    // further down completes it.
    frame(0.99f);
    EXPECT_THAT(scene.events, IsEmpty()) << "still playing";
    EXPECT_TRUE(local.timeline().isPlaying());

    frame(0.01f);
    EXPECT_EQ(scene.take(), GetParam().notices);
    EXPECT_FALSE(local.timeline().isPlaying());

    // Far beyond the end, to catch notices that would be delivered again on later frames.
    frame(10.0f);
    EXPECT_THAT(scene.events, IsEmpty()) << "each notice once";
}

// The ways to a video differ: AdMob and Chartboost must cache one first, AdColony only has to be
// started. AdColony's reward arrives before its finished notice here.
INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, LocalVideoTest,
    ::testing::Values(
        VideoCase{"AdMob",
                  [](LocalServices& s) {
                      s.adMob().cache("rewarded");
                      s.adMob().show("rewarded");
                  },
                  {"adMob.willPresent(rewarded)", "adMob.reward(rewarded, reward, 1)", "adMob.willDismiss(rewarded)",
                   "adMob.didDismiss(rewarded)"}},
        VideoCase{"Chartboost",
                  [](LocalServices& s) {
                      s.chartboost().cache("MurrowVideo");
                      s.chartboost().show("MurrowVideo");
                  },
                  {"chartboost.displayed(MurrowVideo)", "chartboost.reward(MurrowVideo, 1)",
                   "chartboost.dismissed(MurrowVideo)", "chartboost.closed(MurrowVideo)"}},
        VideoCase{"AdColony",
                  [](LocalServices& s) {
                      s.adColony().start();
                      s.adColony().show("video");
                  },
                  {"adColony.started(video)", "adColony.reward(true, video, 1)", "adColony.finished(video)"}}),
    [](const ::testing::TestParamInfo<VideoCase>& test) { return std::string(test.param.network); });

TEST_F(LocalServicesTest, AdColonyClosingNoticesTravelThroughTheMainThreadQueue)
{
    local.adColony().start();
    local.adColony().show("video");
    // Advances without draining, so the queue holds nothing but the closing notices when they are
    // counted below.
    local.advance(0.0f);
    (void)scene.take();

    // The full play time in one step. The started notice comes straight from the advance, while
    // the reward and the finished notice are posted.
    local.advance(2.0f);
    EXPECT_THAT(scene.take(), ElementsAre("adColony.started(video)"));
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_THAT(scene.take(), ElementsAre("adColony.reward(true, video, 1)", "adColony.finished(video)"));
}

TEST_F(LocalServicesTest, AdColonyPlaysOnlyOnceStartedAndNeverRunsDry)
{
    EXPECT_EQ(local.adColony().status("video"), AdColonyZoneStatus::Off);
    // Shown before start, so it must have no effect. The three seconds that follow would have been
    // enough for a whole video.
    local.adColony().show("video");
    frame(3.0f);
    EXPECT_THAT(scene.take(), IsEmpty());

    local.adColony().start();
    EXPECT_EQ(local.adColony().status("video"), AdColonyZoneStatus::Active);
    for (int video = 0; video < 2; ++video) {
        // Shown twice with no cache call between, each time followed by the full two seconds. Both
        // rounds must bring a reward.
        local.adColony().show("video");
        frame(2.0f);
    }
    // Counts only the rewards, since the recorder also holds the availability, started and
    // finished notices.
    EXPECT_EQ(std::ranges::count(scene.events, std::string("adColony.reward(true, video, 1)")), 2);
}

TEST_F(LocalServicesTest, OneVideoAtATime)
{
    local.adMob().cache("rewarded");
    local.chartboost().cache("MurrowVideo");
    local.adMob().show("rewarded");
    // AdMob's video was started just before, so this request is turned down and logged, and the
    // cached Chartboost video is not used up.
    local.chartboost().show("MurrowVideo");
    frame(0.0f);
    frame(2.0f);

    EXPECT_THAT(scene.events, Contains("adMob.didDismiss(rewarded)"));
    EXPECT_THAT(scene.events, ::testing::Not(Contains("chartboost.displayed(MurrowVideo)")));
    EXPECT_TRUE(local.chartboost().isAvailable("MurrowVideo")) << "the refused video stays ready";
    EXPECT_THAT(logged, Contains(HasSubstr("a video is playing")));
}

TEST_F(LocalServicesTest, ChartboostDeclinedByAListenerIsNotShownAndStaysReady)
{
    // The recorder will answer no when Chartboost asks on the next frame.
    scene.displayAnswer = false;
    local.chartboost().cache("MurrowVideo");
    local.chartboost().show("MurrowVideo");
    frame(0.0f);
    // Longer than a video, so one started despite the refusal would have shown itself by its
    // closing notices.
    frame(3.0f);

    EXPECT_THAT(scene.take(), ElementsAre("chartboost.cached(MurrowVideo)", "chartboost.shouldDisplay(MurrowVideo)"));
    EXPECT_TRUE(local.chartboost().isAvailable("MurrowVideo"));
}

TEST_F(LocalServicesTest, SceneGoneDuringTheVideoHearsNothing)
{
    local.adMob().cache("rewarded");
    local.adMob().show("rewarded");
    frame(1.0f);
    (void)scene.take();
    // Half way through the video the scene unsubscribes; the next second ends the video with
    // nobody listening.
    registrations.clear();

    frame(1.0f);
    EXPECT_THAT(scene.events, IsEmpty());
}

/// The game's habit: it caches the next video while the last one is being dismissed, and may go right after.
class Recacher : public AdMobListener {
public:
    // Registers itself on construction, so it hears only what is delivered from then on.
    explicit Recacher(LocalServices& kit) : kit_(kit), registration_(kit.adMob().addListener(*this)) {}
    std::vector<std::string> heard;
    void onAdMobWillDismiss(const std::string& placement) override
    {
        heard.push_back("willDismiss");
        // Calls back into the service while that service is still delivering the video's closing
        // notices.
        kit_.adMob().cache(placement);
        // Drops its own registration inside its own handler, so the didDismiss that follows in the
        // same run must pass it by.
        registration_.reset(); // the scene is being replaced
    }
    void onAdMobDidDismiss(const std::string&) override { heard.push_back("didDismiss"); }
    void onAdMobReceived(const std::string&) override { heard.push_back("received"); }

private:
    LocalServices& kit_;
    ListenerRegistration registration_;
};

TEST_F(LocalServicesTest, CacheFromInsideANoticeFillsAtOnceAndListenerGoneThenHearsNoMore)
{
    local.adMob().cache("rewarded");
    // The first received notice goes out before the game listens. It therefore is missing from the
    // game's list but opens the scene's, which is not emptied until after the video.
    frame(0.0f);
    Recacher game(local);
    local.adMob().show("rewarded");
    frame(2.0f);

    EXPECT_THAT(game.heard, ElementsAre("willDismiss"));
    // The cache made inside willDismiss has already filled, although its received notice comes
    // only with the next frame.
    EXPECT_TRUE(local.adMob().isAvailable("rewarded"));
    EXPECT_THAT(scene.take(), ElementsAre("adMob.received(rewarded)", "adMob.willPresent(rewarded)",
                                          "adMob.reward(rewarded, reward, 1)", "adMob.willDismiss(rewarded)",
                                          "adMob.didDismiss(rewarded)"));
    frame(0.0f);
    EXPECT_THAT(scene.take(), ElementsAre("adMob.received(rewarded)"));
}

TEST_F(LocalServicesTest, SignInAndOutChangeTheStateAndReportTheConnection)
{
    EXPECT_FALSE(local.gameServices().isSignedIn());

    local.gameServices().signIn();
    // The state changes within the call, and the connection notice follows on the next frame: 1000
    // after signing in, 1001 after signing out.
    EXPECT_TRUE(local.gameServices().isSignedIn());
    frame(0.0f);
    EXPECT_THAT(scene.take(), ElementsAre("games.connection(1000)"));

    local.gameServices().signOut();
    EXPECT_FALSE(local.gameServices().isSignedIn());
    frame(0.0f);
    EXPECT_THAT(scene.take(), ElementsAre("games.connection(1001)"));
}

TEST_F(LocalServicesTest, AchievementIsNewlyUnlockedOnlyTheFirstTime)
{
    local.gameServices().unlockAchievement("Weapon Millionaire");
    local.gameServices().unlockAchievement("Weapon Millionaire");
    local.gameServices().unlockAchievement("Blacksmith Rookie");
    // Not a name the kit knows: it is logged and not unlocked, and brings no notice. Four calls
    // therefore give three notices, the repeated one with false.
    local.gameServices().unlockAchievement("Weapon Zillionaire");
    frame(0.0f);

    EXPECT_THAT(scene.take(), ElementsAre("games.achievementUnlocked(Weapon Millionaire, true)",
                                          "games.achievementUnlocked(Weapon Millionaire, false)",
                                          "games.achievementUnlocked(Blacksmith Rookie, true)"));
    EXPECT_TRUE(local.gameServices().isUnlocked("Weapon Millionaire"));
    EXPECT_FALSE(local.gameServices().isUnlocked("Weapon Billionaire"));
    EXPECT_FALSE(local.gameServices().isUnlocked("Weapon Zillionaire"));
    EXPECT_THAT(logged, Contains("kit: unknown achievement \"Weapon Zillionaire\""));

    local.gameServices().showAchievements();
    EXPECT_THAT(logged, Contains("kit: achievement \"Blacksmith Rookie\": unlocked"));
    EXPECT_THAT(logged, Contains("kit: achievement \"Blacksmith Legend\": locked"));
}

TEST_F(LocalServicesTest, LeaderboardKeepsTheBestScore)
{
    local.gameServices().submitScore("All-time Coins Record", 500);
    local.gameServices().submitScore("All-time Coins Record", 2147483647);
    local.gameServices().submitScore("All-time Coins Record", 7);
    // An unknown leaderboard keeps no score and reports none.
    local.gameServices().submitScore("Coins Forever", 1);
    frame(0.0f);

    EXPECT_EQ(local.gameServices().getBestScore("All-time Coins Record"), 2147483647);
    // Empty means that nothing was submitted, which keeps it apart from a score of 0.
    EXPECT_EQ(local.gameServices().getBestScore("Weapon per Minute Record"), std::nullopt);
    EXPECT_EQ(local.gameServices().getBestScore("Coins Forever"), std::nullopt);
    // Each submission to the known board is reported, even the 7 that does not beat the best: 500,
    // 2147483647 and 7 make three.
    EXPECT_EQ(scene.take().size(), 3u);

    local.gameServices().showLeaderboards();
    EXPECT_THAT(logged, Contains("kit: leaderboard \"All-time Coins Record\": 2147483647"));
    EXPECT_THAT(logged, Contains("kit: leaderboard \"Weapon per Minute Record\": no score"));
}

TEST_F(LocalServicesTest, ShareAndRateAreLogged)
{
    local.setStorePageLink("https://example.test/klonkwerk");
    // The link goes in through the setter and comes back through the getter, so the logged line
    // checks both along with the empty title.
    local.share().share({"#klonkwerk", "", "/sdcard/screenshot.png", local.getStorePageLink()});
    local.reviewPrompt().rate();
    frame(0.0f);

    EXPECT_THAT(logged, Contains("kit: share text \"#klonkwerk\" title \"\" image \"/sdcard/screenshot.png\" "
                                 "link \"https://example.test/klonkwerk\""));
    EXPECT_THAT(logged, Contains(HasSubstr("review prompt")));
    // There is no dialog to wait for: a single frame reports the prompt as shown and then as
    // rated. Sharing brings no notice.
    EXPECT_THAT(scene.take(), ElementsAre("review.alertShown()", "review.rated()"));
}

} // namespace
} // namespace kit::testing
