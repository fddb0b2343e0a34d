// The frame loop, timers, the main-thread queue and scene changes with their frozen scenes.
#include <thread>

#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "EngineFixture.h"
#include "engine/Tracked.h"

namespace anvil {
namespace {

using DirectorTest = testing::EngineTest;

/// A layer that counts its updates and timer calls.
struct Counter : Layer {
    // Counts calls of update(), while timers counts a timer with interval 0, which fires once a
    // frame. The two paths are kept apart so that a freeze can be checked on both.
    int updates = 0;
    int timers = 0;
    void onEnter() override
    {
        Layer::onEnter();
        scheduleUpdate();
        schedule([this](float) { ++timers; }, 0.0f, "tick");
    }
    void update(float) override { ++updates; }
};

Counter* makeCounter()
{
    // The new layer has no parent yet, so it must be added to one before a frame ends. A test that
    // reads it after its scene may be gone retains it as well.
    return anvil::create<Counter>();
}

TEST_F(DirectorTest, TimerCanUnscheduleItselfAndFiresOncePerFrameAtMost)
{
    Scene* scene = Scene::create();
    engine->director().runWithScene(scene);
    int fired = 0;
    scene->schedule(
        [&](float) {
            // The timer takes itself out by key while its own callback is running. The third
            // firing comes from the 5 s frame, and the 60 frames after it would bring four more if
            // the timer were still there.
            if (++fired == 3) scene->unschedule("half");
        },
        0.5f, "half");
    frames(30); // 1 s: two firings
    EXPECT_EQ(fired, 2);
    frames(1, 5.0f); // a long frame fires it once, not ten times
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scene->isScheduled("half"));
    frames(60);
    EXPECT_EQ(fired, 3);
}

TEST_F(DirectorTest, ARepeatingTimerAfterALongFrameFiresAtMostOnceMoreThenKeepsItsPace)
{
    Scene* scene = Scene::create();
    engine->director().runWithScene(scene);
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, 0.5f, "half");
    // The timer is owed ten firings and makes one. Of the rest, a single firing is made up during
    // the next 14 frames (0.467 s), and by 29 frames (0.967 s) one regular firing has followed.
    frames(1, 5.0f); // back from the background: ten intervals in one frame
    EXPECT_EQ(fired, 1);
    frames(14); // under half a second: the overshoot buys one more firing, not one a frame
    EXPECT_EQ(fired, 2);
    frames(15); // then every half second again
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(scene->isScheduled("half"));
}

