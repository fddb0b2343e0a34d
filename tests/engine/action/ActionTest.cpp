// Actions and the action manager: order of steps, zero lengths, repeats, carry-over, and actions that
// stop, remove or release their own node while they step.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/Tracked.h"
#include "engine/core/EngineFixture.h"

namespace anvil {
namespace {

// Drives actions against a live scene holding one plain node. Tests move time in two ways: step()
// updates the action manager alone by an exact dt, while frames() runs whole frames of 1/30 s,
// including the work done at a frame's end. Callbacks made by note() append words to heard, so one
// string shows both the order and the number of calls, and running() tells whether finished
// actions were dropped. State is read only between steps or from inside a callback, because
// several tests change the action list while it is being stepped.
class ActionTest : public testing::EngineTest {
protected:
    ActionTest()
    {
        scene = Scene::create();
        engine->director().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    /// One step of the action manager alone.
    void step(float dt) { engine->actions().update(dt); }

    // The word is captured by value, since the action outlives this call. Each run adds the word
    // and a space, so expected strings end in a space and a second run shows up as a repeated
    // word.
    CallFunc* note(const std::string& word)
    {
        return CallFunc::create([this, word] { heard += word + " "; });
    }

    // Counts over the whole manager, not just node, and includes actions whose targets are paused
    // or off stage. A result of 0 therefore means that nothing is left on any node.
    [[nodiscard]] std::size_t running() const { return engine->actions().getNumberOfRunningActions(); }

    Scene* scene = nullptr;
    Node* node = nullptr;
    std::string heard;
};

using Tracked = testing::Tracked<Node>;

TEST_F(ActionTest, SequenceRunsItsStepsInOrderEachOnceAtItsPlace)
{
    // The two timed steps last 0.1 s each, three frames apiece, and the three notes take no time.
    // The whole sequence is thus over on frame 6, and the last two of the eight frames must change
    // nothing.
    node->runAction(Sequence::create(note("a"), MoveBy::create(0.1f, Vec2(30, 0)), note("b"),
                                     DelayTime::create(0.1f), note("c")));
    std::vector<std::string> perFrame;
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        // Both values are stored after the frame has run, so index i holds the state at the end of
        // frame i + 1.
        frames(1);
        perFrame.push_back(heard);
        xs.push_back(node->getPositionX());
    }
    // 1/30 s frames: the move ends on frame 3, the delay on frame 6.
    EXPECT_EQ(perFrame[0], "a ");
    EXPECT_EQ(perFrame[1], "a ");
    EXPECT_EQ(perFrame[2], "a b ");
    EXPECT_EQ(perFrame[4], "a b ");
    EXPECT_EQ(perFrame[5], "a b c ");
    EXPECT_EQ(perFrame[7], "a b c ");
    // 30 units over 0.1 s is 10 a frame. The later check at index 7 shows that the move neither
    // overshoots nor resumes after its end.
    EXPECT_FLOAT_EQ(xs[0], 10.0f);
    EXPECT_FLOAT_EQ(xs[1], 20.0f);
    EXPECT_FLOAT_EQ(xs[2], 30.0f);
    EXPECT_FLOAT_EQ(xs[7], 30.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, ZeroLengthActionsApplyTheirEndOnTheFirstStepAndEndThere)
{
    // The action comes from a factory so that it is built inside the loop, next to its own fresh
    // target. The predicate then checks the end state on that target alone.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(const Node&)> applied;
    };
    // Where the predicate is always true there is nothing to see on the node, and the case rests
    // on the action ending in its first step. Repeat 0 times holds a 1 s move, so an unmoved node
    // proves that the inner action was never started.
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0, Vec2(5, 6)); },
         [](const Node& n) { return n.getPosition() == Vec2(5, 6); }},
        {"MoveTo", [] { return MoveTo::create(0, Vec2(7, 8)); },
         [](const Node& n) { return n.getPosition() == Vec2(7, 8); }},
        {"ScaleTo", [] { return ScaleTo::create(0, 2.0f, 3.0f); },
         [](const Node& n) { return n.getScaleX() == 2.0f && n.getScaleY() == 3.0f; }},
        {"FadeOut", [] { return FadeOut::create(0); }, [](const Node& n) { return n.getOpacity() == 0; }},
        {"FadeTo", [] { return FadeTo::create(0, 100); }, [](const Node& n) { return n.getOpacity() == 100; }},
        {"Hide", [] { return Hide::create(); }, [](const Node& n) { return !n.isVisible(); }},
        {"DelayTime", [] { return DelayTime::create(0); }, [](const Node&) { return true; }},
        {"empty Sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); },
         [](const Node&) { return true; }},
        {"Sequence of zero lengths",
         [] { return Sequence::create(MoveBy::create(0, Vec2(1, 0)), MoveBy::create(0, Vec2(1, 0))); },
         [](const Node& n) { return n.getPosition() == Vec2(2, 0); }},
        {"Spawn of zero lengths", [] { return Spawn::create(MoveTo::create(0, Vec2(3, 3)), FadeOut::create(0)); },
         [](const Node& n) { return n.getPosition() == Vec2(3, 3) && n.getOpacity() == 0; }},
        {"Repeat of a zero length", [] { return Repeat::create(MoveBy::create(0, Vec2(0, 1)), 4); },
         [](const Node& n) { return n.getPosition() == Vec2(0, 4); }},
        {"Repeat 0 times", [] { return Repeat::create(MoveBy::create(1, Vec2(0, 1)), 0); },
         [](const Node& n) { return n.getPosition() == Vec2(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case starts at (0, 0) with default scale and opacity, so relative
        // moves don't build on the case before.
        Node* target = Node::create();
        scene->addChild(target);
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        target->runAction(action);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u) << "not done before its first step";
        // A dt of 0 is the hard case: elapsed over duration would be 0/0. The action has to count
        // as complete without any time passing, and must also leave the list in this same step.
        step(0.0f);
        EXPECT_TRUE(c.applied(*target));
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimesFromWhereEachRunLeftOff)
{
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    // Two runs take 0.2 s and give 20 units. The remaining 0.0667 s is two thirds of the third
    // run, adding 6.667, hence 26.667. The call sits at the end of each run, so only two have been
    // counted.
    frames(8); // 0.267 s: two runs done, the third one under way
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 26.667f, 1e-3f);
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(running(), 0u);

    // One long step does all three runs, each exactly once.
    calls = 0;
    // The node stands at 30 from the first part, and a relative move starts from there, so three
    // more runs end at 60. The 5 s step is far longer than the 0.3 s needed, and the surplus must
    // not buy a fourth run.
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    step(5.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped)
{
    int calls = 0;
    auto* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    node->runAction(forever);
    // 2 s over rounds of 0.1 s is 20 calls, and the 10 s that follow add 100. Exact counts over so
    // many rounds would expose time lost or gained at the seam between two rounds.
    frames(60); // 2 s
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(running(), 1u);
    frames(300);
    EXPECT_EQ(calls, 120);
    // Stopping goes by the action's identity, which is why the pointer was kept. The call count
    // must then stay at 120 for another second.
    node->stopAction(forever);
    frames(30);
    EXPECT_EQ(calls, 120);
    EXPECT_EQ(running(), 0u);

    // A zero-length inner action runs once per step, not without end.
    calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, SequenceCarriesTheRestOfAStepIntoTheNextChild)
{
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))));
    // The first move uses 0.1 s of the step and hands 0.05 s to the second, which is half its
    // length: x is 10 and y is 5. Without the carry y would still be 0, and the sequence would
    // need more than 0.2 s in all.
    step(0.15f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5.0f);
    step(0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(running(), 0u);

    // The carry crosses instant children and reaches the move after them in the same step.
    node->setPosition(0, 0);
    node->runAction(Sequence::create(DelayTime::create(0.1f), note("x"), note("y"), MoveTo::create(0.2f, Vec2(20, 0))));
    // The delay takes 0.1 s, the two notes take none, and the last 0.1 s is half of the 0.2 s
    // move, so x is 10.
    step(0.2f);
    EXPECT_EQ(heard, "x y ");
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionTest, MovesStartFromWhereTheNodeIsAndAddUpWhenTheyRunTogether)
{
    node->setPosition(100, 100);
    // The second move must take its start when its turn comes, not when the sequence is started.
    // Taken early, its start would be (100, 100) and the node would end at (100, 150) instead of
    // (0, 50).
    node->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(0, 0)), MoveBy::create(0.1f, Vec2(0, 50))));
    step(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 50));

    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 100)));
    // Both moves write the position in the same step, so each has to add its own share to what the
    // other left. Half of each added to (0, 50) gives (50, 100); a move that wrote back its own
    // start plus offset would wipe out the other's axis.
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 100));
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 150));
}

