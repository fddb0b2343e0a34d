// Start-up: the native hook, the launch, the splash's service order and bar, and background and return.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/GameApp.h"
#include "game/app/NativeStartup.h"
#include "game/app/SplashScene.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/MainScene.h"
#include "services/FakeServices.h"
#include "services/Services.h"
#include "../economy/EconomyFixture.h"

namespace {

/// A kit whose every start call notes the bar's value at that moment.
class BarWatchingServices final : public kit::Services {
public:
    // The bar is held by reference, so it has to outlive this object.
    explicit BarWatchingServices(anvil::LoadingBar& bar) : bar_(bar) {}

    std::vector<std::string> starts;

    kit::Analytics& analytics() override { return analytics_; }
    kit::AdMob& adMob() override { return adMob_; }
    kit::Chartboost& chartboost() override { return chartboost_; }
    kit::AdColony& adColony() override { return adColony_; }
    kit::GameServices& gameServices() override { return gameServices_; }
    kit::ReviewPrompt& reviewPrompt() override { return reviewPrompt_; }
    kit::Share& share() override { return share_; }

private:
    // Writes an entry such as "share@30". The percent is cut to a whole number, which keeps the
    // text free of decimals.
    void note(const char* name) { starts.push_back(std::string(name) + "@" + std::to_string(int(bar_.getPercent()))); }

    // A nested struct has no link to the object around it, so each service carries a pointer back
    // to it. Here and in the services below, start() alone leaves a note; the other calls do
    // nothing or return a fixed answer.
    struct Analytics final : kit::Analytics {
        BarWatchingServices* owner;
        explicit Analytics(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("analytics"); }
        void logScreen(const std::string&) override {}
    };
    struct AdMob final : kit::AdMob {
        BarWatchingServices* owner;
        explicit AdMob(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("adMob"); }
        void cache(const std::string&) override {}
        bool isAvailable(const std::string&) override { return false; }
        void show(const std::string&) override {}
    };
    struct Chartboost final : kit::Chartboost {
        BarWatchingServices* owner;
        explicit Chartboost(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("chartboost"); }
        void cache(const std::string&) override {}
        bool isAvailable(const std::string&) override { return false; }
        void show(const std::string&) override {}
    };
    struct AdColony final : kit::AdColony {
        BarWatchingServices* owner;
        explicit AdColony(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("adColony"); }
        void show(const std::string&) override {}
        kit::AdColonyZoneStatus status(const std::string&) override { return kit::AdColonyZoneStatus::Off; }
    };
    struct GameServices final : kit::GameServices {
        BarWatchingServices* owner;
        explicit GameServices(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("gameServices"); }
        bool isSignedIn() override { return false; }
        void signIn() override {}
        void signOut() override {}
        void submitScore(const std::string&, std::int32_t) override {}
        void showLeaderboards() override {}
        void showAchievements() override {}
        void unlockAchievement(const std::string&) override {}
    };
    struct ReviewPrompt final : kit::ReviewPrompt {
        BarWatchingServices* owner;
        explicit ReviewPrompt(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("reviewPrompt"); }
        void rate() override {}
    };
    struct Share final : kit::Share {
        BarWatchingServices* owner;
        explicit Share(BarWatchingServices* o) : owner(o) {}
        void start() override { owner->note("share"); }
        void share(const kit::ShareRequest&) override {}
    };

    anvil::LoadingBar& bar_;
    // The services receive a pointer to an object still under construction. They merely store it
    // and use it in start(), by which time starts and bar_ exist.
    Analytics analytics_{this};
    AdMob adMob_{this};
    Chartboost chartboost_{this};
    AdColony adColony_{this};
    GameServices gameServices_{this};
    ReviewPrompt reviewPrompt_{this};
    Share share_{this};
};

class StartupTest : public EconomyFixture {
protected:
    StartupTest() : scoped_(fake_) {}

