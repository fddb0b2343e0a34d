// The visitors: the balloon's drift and its luggage, the UFO's visit, its flight and its one call back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node/Sprite.h"
#include "game/minigames/TouristVisit.h"
#include "game/minigames/UFO.h"
#include "engine/Tracked.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_testing::MiniGameTest;

// The engine's generator and the test's mirror start from this same value, which lets a test work
// out the targets the balloon will draw.
constexpr std::uint64_t kSeed = 4242;

// A visitor is created, added to the fixture's scene and then shown with a callback, and the tests
// step frames or touch its sprites. The calls counter records what reached the callback.
class VisitorsTest : public MiniGameTest {
protected:
    // The configuration is a parameter so that a derived fixture can run the same helpers on
    // another screen shape.
    explicit VisitorsTest(const anvil::EngineConfig& config = cart_testing::configWithFrame()) : MiniGameTest(config)
    {
        // Seeding comes before any visitor exists, so the first number drawn afterwards is the
        // visitor's own.
        anvil::random().seed(kSeed);
    }

    TouristVisit* showBalloon(std::function<void()> callback)
    {
        TouristVisit* balloon = TouristVisit::create();
        scene->addChild(balloon);
        balloon->show(std::move(callback));
        return balloon;
    }

    UFO* showUfo(std::function<void()> callback)
    {
        UFO* ufo = UFO::create();
        scene->addChild(ufo);
        ufo->show(std::move(callback));
        return ufo;
    }

    /// The scene point at the middle of a child sprite of a visitor.
    static anvil::Vec2 middleOf(const anvil::Node* sprite)
    {
        // The centre is taken in the sprite's own coordinates and converted to the scene, so it
        // stays right while the visitor moves or is scaled.
        const anvil::Size size = sprite->getContentSize();
        return sprite->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
    }

    int calls = 0;
};

TEST_F(VisitorsTest, TheBalloonDriftsLeftThenRightInThreeStepsOfAThirdBobbingUpAndDown)
{
    // The same draws as the game's, from a generator with the same seed.
    anvil::Random mirror(kSeed);
    TouristVisit* balloon = showBalloon([this] { ++calls; });
    EXPECT_EQ(balloon->getPosition(), anvil::Vec2(600, 400));
    EXPECT_EQ(balloon->getDirection(), 0);
    EXPECT_EQ(balloon->getBalloon()->getPosition(), anvil::Vec2(0, 70));
    EXPECT_FLOAT_EQ(balloon->getBalloon()->getScale(), 1.3f);
    EXPECT_EQ(balloon->getLuggage()->getPosition(), anvil::Vec2(0, 12));

    // The mirror must draw in the same order as the game, left target first. The remainder of 81
    // less 20 gives -20 to 60.
    const long leftTarget = mirror.lrand48() % 81 - 20;
    // Whole-number division drops the remainder: a target of 1 gives -599 / 3 = -199, so three
    // steps end at x 3 and not at 1.
    const long leftStep = (leftTarget - 600) / 3;
    struct Leg {
        int frames;
        float dx;
        float y;
    };
    // 3.3 s a step: up 20, down 40, up 20.
    for (const Leg& leg : {Leg{99, 1, 420}, Leg{99, 2, 380}, Leg{99, 3, 400}}) {
        frames(leg.frames);
        EXPECT_NEAR(balloon->getPositionX(), 600.0f + leg.dx * static_cast<float>(leftStep), 1e-2f);
        EXPECT_NEAR(balloon->getPositionY(), leg.y, 1e-2f);
    }
    EXPECT_EQ(balloon->getDirection(), 1) << "the next leg turns back";
    // The way back is measured from where the balloon really is, which can be up to two units off
    // the drawn target.
    const float turnX = balloon->getPositionX();
    const long rightTarget = mirror.lrand48() % 141 + 460;
    // The cast applies to the distance before the division, so the fraction is cut off first and
    // the remainder of the division after it.
    const auto rightStep = static_cast<long>(static_cast<float>(rightTarget) - turnX) / 3;
    // Three steps of 99 frames, 3.3 s each.
    frames(297);
    EXPECT_NEAR(balloon->getPositionX(), turnX + 3.0f * static_cast<float>(rightStep), 1e-2f);
    EXPECT_GE(rightTarget, 460);
    EXPECT_LE(rightTarget, 600);
    frames(30 * 60);
    EXPECT_NE(balloon->getParent(), nullptr) << "it never leaves by itself";
    EXPECT_EQ(calls, 0);
}