TEST_F(ActionTest, SpawnRunsSideBySideAndEndsWithItsLongestAction)
{
    // The children last 0.2 s, 0.1 s and 0 s, and the longest sets the duration.
    auto* spawn = Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), FadeOut::create(0.1f), note("now"));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.2f);
    node->runAction(spawn);
    // At 0.15 s the move is three quarters done, 7.5 of 10, while the fade and the note are over.
    // The next step must finish the move without running the note again.
    step(0.15f);
    EXPECT_EQ(heard, "now ");
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
    EXPECT_EQ(running(), 1u);
    step(0.05f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(heard, "now ");
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, AnActionRunsAgainFromTheStartAfterItEnded)
{
    auto* move = MoveBy::create(0.1f, Vec2(10, 0));
    auto* fade = Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f));
    node->runAction(move);
    node->runAction(fade);
    // The move has ended at 10. The fade sequence has used 0.1 s to reach 0 and is halfway back
    // up: 127.5, which rounds to 128.
    step(0.15f);
    EXPECT_EQ(node->getOpacity(), 128);
    step(1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    // The same objects are run again, so their elapsed time and start values must be reset. The
    // move adds 10 to where the node now stands, giving 20, and the sequence begins with its fade
    // out once more.
    node->runAction(move);
    node->runAction(fade);
    step(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(node->getOpacity(), 0);

    // Running an action that is already running restarts it: it is never stepped twice a frame.
    node->runAction(move);
    node->runAction(move);
    // One of the two is the move and the other is the fade sequence, which still has its second
    // half to go. The move covers 5 units in 0.05 s, so 25 means one step; a doubled entry would
    // give 30.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step(0.05f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
}

TEST_F(ActionTest, RemoveSelfStopsTheRestOfItsSequenceAndTheNodesOtherActions)
{
    Node* other = Node::create();
    scene->addChild(other);
    // This sequence is added first, so node has already left the scene when the turn of the
    // endless action would come, and no "tick" is heard. The other node's action shows that only
    // the removed node's actions are stopped.
    node->runAction(Sequence::create(note("before"), RemoveSelf::create(), note("after")));
    node->runAction(RepeatForever::create(CallFunc::create([this] { heard += "tick "; })));
    other->runAction(Sequence::create(DelayTime::create(0.5f), note("other")));
    step(0.1f);
    EXPECT_EQ(heard, "before ");
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    step(1.0f);
    EXPECT_EQ(heard, "before other ");
}

TEST_F(ActionTest, ANodeReleasedByItsOwnActionLivesUntilTheStepIsOver)
{
    // Written by the node's destructor, so it has to outlive the node. It is also how the test
    // looks at the node's life without touching a node that may be deleted.
    bool gone = false;
    auto* doomed = anvil::create<Tracked>();
    doomed->gone = &gone;
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(CallFunc::create([&] {
                                           // Removal drops the scene's reference, and the drain
                                           // drops the one held by the pool since creation. What
                                           // keeps the node alive for the rest of this call is the
                                           // action manager, which must let go once the step is
                                           // over. The removal also stops the sequence, so "after"
                                           // is never heard.
                                           doomed->removeFromParent();
                                           ReleasePool::instance().drain(); // the last reference goes
                                           heard += gone ? "dead " : "alive ";
                                       }),
                                       note("after")));
    step(0.1f);
    EXPECT_EQ(heard, "alive ");
    EXPECT_TRUE(gone);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, StopAllActionsFromInsideACallStopsEverythingOfThatNode)
{
    node->runAction(Sequence::create(CallFunc::create([this] {
                                         heard += "stop ";
                                         node->stopAllActions();
                                     }),
                                     note("after")));
    // Started after the sequence, so it would be stepped after the stop in the same pass. A
    // position of (0, 0) shows that an action stopped midway through a step doesn't get its turn.
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    step(0.5f);
    EXPECT_EQ(heard, "stop ");
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(running(), 0u);
    step(1.0f);
    EXPECT_EQ(heard, "stop ");
}