    /// Launches the app the way the host does.
    void launch()
    {
        // Surface attributes are set before the launch is finished. The ASSERT below leaves this
        // helper alone on failure, so the calling test would still run on.
        app_ = klonkwerkNativeInit();
        app_->initSurfaceAttributes();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    // A frame is a thirtieth of a second, so 15 frames make half a second; the tests pick counts a
    // little to either side of such limits.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) anvil::director().mainLoop(1.0f / 30.0f);
    }
    // Null when the running scene has no child with tag 1 or that child is of another type, as
    // happens once a transition is running. There must be a running scene.
    SplashScene* splash() const
    {
        return dynamic_cast<SplashScene*>(anvil::director().getRunningScene()->getChildByTag(1));
    }
    // A cast to a reference throws std::bad_cast if the audio in use is not the recording one, so
    // a wrong set-up cannot pass unnoticed.
    anvil::RecordingAudio& audio() const { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }

    // Members are built in this order and destroyed in reverse: the fake exists before scoped_
    // takes it, and the app goes first, while both are still there.
    kit::FakeServices fake_;
    kit::ScopedServices scoped_;
    std::unique_ptr<anvil::Application> app_;
};

TEST_F(StartupTest, NativeHookLogsItsNameUnderMainAndCreatesTheApp)
{
    std::vector<std::string> lines;
    const int sink = anvil::addLogSink([&](anvil::LogPriority priority, std::string_view tag, std::string_view line) {
        if (priority == anvil::LogPriority::Debug && tag == "main") lines.emplace_back(line);
    });
    std::unique_ptr<anvil::Application> app = klonkwerkNativeInit();
    // The sink writes to a local vector, so it is taken out before that vector can go.
    anvil::removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "klonkwerkNativeInit");
    EXPECT_NE(dynamic_cast<GameApp*>(app.get()), nullptr);
    app->initSurfaceAttributes();
    const anvil::SurfaceAttributes& surface = anvil::Application::getSurfaceAttributes();
    EXPECT_EQ(surface.alpha, 8);
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);
}

TEST_F(StartupTest, LaunchKeepsAnExistingViewAndSetsUpTheRest)
{
    anvil::View* view = anvil::director().getView();
    // A frame of 3 to 4 is squatter than the 640 by 1136 design, so the two sizes checked below
    // differ.
    view->setFrameSize({768, 1024});
    launch();
    EXPECT_EQ(anvil::director().getView(), view);
    EXPECT_EQ(view->getDesignResolutionSize(), anvil::Size(640, 1136));
    // The full width of 640 is kept and the height follows the frame: 640 × 1024 / 768 = 853.3,
    // less than the design's 1136.
    EXPECT_FLOAT_EQ(anvil::director().getVisibleSize().height, 640.0f * 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(anvil::director().getAnimationInterval(), 1.0f / 30.0f);
    ASSERT_FALSE(anvil::files().getSearchPaths().empty());
    // The resource folder comes last, behind whatever search paths were there before.
    EXPECT_EQ(anvil::files().getSearchPaths().back(), std::string(KW_RESOURCE_ROOT) + "/res");
    EXPECT_NE(splash(), nullptr);
}

TEST_F(StartupTest, ServicesStartInOrderAsTheBarAdvances)
{
    anvil::LoadingBar* bar = anvil::LoadingBar::create();
    BarWatchingServices services(*bar);
    // Called without a splash scene: the function needs just the services and a bar, which makes
    // its order testable apart from any timing.
    SplashScene::startServices(services, *bar);
    // Both ad services at 10 start at the same bar value, so their order is fixed by the list and
    // not by the number.
    const std::vector<std::string> expected = {"analytics@0",    "adColony@10",     "chartboost@10", "share@30",
                                               "reviewPrompt@35", "gameServices@40", "adMob@45"};
    EXPECT_EQ(services.starts, expected);
    // Starting the services fills half the bar; the other half comes when the splash has finished
    // waiting.
    EXPECT_FLOAT_EQ(bar->getPercent(), 50.0f);
}

TEST_F(StartupTest, SplashWaitsHalfASecondThenFadesIntoTheMainScene)
{
    launch();
    // Read before any frame has run, so the services start during the launch itself.
    EXPECT_EQ(fake_.calls().lines().front(), "analytics.start()");
    SplashScene* layer = splash();
    ASSERT_NE(layer, nullptr);
    // The main scene replaces the splash during this test, and the reference keeps the layer
    // readable until the release at the end.
    layer->retain();
    // 14 frames are 0.467 s, so the wait is not over and the bar still stands where the services
    // left it.
    frames(14); // under 0.5 s
    EXPECT_FLOAT_EQ(layer->getLoadingBar()->getPercent(), 50.0f);
    // 16 frames in all are 0.533 s, enough to end the wait, fill the bar and make the fade the
    // running scene.
    frames(2);
    EXPECT_FLOAT_EQ(layer->getLoadingBar()->getPercent(), 100.0f);
    auto* fade = dynamic_cast<anvil::TransitionFade*>(anvil::director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // 17 frames are 0.567 s, longer than the fade's 0.5 s, so the transition has given way to the
    // main scene itself.
    frames(17);
    EXPECT_NE(GameApp::findMainScene(anvil::director().getRunningScene()), nullptr);
    EXPECT_EQ(dynamic_cast<anvil::TransitionScene*>(anvil::director().getRunningScene()), nullptr);
    layer->release();
}

TEST_F(StartupTest, ReturnDuringTheSplashResumesSoundAndLeavesTheSplashAlone)
{
    launch();
    frames(3);
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(anvil::director().isAnimating());
    // A reference to the live list, so the calls made on return appear in it too. The positions
    // are counted from the end again each time.
    const auto& calls = audio().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].kind, anvil::AudioCall::Kind::PauseAllEffects);
    EXPECT_EQ(calls.back().kind, anvil::AudioCall::Kind::PauseMusic);

    app_->applicationWillEnterForeground();
    EXPECT_TRUE(anvil::director().isAnimating());
    // Effects come before music on return, the same order as when they were paused.
    EXPECT_EQ(calls[calls.size() - 2].kind, anvil::AudioCall::Kind::ResumeAllEffects);
    EXPECT_EQ(calls.back().kind, anvil::AudioCall::Kind::ResumeMusic);
    // There is no main scene to tell about the return yet, and the splash has to stay in place
    // regardless.
    EXPECT_EQ(GameApp::findMainScene(anvil::director().getRunningScene()), nullptr);
    EXPECT_NE(splash(), nullptr);
}