TEST_F(VisitorsTest, AStepIsAThirdOfTheWayCutToAWholeNumber)
{
    // A seed whose first draw sends the balloon from x 600 to x 0 on its leftward leg.
    std::uint64_t seed = 1;
    while (anvil::Random(seed).lrand48() % 81 - 20 != 0) ++seed;
    struct Case {
        float from;
        float step; // what each of the three steps moves
    };
    // 0 - 600 = -600 gives -200; 0 - 601 = -601 gives -200, the remainder dropped; from 599.5 the
    // distance is cut to -599 first, giving -199.
    for (const Case& c : {Case{600.0f, -200.0f}, Case{601.0f, -200.0f}, Case{599.5f, -199.0f}}) {
        SCOPED_TRACE(c.from);
        // Seeded again for each case, so that the first draw always gives the target 0.
        anvil::random().seed(seed);
        TouristVisit* balloon = TouristVisit::create();
        scene->addChild(balloon);
        balloon->setPosition(c.from, 400.0f);
        // Called directly because show would put the balloon back at x 600 and undo the chosen
        // start.
        balloon->startAnimation(0);
        for (int stepNumber = 1; stepNumber <= 3; ++stepNumber) {
            frames(99);
            // The dropped remainders are never made up: from 601 the balloon ends at x 1, and from
            // 599.5 at x 2.5.
            EXPECT_NEAR(balloon->getPositionX(), c.from + static_cast<float>(stepNumber) * c.step, 1e-2f);
        }
        balloon->removeFromParent();
    }
}

TEST_F(VisitorsTest, OnlyTouchesOnTheLuggageCallBackAndAreClaimed)
{
    TouristVisit* balloon = showBalloon([this] { ++calls; });
    const int* below = listenBelow();
    touchAt(middleOf(balloon->getLuggage()));
    touchAt(middleOf(balloon->getLuggage()));
    EXPECT_EQ(calls, 2) << "every touch on the luggage calls back";
    EXPECT_EQ(*below, 0);
    // Sixty above the balloon's middle is well clear of the luggage hanging below it.
    const anvil::Vec2 onBalloon = middleOf(balloon->getBalloon()) + anvil::Vec2(0, 60);
    touchAt(onBalloon);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(*below, 1) << "a touch beside the luggage passes on";
    EXPECT_NE(balloon->getParent(), nullptr) << "the balloon stays";
}

TEST_F(VisitorsTest, AnEmptyCallbackDoesNothingOnATouch)
{
    // A nullptr becomes an empty std::function; calling that would throw, so both visitors have to
    // test it first.
    TouristVisit* balloon = showBalloon(nullptr);
    touchAt(middleOf(balloon->getLuggage()));
    UFO* ufo = showUfo(nullptr);
    touchAt(middleOf(ufo->getSprite()));
    seconds(1.0f);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the UFO flew off; the balloon stays";
    // The remaining listener is the balloon's; the UFO's was removed along with the UFO.
    EXPECT_EQ(anvil::events().listenerCount(), 1u);
}

class VisitorsOnATabletTest : public VisitorsTest {
protected:
    // A 3:4 frame, for which the balloon's start height is 350 in place of 400.
    VisitorsOnATabletTest() : VisitorsTest(cart_testing::configWithFrame(anvil::Size(768.0f, 1024.0f))) {}
};

TEST_F(VisitorsOnATabletTest, TheBalloonStartsFiftyLower)
{
    TouristVisit* balloon = showBalloon(nullptr);
    EXPECT_EQ(balloon->getPosition(), anvil::Vec2(600, 350));
}

