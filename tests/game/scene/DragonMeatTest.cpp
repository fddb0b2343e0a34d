// Dragon Meat: the evening offer by the local hour, the purchase saved at once, the row's countdown and the
// end of the bonus after ten hours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// Drives one timed purchase through a whole scene: a press on the first forge row opens an offer,
// the offer's button pays and stamps a start time, and the running scene turns that stamp into a
// countdown and a price bonus. The store, the scene and the figures in db() are checked side by
// side, because a run has to begin and end in all three. Flags, stamps and the hour a scene should
// find at its start are set before startForge(); balances are set after it.
constexpr const char* kStartKey = "orange_juice_1";
constexpr double kCost = 5'000'000.0;

class DragonMeat : public SceneTest {
protected:
    DragonMeat()
    {
        store().setBool("first_time_welcome", true);
        clock->setLocalHour(18, 30);
    }

    void startForge()
    {
        start();
        db().collectedGold = 1.0e7; // the forge is open: the frame loop runs
    }

    UpgradeItem* meat() { return db().forgeItems[0]; }
    [[nodiscard]] const std::string& text(std::size_t slot) const { return scene->getStringLang()->getText(slot); }
    [[nodiscard]] std::string priceText() { return meat()->priceText->getString(); }

    /// Presses the row and answers its offer.
    void buyMeat()
    {
        buy(meat());
        ASSERT_EQ(popups().size(), 1U);
        confirm(popups().front());
    }


    // Reads the price at the time of the call, so a check made after a price change expects the
    // new five percent, not the one from the purchase.
    [[nodiscard]] float bonusOfThePrice() const { return static_cast<float>(db().zibbetPrice) * 0.05f; }
};

struct HourCase {
    int hour;
    int minute;
    bool offered;
};

class DragonMeatHours : public DragonMeat, public ::testing::WithParamInterface<HourCase> {};

TEST_P(DragonMeatHours, OfferedFromSixToBeforeNine)
{
    const HourCase when = GetParam();
    startForge();
    clock->setLocalHour(when.hour, when.minute); // the hour of the press counts, not that of the set-up
    buy(meat());
    ASSERT_EQ(popups().size(), 1U);
    Popup* popup = popups().front();
    EXPECT_EQ(popup->getTitle(), "Dragon Meat");
    EXPECT_EQ(popup->getMessage(), text(when.offered ? 73 : 72));
    EXPECT_EQ(popup->getButtonText(), text(when.offered ? 58 : 19));
}

// Both edges from both sides: 18:00 is the first minute with an offer, and 21:00 is already too
// late.
INSTANTIATE_TEST_SUITE_P(Evening, DragonMeatHours,
                         ::testing::Values(HourCase{17, 59, false}, HourCase{18, 0, true}, HourCase{20, 59, true},
                                           HourCase{21, 0, false}));

TEST_F(DragonMeat, PurchasePaysFiveMillionAndRaisesThePriceSavedAtOnce)
{
    startForge();
    db().currentGold = kCost + 40.0;
    const double lifetime = db().collectedGold;
    buy(meat());
    seconds(0.3f);
    // Pressed directly instead of through buyMeat(), and no frames are asked for before the
    // checks, so a save left to the next periodic one would show up as pending.
    press(buttonTagged(popups().front(), Popup::kActionTag));

    EXPECT_EQ(store().pendingCount(), 0U) << "the payment and the start are committed together, at once";
    EXPECT_DOUBLE_EQ(db().currentGold, 40.0);
    // The price leaves the lifetime count as well as the coins in hand: 10,000,000 falls to
    // 5,000,000 while 5,000,040 falls to 40.
    EXPECT_DOUBLE_EQ(db().collectedGold, lifetime - kCost);
    EXPECT_DOUBLE_EQ(store().getDouble("current_gold_1"), 40.0);
    EXPECT_EQ(static_cast<std::int64_t>(store().getDouble(kStartKey)), clock->nowMs());
    EXPECT_EQ(scene->getDragonMeatStartTime(), clock->nowMs());
    EXPECT_FLOAT_EQ(db().priceBonus, bonusOfThePrice());
}