TEST_F(ActionTest, ActionsStartedWhileSteppingAreFirstSteppedNextFrame)
{
    // Starting an action from a callback adds to the list that is being walked. New entries wait
    // for the next step: x stays 0 now and is 5, half the move, after the second step. The two
    // left running are the move and the note, since the outer call has ended.
    node->runAction(CallFunc::create([this] {
        node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
        node->runAction(note("inner"));
    }));
    step(0.05f);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(running(), 2u);
    step(0.05f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    EXPECT_EQ(heard, "inner ");
}

TEST_F(ActionTest, PausedOrOffStageTargetsAreNotSteppedButKeepTheirActions)
{
    Node* child = Node::create();
    node->addChild(child);
    // No parent owns this node, so the test holds the reference that keeps it alive through the
    // frames.
    RefPtr<Node> offStage(Node::create());
    child->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    offStage->runAction(MoveBy::create(1.0f, Vec2(10, 0)));

    node->setPausedInTree(true); // the child's parent: a frozen subtree
    // One second is the full length of the move, so a child that was still stepped would already
    // stand at x = 10.
    frames(30);
    EXPECT_EQ(child->getPosition(), Vec2());
    EXPECT_EQ(offStage->getPosition(), Vec2());
    EXPECT_EQ(running(), 2u);

    node->setPausedInTree(false);
    // Half the move gives 5, which shows that the paused second was not made up for. The off-stage
    // node stays put because it never entered a running scene.
    step(0.5f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 5.0f);
    EXPECT_EQ(offStage->getPosition(), Vec2());
}

TEST_F(ActionTest, ANodeRemovedWithoutCleanupKeepsItsActionsForWhenItIsBack)
{
    // Leaving the scene gives up the parent's reference, and whole frames run while the node is
    // out, so the test has to own it until it is added back.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    // Passing false asks for no cleanup, which is what leaves the move in the list. The 15 frames
    // off stage are half a second that must not count: after the return another 0.5 s gives 5, not
    // 10.
    node->removeFromParentAndCleanup(false);
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
}

TEST_F(ActionTest, TagsFindAndStopOneActionOfANode)
{
    auto* fade = FadeOut::create(1.0f);
    fade->setTag(7);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), fade);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    // Stopped before its first step, the fade leaves the opacity at 255; stopping doesn't jump to
    // an action's end. The move has no tag 7 and goes on running.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, SequenceAndSpawnRefuseANullAction)
{
    // A typed null pointer, so that it is passed as an action like its neighbours. It is tried in
    // last and in first place, because the whole group must be refused wherever the null stands.
    FiniteTimeAction* none = nullptr;
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), none), nullptr);
    EXPECT_EQ(Spawn::create(none, MoveBy::create(1, Vec2())), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndStaysOnTheLast)
{
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "hit_" + std::to_string(i) + ".png";
        // The animation is given names, so the frames are put into the cache under those names
        // first. Widths of 10, 11 and 12 let the content size tell which frame is really applied.
        engine->frames().addSpriteFrame(SpriteFrame::create(name, "sheet.png", Rect(0, 0, 10.0f + i, 10)), name);
        names.push_back(name);
    }
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    auto* animate = Animate::create(Animation::create(names, 0.1f));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(Sequence::create(animate, note("done")));
    std::vector<std::string> shown;
    // The running times are 0.05, 0.15, 0.25 and 0.35 s. At 0.1 s a frame that shows frames 0, 1
    // and 2, and the last step passes the end at 0.3 s, where frame 2 stays and "done" runs.
    for (float dt : {0.05f, 0.1f, 0.1f, 0.1f}) {
        step(dt);
        shown.push_back(sprite->getSpriteFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"hit_0.png", "hit_1.png", "hit_2.png", "hit_2.png"}));
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 12.0f);
    EXPECT_EQ(heard, "done ");

    sprite->runAction(animate); // restarts from the first frame
    step(0.01f);
    EXPECT_EQ(sprite->getSpriteFrameName(), "hit_0.png");
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 10.0f);
}