TEST_F(VisitorsTest, TheUfoHopsBetweenFourSpotsForThreeRoundsAndLeavesWithoutCallingBack)
{
    bool gone = false;
    // The tracked type sets the flag when the object is destroyed, which proves that the UFO is
    // freed and not merely taken out of the scene.
    auto* ufo = anvil::create<anvil::testing::Tracked<UFO>>();
    ufo->gone = &gone;
    scene->addChild(ufo);
    ufo->show([this] { ++calls; });
    EXPECT_EQ(ufo->getPosition(), anvil::Vec2(500, 120));
    EXPECT_EQ(ufo->getSprite()->getTexturePath(), UFO::kPicture1);

    struct Moment {
        int frame; // since show, 30 a second
        anvil::Vec2 at;
        const char* picture;
    };
    // Hops at 1.5 s (P1), 3.6 s (P2), 4.6 s (P0) and 6.6 s (P3 again); the second picture for half a
    // second at 0.5, 2.0, 4.1 and 5.1 s.
    const std::vector<Moment> round = {
        {10, {500, 120}, UFO::kPicture1},  {20, {500, 120}, UFO::kPicture2},  {40, {500, 120}, UFO::kPicture1},
        {50, {400, 240}, UFO::kPicture1},  {65, {400, 240}, UFO::kPicture2},  {80, {400, 240}, UFO::kPicture1},
        {115, {150, 120}, UFO::kPicture1}, {130, {150, 120}, UFO::kPicture2}, {145, {200, 240}, UFO::kPicture1},
        {160, {200, 240}, UFO::kPicture2}, {175, {200, 240}, UFO::kPicture1}, {210, {500, 120}, UFO::kPicture1},
    };
    int at = 0;
    for (const Moment& moment : round) {
        SCOPED_TRACE(moment.frame);
        // The table counts frames from show, so each row steps just the difference from the row
        // before.
        frames(moment.frame - at);
        at = moment.frame;
        EXPECT_EQ(ufo->getPosition(), moment.at);
        EXPECT_EQ(ufo->getSprite()->getTexturePath(), moment.picture);
    }
    EXPECT_EQ(ufo->getOpacity(), 0) << "faded in the third hop; nothing shows it again";
    EXPECT_EQ(ufo->getSprite()->getOpacity(), 255) << "a plain node passes no opacity on";
    // A round lasts 6.6 s, so three end at 19.8 s, which is frame 594. The checks stand on either
    // side of it, at 593 and 595.
    frames(593 - at); // 19.77 s
    EXPECT_NE(ufo->getParent(), nullptr);
    frames(2); // 19.83 s
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(anvil::events().listenerCount(), 0u) << "its listener went with it";
}

TEST_F(VisitorsTest, ATouchedUfoFliesUpForHalfASecondCallsBackOnceAndGoes)
{
    UFO* ufo = showUfo([this] { ++calls; });
    const int* below = listenBelow();
    frames(5);
    touchAt(middleOf(ufo->getSprite()) + anvil::Vec2(300, 0)); // beside it: passes on
    EXPECT_EQ(*below, 1);
    const anvil::Vec2 start = ufo->getPosition();
    touchAt(middleOf(ufo->getSprite()));
    EXPECT_EQ(*below, 1);
    frames(9); // 0.3 s of the 0.5 s flight
    // Nine of the flight's 15 frames have run: 600 * 9 / 15 = 360.
    EXPECT_NEAR(ufo->getPositionY(), start.y + 360.0f, 1e-2f);
    touchAt(middleOf(ufo->getSprite())); // during the flight: it starts again from here
    // The second touch began a new flight of 15 frames. Had the first gone on, it would have ended
    // six frames after that touch and called back already.
    frames(14);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(ufo->getParent(), nullptr);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(60);
    // Two touches started two flights, yet just the one that reached its end calls back.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(anvil::events().listenerCount(), 1u) << "only the test's own listener is left";
}

} // namespace