TEST_F(StartupTest, ReturnDuringTheFadeReachesTheMainSceneComingIn)
{
    launch();
    // 17 frames are 0.567 s, past the wait of half a second but well short of the end of the fade.
    frames(17); // the fade has begun
    anvil::Scene* running = anvil::director().getRunningScene();
    ASSERT_NE(dynamic_cast<anvil::TransitionScene*>(running), nullptr);
    EXPECT_EQ(running->getChildByTag(1), nullptr) << "the transition has no layer of its own";
    // The search looks inside the transition, so a return at this moment finds the scene that is
    // coming in.
    EXPECT_NE(GameApp::findMainScene(running), nullptr);
    app_->applicationDidEnterBackground();
    // The main loop is still called while the app is in the background. The 30 frames after the
    // return are a full second, twice the length of the fade.
    frames(30);
    app_->applicationWillEnterForeground();
    frames(30);
    EXPECT_NE(GameApp::findMainScene(anvil::director().getRunningScene()), nullptr);
}

TEST_F(StartupTest, GoingToTheBackgroundSavesTheCoinsOfTheLastSecond)
{
    launch();
    // 40 frames are 1.33 s, which covers the wait and the fade of half a second each.
    frames(40);
    MainScene* scene = GameApp::findMainScene(anvil::director().getRunningScene());
    ASSERT_NE(scene, nullptr);
    // No frame runs between this and going to the background, so no save made by the main loop can
    // store these coins.
    scene->getDb()->collectGold(7.0); // earned after the last save
    app_->applicationDidEnterBackground();
    // Compared exactly: the stored doubles must come back without any rounding.
    EXPECT_EQ(anvil::store().getDouble("current_gold_1"), scene->getDb()->currentGold);
    EXPECT_EQ(anvil::store().getDouble("collected_gold_1"), scene->getDb()->collectedGold);
    // Nothing may be left waiting, because the system can end an app in the background without
    // another call.
    EXPECT_EQ(anvil::store().pendingCount(), 0u) << "and they are on disk";
}

} // namespace