TEST_F(ActionTest, AFrameAnimationCutShortStartsAgainFromItsFirstFrameInANewSequence)
{
    auto frameNames = [this](const std::string& prefix, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + "_" + std::to_string(i) + ".png";
            engine->frames().addSpriteFrame(SpriteFrame::create(name, "sheet.png", Rect(0, 0, 10, 10)), name);
            names.push_back(name);
        }
        return names;
    };
    // One animation object each, reused by every sequence that plays it, as a monster keeps its own.
    RefPtr<Animate> hit(Animate::create(Animation::create(frameNames("hit", 3), 0.1f)));
    RefPtr<Animate> idle(Animate::create(Animation::create(frameNames("idle", 2), 0.1f)));
    Sprite* body = Sprite::create();
    scene->addChild(body);
    int backToIdle = 0;
    // Everything is stopped first because hit is one shared object: it may still sit in an
    // unfinished sequence, and two sequences stepping it would share its progress. The new
    // sequence must reset it to the first frame.
    auto playHit = [&] {
        body->stopAllActions();
        body->runAction(Sequence::create(hit.get(), CallFunc::create([&] {
                                             ++backToIdle;
                                             // This stops the very sequence that is making the
                                             // call, so that sequence has to survive until the
                                             // call returns. The idle loop started next gets its
                                             // first step in the following update.
                                             body->stopAllActions(); // from inside the sequence it ends
                                             body->runAction(RepeatForever::create(idle.get()));
                                         })));
    };
    playHit();
    step(0.0f);
    // 0.15 s lies in the second frame, which is shown from 0.1 to 0.2 s. Cutting in here leaves
    // the animation with progress that the restart must discard.
    step(0.15f);
    EXPECT_EQ(body->getSpriteFrameName(), "hit_1.png");
    playHit(); // a new touch cuts the animation short
    step(0.0f);
    EXPECT_EQ(body->getSpriteFrameName(), "hit_0.png");
    // 0.25 s since the restart shows the third frame. The next 0.05 s completes the 0.3 s and
    // makes the call, once only, since the sequence that was cut short never reached its own.
    step(0.25f);
    EXPECT_EQ(body->getSpriteFrameName(), "hit_2.png");
    EXPECT_EQ(backToIdle, 0);
    step(0.05f);
    EXPECT_EQ(backToIdle, 1);
    step(0.0f);
    EXPECT_EQ(body->getSpriteFrameName(), "idle_0.png");
    step(0.1f);
    EXPECT_EQ(body->getSpriteFrameName(), "idle_1.png");
    step(0.1f);
    EXPECT_EQ(body->getSpriteFrameName(), "idle_0.png") << "the idle loop goes round";
    playHit(); // and a hit started from the loop starts from its first frame again
    step(0.0f);
    EXPECT_EQ(body->getSpriteFrameName(), "hit_0.png");
    // Just the new hit sequence is left; the endless idle loop went with the stop at the start of
    // playHit.
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, AZeroLengthMoveToStillRunsWhatFollowsInTheSameStep)
{
    // A walk of length 0 (a touch where the walker stands) lasts 0 s and must still call its end.
    for (const Vec2& to : {Vec2(40, 50), Vec2(0, 0)}) {
        SCOPED_TRACE(to.x);
        heard.clear();
        // From the origin the first target is a real jump and the second no movement at all. Both
        // must end at once and let the notes after them run.
        node->setPosition(0, 0);
        node->runAction(Sequence::create(MoveTo::create(0.0f, to), note("arrived"), MoveTo::create(0.0f, to),
                                         note("again")));
        step(1.0f / 30);
        EXPECT_EQ(node->getPosition(), to);
        EXPECT_EQ(heard, "arrived again ");
        EXPECT_EQ(running(), 0u);
    }
}

