// Tests of the running-text strip: its factory, the queue and the timing of the runs.
#include "game/ui/Marquee.h"

#include <gtest/gtest.h>

#include "engine/node/Label.h"
#include "tests/game/ui/UiFixture.h"

namespace {

// Drives a running-text strip through simulated time and checks what its label shows, where it
// stands and how many messages wait. The fixture gives each test a fresh strip, 400 by 40 with
// font size 24, already added to the scene. The timed tests rest on one cycle: a run of 30
// seconds, then a pause of about a second, after which the label takes the next queued message or,
// with an empty queue, repeats the last one.
class MarqueeTest : public ui_testing::UiTest {
protected:
    MarqueeTest()
    {
        marquee = Marquee::create(anvil::Rect(0.0f, 0.0f, 400.0f, 40.0f), 24.0f);
        scene->addChild(marquee);
    }

    [[nodiscard]] std::string shown() const { return marquee->getLabel()->getString(); }

    Marquee* marquee = nullptr;
};

TEST_F(MarqueeTest, FactorySetsTheWindowAndFontBeforeBuilding)
{
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(marquee->getClipRect().size, anvil::Size(400.0f, 40.0f));
    EXPECT_FLOAT_EQ(marquee->getLabel()->getFontSize(), 24.0f);
    EXPECT_EQ(marquee->getLabel()->getFontName(), "Assets/Font/ComicNeue-Bold.ttf");
    EXPECT_EQ(marquee->getLabel()->getAnchorPoint(), anvil::Vec2(0.0f, 0.5f));
    EXPECT_FALSE(marquee->isShowing());
}

TEST_F(MarqueeTest, EmptyMessageIsIgnoredEvenWhileIdle)
{
    marquee->addMessage("");
    EXPECT_FALSE(marquee->isShowing());
    EXPECT_EQ(marquee->getPendingCount(), 0u);
    EXPECT_EQ(marquee->getLabel()->getNumberOfRunningActions(), 0u);

    // The first message goes straight to the label, so a pending count of 0 shows that the empty
    // one was not queued behind it.
    marquee->addMessage("first");
    marquee->addMessage("");
    EXPECT_EQ(marquee->getPendingCount(), 0u);
}

TEST_F(MarqueeTest, RunCarriesTheRightEndToTheLeftEdgeIn30Seconds)
{
    marquee->addMessage("hello");
    const float width = marquee->getLabel()->getContentSize().width;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(marquee->getLabel()->getPosition(), anvil::Vec2(0.0f, 0.0f));

    seconds(15.0f);
    // The run covers the text width plus 200 at an even speed: a text 100 wide stands at -150
    // after 15 seconds and at -300 after 30.
    EXPECT_NEAR(marquee->getLabel()->getPositionX(), -(width + 200.0f) / 2.0f, 1.0f);
    seconds(15.0f);
    EXPECT_NEAR(marquee->getLabel()->getPositionX(), -(width + 200.0f), 0.01f);
    EXPECT_TRUE(marquee->getLabel()->isVisible());
    frames(2);
    EXPECT_FALSE(marquee->getLabel()->isVisible()) << "hidden during the pause";
}

TEST_F(MarqueeTest, SecondMessageWaitsForTheWholeRunThenRepeats)
{
    marquee->addMessage("first");
    marquee->addMessage("second");
    EXPECT_EQ(shown(), "first");
    EXPECT_EQ(marquee->getPendingCount(), 1u);

    seconds(30.5f); // the pause after the run is not over yet
    EXPECT_EQ(shown(), "first");
    seconds(1.0f);
    EXPECT_EQ(shown(), "second");
    EXPECT_EQ(marquee->getPendingCount(), 0u);
    frames(2);
    EXPECT_TRUE(marquee->getLabel()->isVisible());
    // The second run has already been moving for a moment, at (width + 200) / 30 units per second,
    // hence the wide tolerance around the start.
    EXPECT_NEAR(marquee->getLabel()->getPositionX(), 0.0f, 20.0f);

    seconds(31.0f);
    EXPECT_EQ(shown(), "second") << "the last message runs again";
    EXPECT_EQ(marquee->getPendingCount(), 0u);
}

TEST_F(MarqueeTest, MessageAddedDuringARunWaitsForItsEnd)
{
    marquee->addMessage("first");
    seconds(10.0f);
    marquee->addMessage("later");
    EXPECT_EQ(shown(), "first");
    seconds(20.5f);
    EXPECT_EQ(shown(), "first");
    seconds(1.0f);
    EXPECT_EQ(shown(), "later");
}

TEST_F(MarqueeTest, ShowDuringARunRestartsItWithOneChain)
{
    marquee->addMessage("first");
    marquee->addMessage("queued");
    seconds(10.0f);
    marquee->show("now");
    EXPECT_EQ(shown(), "now");
    EXPECT_EQ(marquee->getLabel()->getPosition(), anvil::Vec2(0.0f, 0.0f));
    EXPECT_EQ(marquee->getLabel()->getNumberOfRunningActions(), 1u);

    // The first run would have ended 21 s after the call; only the new run's end moves the queue on.
    seconds(25.0f);
    EXPECT_EQ(shown(), "now");
    EXPECT_EQ(marquee->getPendingCount(), 1u);
    EXPECT_EQ(marquee->getLabel()->getNumberOfRunningActions(), 1u);
    // This makes 31.5 seconds since the call, past the new run and its pause, so the message that
    // stayed in the queue through show() comes up.
    seconds(6.5f);
    EXPECT_EQ(shown(), "queued");
    EXPECT_EQ(marquee->getLabel()->getNumberOfRunningActions(), 1u);
}

} // namespace
