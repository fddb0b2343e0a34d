// Tests of the flying friend: where it starts, which touches it takes, its listener's life and its drift.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CartFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/node/Sprite.h"
#include "game/scene/MurrowVideo.h"

namespace {

using cart_testing::CartTest;

/// A friend on a holder in the running scene, and a catch-all listener after every scene-graph one (the
/// tap band's place in the order), counting the touches that reach it.
class MurrowVideoTest : public CartTest {
protected:
    // The configuration is a parameter so that a derived fixture can run the same set-up on
    // another screen shape. It goes to CartTest first, because the body already needs a running
    // scene to hang the holder on.
    explicit MurrowVideoTest(const anvil::EngineConfig& config = cart_testing::configWithFrame()) : CartTest(config)
    {
        holder = anvil::Node::create();
        scene->addChild(holder);
        band = anvil::TouchListener::create();
        // The callback writes to the fixture through this, so the listener must not be called once
        // the fixture is gone.
        band->onTouchBegan = [this](anvil::Touch*) {
            ++bandTouches;
            // Returning true claims the touch, so its end is delivered to this listener too; the
            // count is made on the beginning alone, one per touch.
            return true;
        };
        anvil::events().addEventListenerWithFixedPriority(band.get(), 1);
    }

    // The friend joins the tree before show() is called, and every touch it accepts adds one to
    // offers. The result is the same plain pointer as friendNode, so it may dangle once the node
    // has been removed.
    MurrowVideo* showFriend(int direction)
    {
        friendNode = MurrowVideo::create();
        holder->addChild(friendNode, 1000);
        friendNode->show(direction, [this] { ++offers; });
        return friendNode;
    }

    void touchAt(anvil::Vec2 point)
    {
        // A fresh id per call makes two touches at one point two separate touches. Beginning and
        // end are sent with no frame between them, so the friend does not drift away from the
        // point in the meantime.
        const int id = nextTouch++;
        anvil::events().touchBegan(id, point);
        anvil::events().touchEnded(id, point);
    }
    /// The scene point at the middle of the friend character.
    [[nodiscard]] anvil::Vec2 onCharacter() const { return friendNode->convertToWorldSpace(anvil::Vec2(0.0f, 54.0f)); }
    /// A point on the balloon below the character's box.
    [[nodiscard]] anvil::Vec2 onBalloonOnly() const
    {
        // The box is in the friend's own coordinates because the character is its child. With a
        // lower edge at y 10, for example, the chosen point would be y -10, and only then is it
        // converted to the scene.
        const anvil::Rect box = friendNode->getCharacter()->getBoundingBox();
        return friendNode->convertToWorldSpace(anvil::Vec2(0.0f, box.getMinY() - 20.0f));
    }