TEST_F(ActionTest, ANodeThatRemovesItselfAtTheEndOfARepeatedVisitGoesOnceAndLetsNothingRunAfter)
{
    // Three rounds of a visit, then the node leaves by itself; a second leave asked from a later call in
    // the same sequence never runs.
    int rounds = 0;
    bool gone = false;
    auto* visitor = anvil::create<Tracked>();
    visitor->gone = &gone;
    scene->addChild(visitor);
    // A round lasts 1 s and counts itself halfway, between its two delays. Three rounds make 3 s,
    // or 90 frames.
    auto* round = Sequence::create(Place::create(Vec2(500, 120)), DelayTime::create(0.5f),
                                   CallFunc::create([&] { ++rounds; }), Place::create(Vec2(200, 240)),
                                   DelayTime::create(0.5f));
    visitor->runAction(Sequence::create(Repeat::create(round, 3), CallFunc::create([&] {
                                            // Listeners are dropped while the visitor is still
                                            // whole, before the removal that gives up the scene's
                                            // reference. The word added afterwards shows whether
                                            // the node outlived its own removal during the call.
                                            engine->events().removeEventListenersForTarget(visitor);
                                            visitor->removeFromParent();
                                            heard += gone ? "freed " : "alive ";
                                        }),
                                        CallFunc::create([&] { heard += "after "; })));
    // At 0.967 s the first round has made its count and its second jump and is waiting in its last
    // delay. The 61 frames after that bring the total to 90, where the third round ends and the
    // visitor leaves.
    frames(29);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(visitor->getPosition(), Vec2(200, 240));
    frames(61);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(heard, "alive ");
    EXPECT_TRUE(gone) << "released at the end of the frame it left in";
    EXPECT_EQ(running(), 0u);
}

} // namespace
} // namespace anvil
