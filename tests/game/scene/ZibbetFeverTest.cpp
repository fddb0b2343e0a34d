// Tests of the fever and summon banner: its texts, the summon clock and its looping animation.
#include <gtest/gtest.h>

#include <string>

#include "CartFixture.h"
#include "engine/loader/Timeline.h"
#include "engine/ui/Text.h"
#include "game/scene/ZibbetFever.h"

namespace {

// The constructor loads the main layout and looks up the banner in it. It leaves a null pointer
// when either is absent, because ASSERT cannot be used in a constructor; each test that uses the
// banner therefore checks it first.
class ZibbetFeverTest : public cart_testing::CartTest {
protected:
    ZibbetFeverTest()
    {
        anvil::Node* root = loadMainLayout();
        banner = root != nullptr ? root->getChildByName<ZibbetFever>("zibbet_fever") : nullptr;
    }

    [[nodiscard]] std::string textOf(const char* holder) const
    {
        // Reads the text node below the named holder: "bg" holds the title and "multiplier_bg" the
        // line for the multiplier or the clock. A wrong holder name ends in a null pointer here.
        return banner->getChildByName(holder)->getChildByName<anvil::Text>("text")->getString();
    }

    ZibbetFever* banner = nullptr;
};

TEST_F(ZibbetFeverTest, BuiltHiddenFromTheMainLayoutWithItsTimeline)
{
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    ASSERT_NE(banner->getTimeline(), nullptr);
    EXPECT_TRUE(banner->getTimeline()->hasAnimation("bg_fade"));
}

struct MultiplierCase {
    float multiplier;
    const char* shown;
};

// Joins the loaded banner with a parameter, so every case gets a newly built banner.
class FeverMultiplierTest : public ZibbetFeverTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(FeverMultiplierTest, CrazyModeShowsTheMultiplierRoundedUp)
{
    ASSERT_NE(banner, nullptr);
    banner->show(nullptr, GetParam().multiplier);
    // The multiplier is rounded up to one decimal, and a whole number shows none: 1.21 reads x1.3
    // and 2.0 reads x2. The float 1.2f lies slightly above 1.2; its product with ten is 12 in
    // float, but in double it would round up to x1.3.
    EXPECT_EQ(textOf("multiplier_bg"), GetParam().shown);
    EXPECT_EQ(textOf("bg"), "CRAZY MODE");
    EXPECT_EQ(banner->getInfo()->getString(), GetParam().shown);
    EXPECT_TRUE(banner->isVisible());
}

// 1.4000001 is the single-precision multiplier after the first raise of 0.2: rounded up it reads x1.5.
INSTANTIATE_TEST_SUITE_P(Multipliers, FeverMultiplierTest,
                         ::testing::Values(MultiplierCase{1.2f, "Multiplier: x1.2"},
                                           MultiplierCase{2.4f, "Multiplier: x2.4"},
                                           MultiplierCase{1.2f + 0.2f, "Multiplier: x1.5"},
                                           MultiplierCase{2.0f, "Multiplier: x2"},
                                           MultiplierCase{1.21f, "Multiplier: x1.3"}));

TEST_F(ZibbetFeverTest, ShownBannerLoopsItsAnimation)
{
    ASSERT_NE(banner, nullptr);
    banner->show(nullptr, 1.2f);
    anvil::Timeline* timeline = banner->getTimeline();
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getCurrentAnimation(), "bg_fade");
    seconds(3.0f);
    EXPECT_TRUE(timeline->isPlaying());
    // The looping timeline is a single action, however long it has run.
    EXPECT_EQ(banner->getNumberOfRunningActions(), 1u);

    // Hiding and showing again must not start a second action beside the first, so the count stays
    // at one.
    banner->setVisible(false);
    banner->showTouristVisit(nullptr, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(banner->getNumberOfRunningActions(), 1u);
}

TEST_F(ZibbetFeverTest, SummonReplacesTheCrazyModeTexts)
{
    ASSERT_NE(banner, nullptr);
    banner->show(nullptr, 1.2f);
    banner->showTouristVisit(nullptr, 1);
    EXPECT_EQ(textOf("bg"), "WARRIORS SUMMON!");
    // The full minute is there as soon as the summon is shown, before any clock update.
    EXPECT_EQ(textOf("multiplier_bg"), "Time: 01:00");
    EXPECT_EQ(banner->getTitle()->getString(), "WARRIORS SUMMON!");
    EXPECT_TRUE(banner->isVisible());

    // The banner is shared by both modes, so going back must replace both texts again.
    banner->show(nullptr, 2.4f);
    EXPECT_EQ(textOf("bg"), "CRAZY MODE");
    EXPECT_EQ(textOf("multiplier_bg"), "Multiplier: x2.4");
}

struct ClockCase {
    float seconds;
    const char* shown;
};

class SummonClockTest : public ZibbetFeverTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SummonClockTest, ClockShowsMinutesAndSecondsLeft)
{
    ASSERT_NE(banner, nullptr);
    // The summon is shown first, so that the clock has a text to write to.
    banner->showTouristVisit(nullptr, 1);
    banner->updateTouristVisitTimer(nullptr, GetParam().seconds);
    EXPECT_EQ(textOf("multiplier_bg"), GetParam().shown);
}

// Fractions are dropped: 59.5 reads 00:59, and 0.4 already reads 00:00. From 60 on the seconds
// carry into minutes, so 61 gives 01:01.
INSTANTIATE_TEST_SUITE_P(Clock, SummonClockTest,
                         ::testing::Values(ClockCase{60.0f, "Time: 01:00"}, ClockCase{59.5f, "Time: 00:59"},
                                           ClockCase{5.9f, "Time: 00:05"}, ClockCase{10.0f, "Time: 00:10"},
                                           ClockCase{0.4f, "Time: 00:00"}, ClockCase{61.0f, "Time: 01:01"}));

TEST_F(ZibbetFeverTest, ClockBeforeAnyShowIsIgnored)
{
    // Created without the layout, this banner has none of the text holders.
    ZibbetFever* bare = ZibbetFever::create();
    ASSERT_NE(bare, nullptr);
    bare->updateTouristVisitTimer(nullptr, 30.0f);
    bare->show(nullptr, 1.2f); // no children: logged, not a crash
    // The log names the missing holder, and the banner still becomes visible.
    EXPECT_TRUE(wasLogged("\"multiplier_bg\""));
    EXPECT_TRUE(bare->isVisible());
}

} // namespace