    // The scene owns the holder through addChild. It stands between scene and friend so that a
    // test can hide a parent of the friend without touching the friend or the scene.
    anvil::Node* holder = nullptr;
    MurrowVideo* friendNode = nullptr;
    anvil::RefPtr<anvil::TouchListener> band;
    int bandTouches = 0;
    int offers = 0;
    int nextTouch = 1;
};

TEST_F(MurrowVideoTest, StartsAtTheSideItFlies)
{
    showFriend(1);
    EXPECT_EQ(friendNode->getPosition(), anvil::Vec2(20.0f, 380.0f));
    EXPECT_EQ(friendNode->getCharacter()->getTexturePath(), MurrowVideo::kFacingRight);
    EXPECT_EQ(friendNode->getBalloon()->getTexturePath(), MurrowVideo::kBalloon);
    EXPECT_FLOAT_EQ(friendNode->getBalloon()->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(friendNode->getCharacter()->getScale(), 0.9f);
    EXPECT_EQ(friendNode->getCharacter()->getPosition(), anvil::Vec2(0.0f, 54.0f));
    // The character is drawn above the balloon.
    ASSERT_EQ(friendNode->getChildrenCount(), 2u);
    EXPECT_EQ(friendNode->getChildren()[1], friendNode->getCharacter());

    // Direction 0 is the mirror case: it starts at x 400 facing left, where direction 1 starts at
    // x 20 facing right. A second node is used so that nothing from the first show() can carry
    // over.
    MurrowVideo* other = MurrowVideo::create();
    holder->addChild(other);
    other->show(0, [] {});
    EXPECT_EQ(other->getPosition(), anvil::Vec2(400.0f, 380.0f));
    EXPECT_EQ(other->getCharacter()->getTexturePath(), MurrowVideo::kFacingLeft);
}

TEST_F(MurrowVideoTest, TouchOnTheFriendOffersTheVideoAndStopsThere)
{
    showFriend(1);
    touchAt(onCharacter());
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(bandTouches, 0);
}

TEST_F(MurrowVideoTest, TouchOnTheBalloonAloneReachesTheBand)
{
    showFriend(1);
    touchAt(onBalloonOnly());
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(bandTouches, 1);
}

TEST_F(MurrowVideoTest, HiddenFriendOrParentTakesNoTouch)
{
    showFriend(1);
    friendNode->setVisible(false);
    touchAt(onCharacter());
    // The friend is made visible again before the holder is hidden, so the second touch can be
    // refused for the parent's sake alone.
    friendNode->setVisible(true);
    holder->setVisible(false);
    touchAt(onCharacter());
    EXPECT_EQ(offers, 0);
    // One touch passed through for each kind of hiding, 1 + 1 = 2.
    EXPECT_EQ(bandTouches, 2);

    holder->setVisible(true);
    touchAt(onCharacter());
    EXPECT_EQ(offers, 1);
}

TEST_F(MurrowVideoTest, ListenerGoesWithTheNode)
{
    const std::size_t before = anvil::events().listenerCount();
    showFriend(1);
    EXPECT_EQ(anvil::events().listenerCount(), before + 1);
    // The point is worked out before the removal, because onCharacter() reads friendNode, which is
    // gone after the drain.
    const anvil::Vec2 point = onCharacter();
    friendNode->removeFromParent();
    // Removing the node gives up the holder's reference; draining the pool gives up one still
    // waiting there from create(). Without it the node and its listener could outlive the count
    // below.
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(anvil::events().listenerCount(), before);
    touchAt(point);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(bandTouches, 1);
}

TEST_F(MurrowVideoTest, CallbackMayRemoveTheFriend)
{
    friendNode = MurrowVideo::create();
    holder->addChild(friendNode);
    friendNode->show(1, [this] {
        ++offers;
        // The node leaves its parent from inside its own touch callback, so the touch handling
        // must cope with losing that reference while it is still running.
        friendNode->removeFromParent();
    });
    const anvil::Vec2 point = onCharacter();
    touchAt(point);
    frames(1);
    touchAt(point);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(bandTouches, 1);
}

TEST_F(MurrowVideoTest, ShownAgainStartsOverWithOneFriendAndOneListener)
{
    const std::size_t before = anvil::events().listenerCount();
    showFriend(1);
    seconds(2.0f);
    // The second callback adds 10 instead of 1, so the total tells which ones ran: 10 means the
    // new one alone, 1 the old one, 11 both.
    friendNode->show(0, [this] { offers += 10; });
    EXPECT_EQ(friendNode->getChildrenCount(), 2u);
    // One running action means the first drift was stopped and not left to pull the node along
    // with the second.
    EXPECT_EQ(friendNode->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(anvil::events().listenerCount(), before + 1);
    EXPECT_EQ(friendNode->getPosition(), anvil::Vec2(400.0f, 380.0f));
    touchAt(onCharacter());
    EXPECT_EQ(offers, 10);
}

TEST_F(MurrowVideoTest, DriftsToATargetAndBackWithoutEnd)
{
    showFriend(1);
    // Runs frames until the friend turns; returns the seconds that took.
    const auto untilTurn = [this] {
        const int heading = friendNode->getDirection();
        int n = 0;
        // The limit of 400 frames, about 13.3 seconds, ends the loop if the friend fails to turn;
        // the time check then fails instead of the test hanging.
        while (friendNode->getDirection() == heading && n < 400) {
            frames(1);
            ++n;
        }
        return static_cast<float>(n) / 30.0f;
    };

    // A leg is three parts of 3.3 seconds, so 9.9 in all, or 297 frames at 30 a second. The
    // tolerance of 0.05 allows one frame either way.
    EXPECT_NEAR(untilTurn(), 9.9f, 0.05f);
    // Each third of the way is cut to whole points, so the leg may end up to 2 points short of 360 to 500.
    EXPECT_GE(friendNode->getPositionX(), 358.0f);
    EXPECT_LE(friendNode->getPositionX(), 500.0f);
    EXPECT_NEAR(friendNode->getPositionY(), 380.0f, 0.01f);
    EXPECT_EQ(friendNode->getDirection(), 0);
    EXPECT_EQ(friendNode->getCharacter()->getTexturePath(), MurrowVideo::kFacingLeft);

    EXPECT_NEAR(untilTurn(), 9.9f, 0.05f);
    EXPECT_GE(friendNode->getPositionX(), 120.0f);
    EXPECT_LE(friendNode->getPositionX(), 141.0f);
    EXPECT_NEAR(friendNode->getPositionY(), 380.0f, 0.01f);
    EXPECT_EQ(friendNode->getDirection(), 1);
    EXPECT_EQ(friendNode->getCharacter()->getTexturePath(), MurrowVideo::kFacingRight);
}

TEST_F(MurrowVideoTest, LegRisesSinksAndRisesAgain)
{
    showFriend(1);
    // The height goes 380, 390, 370 and back to 380: up 10 in the first third, down 20 in the
    // second, up 10 in the last. The end of the leg is checked in the drift test.
    seconds(3.3f);
    EXPECT_NEAR(friendNode->getPositionY(), 390.0f, 0.5f);
    seconds(3.3f);
    EXPECT_NEAR(friendNode->getPositionY(), 370.0f, 0.5f);
}

/// A screen shape and where the friend starts on it.
struct ShapeCase {
    // This becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* shape;
    anvil::Size frame;
    int direction;
    anvil::Vec2 start;
};

class MurrowVideoShapeTest : public MurrowVideoTest, public testing::WithParamInterface<ShapeCase> {
protected:
    // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
    // the fixture. The frame has to be known here, since the base class starts the engine with it.
    MurrowVideoShapeTest() : MurrowVideoTest(cart_testing::configWithFrame(GetParam().frame)) {}
};

// The wide shape flies thirty points lower; the old phone keeps the normal height.
TEST_P(MurrowVideoShapeTest, StartsAtTheHeightOfItsScreenShape)
{
    showFriend(GetParam().direction);
    EXPECT_EQ(friendNode->getPosition(), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MurrowVideoShapeTest,
                         testing::Values(ShapeCase{"Wide", anvil::Size(768.0f, 1024.0f), 0, anvil::Vec2(400.0f, 350.0f)},
                                         ShapeCase{"OldPhone", anvil::Size(640.0f, 960.0f), 1, anvil::Vec2(20.0f, 380.0f)}),
                         [](const testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.shape); });

} // namespace