TEST_F(DragonMeat, PurchaseShortOfCoinsNamesWhatIsMissing)
{
    startForge();
    db().currentGold = kCost - 1000.0;
    buyMeat();
    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front()->getMessage(), Util::string_format(text(65), Util::formatMoney(1000.0).c_str()));
    // A start time of 0 means that no run is active; a refused purchase must leave it so, with no
    // key stored.
    EXPECT_EQ(scene->getDragonMeatStartTime(), 0);
    EXPECT_FALSE(store().has(kStartKey));
    EXPECT_EQ(db().priceBonus, 0.0f);
}

TEST_F(DragonMeat, RowCountsTenHoursDownThenShowsNotAvailable)
{
    startForge();
    db().currentGold = kCost;
    buyMeat();
    waitSeconds(1);
    EXPECT_EQ(priceText(), "09:59:59");
    // A weapon bought meanwhile: the bonus follows the price.
    db().zibbetPrice = db().zibbetPrice + 200;
    // Together with the first second this makes 35,999 of the 36,000 seconds, so exactly one is
    // left.
    waitSeconds(35998);
    EXPECT_EQ(priceText(), "00:00:01");
    EXPECT_FLOAT_EQ(db().priceBonus, bonusOfThePrice());
    // Still selling: the row says so.
    buy(meat());
    EXPECT_EQ(popups().back()->getMessage(), text(74));

    waitSeconds(1);
    EXPECT_EQ(priceText(), "N/A");
    EXPECT_EQ(db().priceBonus, 0.0f);
    EXPECT_FALSE(store().has(kStartKey));
    EXPECT_EQ(scene->getDragonMeatStartTime(), 0);
}

TEST_F(DragonMeat, BoughtAtHalfPastEightRunsTillHalfPastSixWithThePermanentDoubler)
{
    store().setBool("murrow_x2_1", true);
    clock->setLocalHour(20, 30);
    startForge();
    ASSERT_TRUE(scene->isX2Forever());
    db().currentGold = kCost;
    buyMeat();
    // 20:30 plus 9:59:59 is 06:29:59, far outside the offer hours: these limit the purchase, not a
    // run already started.
    waitSeconds(36000 - 1);
    EXPECT_EQ(clock->localTime().hour, 6);
    EXPECT_EQ(clock->localTime().minute, 29);
    EXPECT_EQ(priceText(), "00:00:01");
    waitSeconds(1);
    EXPECT_EQ(priceText(), "N/A");
    EXPECT_EQ(db().priceBonus, 0.0f);
}

TEST_F(DragonMeat, RunLeftFromAClosedGameEndsAtTheFirstCheck)
{
    store().setDouble(kStartKey, static_cast<double>(clock->nowMs() - 36'000'000));
    startForge();
    EXPECT_EQ(db().priceBonus, 0.0f);
    // The start alone already withholds the bonus, but the expired stamp stays until the frame
    // loop makes its check; 31 frames are just over one second.
    EXPECT_NE(scene->getDragonMeatStartTime(), 0);
    frames(31);
    EXPECT_EQ(priceText(), "N/A");
    EXPECT_EQ(scene->getDragonMeatStartTime(), 0);
    EXPECT_FALSE(store().has(kStartKey));
}

TEST_F(DragonMeat, StartAheadOfTheClockNeverRunsLongerThanTenHours)
{
    // The clock was set back five hours after the purchase.
    store().setDouble(kStartKey, static_cast<double>(clock->nowMs() + 5 * 3'600'000));
    startForge();
    frames(31);
    EXPECT_EQ(priceText(), "10:00:00");
    EXPECT_FLOAT_EQ(db().priceBonus, bonusOfThePrice());
    // The stored start lay five hours ahead, so capping only the displayed time would leave five
    // hours to run here. The end after ten hours requires the run itself to count from the
    // present.
    waitSeconds(36000);
    EXPECT_EQ(priceText(), "N/A");
    EXPECT_EQ(db().priceBonus, 0.0f);
}

} // namespace
} // namespace scene_testing