TEST_F(DirectorTest, MainThreadQueueRunsWorkFromOtherThreadsOnTheMainLoop)
{
    engine->director().runWithScene(Scene::create());
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { engine->scheduler().performInMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // The worker only queues the work and is joined before ranOn is read, so the two threads never
    // touch it at once. A default id stands for no thread and shows that queueing didn't run the
    // work.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    frames(1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(DirectorTest, StoppedLoopRunsNothing)
{
    Counter* counter = makeCounter();
    Scene* scene = Scene::create();
    scene->addChild(counter, 1, 1);
    engine->director().runWithScene(scene);
    frames(3);
    // The ten frames while stopped are lost, not saved up: after the restart one frame adds one
    // update, from 3 to 4.
    engine->director().stopAnimation();
    frames(10);
    EXPECT_EQ(counter->updates, 3);
    engine->director().startAnimation();
    frames(1);
    EXPECT_EQ(counter->updates, 4);
}

TEST_F(DirectorTest, BothScenesAreFrozenDuringATransition)
{
    Counter* outgoing = makeCounter();
    Scene* first = Scene::create();
    first->addChild(outgoing, 1, 1);
    engine->director().runWithScene(first);
    frames(2);
    ASSERT_EQ(outgoing->updates, 2);
    // Replacing the scene lets the outgoing one go, layer included, yet its counters are read
    // afterwards. The extra reference keeps it alive until the matching release at the end.
    outgoing->retain();

    Counter* incoming = makeCounter();
    Scene* second = Scene::create();
    second->addChild(incoming, 1, 1);
    incoming->retain();
    engine->director().replaceScene(TransitionFlipX::create(1.0f, second));
    frames(29); // inside the 1 s flip
    EXPECT_EQ(outgoing->updates, 2) << "the outgoing scene must not tick during the transition";
    EXPECT_EQ(outgoing->timers, 2);
    EXPECT_EQ(incoming->updates, 0) << "the incoming scene starts when the transition ends";
    // The incoming layer has already entered the stage, so it counts as running although its scene
    // is frozen. The running scene at this point is the transition itself.
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_NE(dynamic_cast<TransitionScene*>(engine->director().getRunningScene()), nullptr);

    // 32 frames are 1.067 s, just past the flip. The incoming count is only checked to be above 0,
    // as it depends on the frame in which the transition hands over.
    frames(3);
    EXPECT_EQ(engine->director().getRunningScene(), second);
    EXPECT_GT(incoming->updates, 0);
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_EQ(outgoing->updates, 2);
    outgoing->release();
    incoming->release();
}

TEST_F(DirectorTest, PoppedSceneIsReleasedAtTheEndOfTheFrame)
{
    Scene* base = Scene::create();
    engine->director().runWithScene(base);
    Scene* top = Scene::create();
    Counter* layer = makeCounter();
    top->addChild(layer, 1, 1);
    engine->director().pushScene(top);
    frames(1);
    ASSERT_EQ(engine->director().getRunningScene(), top);

    bool ranAfterPop = false;
    // An interval of 0 makes the timer fire in the next frame, from inside the scene it pops. The
    // scene and its layer must outlast the callback, which still reads the parent and unschedules
    // its own timer.
    layer->schedule(
        [&](float) {
            engine->director().popScene();
            // Code after the pop still runs inside the popped scene.
            ranAfterPop = layer->getParent() == top;
            layer->unschedule("pop");
        },
        0.0f, "pop");
    frames(1);
    EXPECT_TRUE(ranAfterPop);
    EXPECT_EQ(engine->director().getRunningScene(), base);
    EXPECT_TRUE(base->isRunning());
}

TEST_F(DirectorTest, APopFromAnActionOfThePoppedSceneLetsTheRestOfItsSequenceRun)
{
    // A game's OK: its layer flies up, pops its own scene, then reports to its opener; a second pop
    // asked in the same frame changes nothing more.
    Scene* base = Scene::create();
    engine->director().runWithScene(base);
    bool gone = false;
    auto* layer = anvil::create<testing::Tracked<Layer>>();
    layer->gone = &gone;
    Scene* top = Scene::create();
    top->addChild(layer, 1, 1);
    engine->director().pushScene(top);
    frames(1);
    std::string heard;
    layer->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, 600)), CallFunc::create([&] {
                                          engine->director().popScene();
                                          // The first pop is still pending here, so this one must
                                          // not take base off the stack as well: the depth stays 1
                                          // and no end is requested.
                                          engine->director().popScene();
                                          heard += "popped ";
                                      }),
                                      CallFunc::create([&] { heard += gone ? "freed " : "reported "; })));
    // 0.1 s is three frames, so the move ends on the third and both calls follow in that same
    // frame. The second call finds the layer alive, and it is gone after one more frame.
    frames(3);
    EXPECT_EQ(heard, "popped reported ");
    EXPECT_EQ(engine->director().getRunningScene(), base);
    EXPECT_EQ(engine->director().sceneStackDepth(), 1u);
    EXPECT_FALSE(engine->director().isEndRequested());
    frames(1);
    EXPECT_TRUE(gone);
}

TEST_F(DirectorTest, EndOfFrameHooksRunAfterDrawing)
{
    engine->director().runWithScene(Scene::create());
    int hooks = 0;
    // The hook stays registered: one call for each of the three frames, not a single shot.
    engine->director().addEndOfFrameHook([&] { ++hooks; });
    frames(3);
    EXPECT_EQ(hooks, 3);
    EXPECT_EQ(engine->director().getTotalFrames(), 3u);
}

TEST_F(DirectorTest, CaptureWithTheNullBackendReportsFailureOnALaterFrame)
{
    engine->director().runWithScene(Scene::create());
    int calls = 0;
    // Starts as true so that the final false can only come from the callback. The path is handed
    // back even though the capture failed.
    bool success = true;
    engine->director().captureScreen("/tmp/none.png", [&](bool ok, const std::string& path) {
        ++calls;
        success = ok;
        EXPECT_EQ(path, "/tmp/none.png");
    });
    // Asking for a capture must not call back at once. The answer comes within the next two
    // frames, and only once.
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
}

} // namespace
} // namespace anvil
