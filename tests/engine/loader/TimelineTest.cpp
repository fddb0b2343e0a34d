// Timelines: named animations played once or looping on the node that holds their targets.
#include <gtest/gtest.h>

#include "engine/action/ActionManager.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Sprite.h"
#include "engine/loader/LoaderFixture.h"

namespace anvil {
namespace {

/// Two carts built from the same file, on stage, and a timeline of that file.
class TimelineTest : public testing::LoaderTest {
protected:
    TimelineTest()
    {
        loader().registerReader("CartReader", [] { return Node::create(); });
        root = loader().load("LoaderScene");
        scene->addChild(root);
        cartA = root->getChildByName("cart_a");
        cartB = root->getChildByName("cart_b");
        sellerA = cartA->getChildByName<Sprite>("seller");
        sellerB = cartB->getChildByName<Sprite>("seller");
        bodyA = cartA->getChildByName<Sprite>("body");
        timeline = loader().loadTimeline("LoaderCart");
    }

    /// Steps the actions by n frames of 1/30 s: two timeline frames each at 60 per second.
    void step(int n)
    {
        for (int i = 0; i < n; ++i) engine->actions().update(1.0f / 30.0f);
    }

    Node* root = nullptr;
    Node* cartA = nullptr;
    Node* cartB = nullptr;
    Sprite* sellerA = nullptr;
    Sprite* sellerB = nullptr;
    Sprite* bodyA = nullptr;
    RefPtr<Timeline> timeline; // retained, as the cart keeps it
};

TEST_F(TimelineTest, PlaysANamedAnimationOnceOnTheNodesItRunsOn)
{
    ASSERT_TRUE(timeline);
    EXPECT_FALSE(timeline->isPlaying());
    cartA->runAction(timeline.get());
    ASSERT_TRUE(timeline->play("sell_anim", false));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(sellerA->getPosition(), Vec2(0, 0)) << "the first frame applies at once";

    step(5); // frame 10
    EXPECT_NEAR(sellerA->getPositionY(), 20.0f, 1e-3f);
    EXPECT_EQ(sellerA->getOpacity(), 255);
    step(3); // frame 16: the opacity key at 10 does not tween, so it holds until 20
    EXPECT_EQ(sellerA->getOpacity(), 255);
    step(2); // frame 20
    EXPECT_EQ(sellerA->getOpacity(), 0);
    step(5); // frame 30: the end
    EXPECT_FLOAT_EQ(sellerA->getPositionY(), 60.0f);
    EXPECT_FALSE(timeline->isPlaying());
    step(10);
    EXPECT_FLOAT_EQ(sellerA->getPositionY(), 60.0f);
    EXPECT_FLOAT_EQ(timeline->getCurrentFrame(), 30.0f);

    EXPECT_EQ(sellerB->getPosition(), Vec2(0, 0)) << "targets are found only under the node it runs on";
    EXPECT_TRUE(bodyA->isVisible()) << "tracks with no keys in the animation are left alone";
    EXPECT_EQ(linesWith({"layouts/LoaderCart.json", "\"missing_node\"", "skipped"}).size(), 1u);
    EXPECT_EQ(cartA->getNumberOfRunningActions(), 1u) << "a timeline stays on its node until stopped";
}

TEST_F(TimelineTest, ATimelineRunOnAnAncestorReachesTargetsDeeperDown)
{
    // A game's layer runs its layout's timeline: the targets sit under the layout root, under the layer.
    RefPtr<Node> cart(cartA);
    cartA->removeFromParentAndCleanup(false);
    Node* layer = Node::create();
    Node* layoutRoot = Node::create();
    scene->addChild(layer);
    layer->addChild(layoutRoot);
    layoutRoot->addChild(cartA);
    layer->runAction(timeline.get());
    ASSERT_TRUE(timeline->play("sell_anim", true));
    step(5);
    EXPECT_NEAR(sellerA->getPositionY(), 20.0f, 1e-3f);
    layer->stopAllActions(); // the game's time is up: its timeline stops where it stands
    EXPECT_FALSE(timeline->isPlaying());
    step(5);
    EXPECT_NEAR(sellerA->getPositionY(), 20.0f, 1e-3f);
}

TEST_F(TimelineTest, AnAnimationPlayedBeforeTheTimelineRunsStartsFromItsFirstFrame)
{
    sellerA->setPosition(99, 99);
    ASSERT_TRUE(timeline->play("sell_anim", false));
    EXPECT_EQ(sellerA->getPosition(), Vec2(99, 99)) << "no node to move yet";
    cartA->runAction(timeline.get());
    EXPECT_EQ(sellerA->getPosition(), Vec2(0, 0)) << "the first frame applies as soon as it runs";
    step(5);
    EXPECT_NEAR(sellerA->getPositionY(), 20.0f, 1e-3f);
}

TEST_F(TimelineTest, ALoopingAnimationWrapsAroundUntilStopped)
{
    cartA->runAction(timeline.get());
    timeline->play("sell_anim", true);
    step(20); // frame 40 = 30 + 10: once round and a third of the way again
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_NEAR(timeline->getCurrentFrame(), 10.0f, 1e-3f);
    EXPECT_NEAR(sellerA->getPositionY(), 20.0f, 1e-3f);
    step(600);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, StopAllActionsStopsItAndItCanBeRunAndPlayedAgain)
{
    cartA->runAction(timeline.get());
    timeline->play("sell_anim", true);
    step(5);
    cartA->stopAllActions();
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(cartA->getNumberOfRunningActions(), 0u);
    const Vec2 stoppedAt = sellerA->getPosition();
    step(10);
    EXPECT_EQ(sellerA->getPosition(), stoppedAt);

    // As the cart does for every sale: stop all, run the timeline, play once.
    cartA->stopAllActions();
    cartA->runAction(timeline.get());
    timeline->play("wave", false);
    EXPECT_FALSE(bodyA->isVisible()) << "frame 40";
    EXPECT_EQ(bodyA->getTexturePath(), "Assets/Car/zk_pickup2.png");
    step(5); // frame 50
    EXPECT_TRUE(bodyA->isVisible());
    EXPECT_EQ(bodyA->getTexturePath(), "Assets/Car/zk_pickup3.png");
    EXPECT_NEAR(bodyA->getRotation(), 45.0f, 1e-3f);
    EXPECT_EQ(sellerA->getPosition(), stoppedAt) << "the seller has no keys in this animation";
    step(5);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(bodyA->getRotation(), 90.0f);
}

TEST_F(TimelineTest, AnUnknownAnimationStopsPlayingAndSaysSo)
{
    cartA->runAction(timeline.get());
    timeline->play("sell_anim", true);
    EXPECT_FALSE(timeline->play("korea_sell_anim_2", false));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(linesWith({"layouts/LoaderCart.json", "no animation \"korea_sell_anim_2\""}).size(), 1u);
}

TEST_F(TimelineTest, TheEndCallbackHearsANonLoopingEndOnce)
{
    std::vector<std::string> ended;
    timeline->setAnimationEndCallback([&](const std::string& name) { ended.push_back(name); });
    cartA->runAction(timeline.get());
    timeline->play("wave", false);
    step(30);
    EXPECT_EQ(ended, std::vector<std::string>{"wave"});
}

TEST_F(TimelineTest, ARemovedTargetIsNeverReachedFreed)
{
    cartA->runAction(timeline.get());
    timeline->play("sell_anim", true);
    sellerA->removeFromParent();
    frames(3); // the release pool drains; the timeline still holds the seller it animates
    EXPECT_EQ(sellerA->getParent(), nullptr);
    const float before = sellerA->getPositionY();
    step(3); // six timeline frames of the rise by 2 points a frame, on the seller out of the tree
    EXPECT_NEAR(sellerA->getPositionY() - before, 12.0f, 1e-3f);
    EXPECT_TRUE(timeline->isPlaying());
    cartA->stopAllActions();
    EXPECT_FALSE(timeline->isPlaying());
    frames(1); // the timeline lets the seller go; the sanitizer sees it freed once, never reached after
}

} // namespace
} // namespace anvil
