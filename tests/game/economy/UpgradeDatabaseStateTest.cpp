// Tests of the economy's saved state: load rules, first entry of an area, saving, coins and getters.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "tests/game/economy/EconomyFixture.h"

namespace {

// Checks how UpgradeDatabase turns stored values into its fields, writes them back, and derives
// prices, delays and coin totals from them. A load test seeds the key-value store, enters an area
// through loadArea and compares public fields or getters; a save test sets fields, calls
// saveToLocal and reads the store. Area keys end in the area's id, as in current_gold_3, while
// num_of_diamond has no suffix and is shared. Seeding has to come before the load that should see
// it.
class EconomyStateTest : public EconomyFixture {
protected:
    UpgradeDatabase loadArea(int id)
    {
        // The area must be current before loadSavedValues runs, since the load takes its keys from
        // it. The returned database points at the fixture's lang_, so it must not outlive the
        // test.
        enterCity(id);
        UpgradeDatabase db;
        db.stringLang = &lang_;
        db.loadSavedValues();
        return db;
    }
};

TEST_F(EconomyStateTest, DefaultsOfANewEconomy)
{
    const UpgradeDatabase db;
    EXPECT_EQ(db.stringLang, nullptr);
    EXPECT_EQ(db.collectedGold, 0.0);
    EXPECT_EQ(db.numOfDiamond, 0);
    EXPECT_EQ(db.currentGold, 0.0);
    EXPECT_EQ(db.priceMultiplier, 1.0f);
    EXPECT_EQ(db.tapFactor, 1.0f);
    EXPECT_EQ(db.customerDelay, 14.0f);
    EXPECT_EQ(db.murrowFriendDelay, -1.0f);
    EXPECT_EQ(db.tapMultiplier, 1.0f);
    EXPECT_EQ(db.feverMultiplier, 1.2f);
    EXPECT_EQ(db.tapsPerFever, 50);
    EXPECT_EQ(db.zibbetRecord, 0);
    EXPECT_EQ(db.priceBonus, 0.0f);
    EXPECT_EQ(db.zibbetPrice, 1);
    EXPECT_EQ(db.tapCount, 1);
    EXPECT_TRUE(db.caveItems.empty() && db.forgeItems.empty() && db.summonItems.empty() && db.shopItems.empty());
}

TEST_F(EconomyStateTest, FreshInstallInTheFirstArea)
{
    const UpgradeDatabase db = loadArea(1);
    EXPECT_EQ(db.numOfDiamond, 0);
    EXPECT_EQ(db.collectedGold, 0.0);
    EXPECT_EQ(db.currentGold, 0.0);
    EXPECT_EQ(db.zibbetPrice, 1);
    EXPECT_EQ(db.zibbetRecord, 0); // the float figures of a fresh install are the "never written" rows below
}

// One row of the load table. The optional keeps a written 0 apart from an absent key, though both
// end in the default.
struct FloatLoadCase {
    const char* key;
    std::optional<float> stored; ///< none: the key was never written, as on a fresh install
    float expected;
};

TEST_F(EconomyStateTest, FloatLoadRules)
{
    // A stored 0 reads as the default: 1 for the tap multiplier, 14 for the customer delay, -1 for
    // the friend delay. Beyond that, the tap multiplier is capped at 34 but keeps -2, a customer
    // delay of -3 rises to 0.5, and a friend delay of -7 becomes -1.
    const FloatLoadCase cases[] = {
        {"tap_multiplier", 0.0f, 1.0f},      {"tap_multiplier", 40.0f, 34.0f},
        {"tap_multiplier", 34.0f, 34.0f},    {"tap_multiplier", 12.5f, 12.5f},
        {"tap_multiplier", -2.0f, -2.0f},    {"customer_delay", 0.0f, 14.0f},
        {"customer_delay", -3.0f, 0.5f},     {"customer_delay", 9.25f, 9.25f},
        {"murrow_friend_delay", 0.0f, -1.0f}, {"murrow_friend_delay", -7.0f, -1.0f},
        {"murrow_friend_delay", 42.5f, 42.5f}, {"tap_multiplier", std::nullopt, 1.0f},
        {"customer_delay", std::nullopt, 14.0f}, {"murrow_friend_delay", std::nullopt, -1.0f},
    };
    for (const FloatLoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? std::to_string(*c.stored) : "never written"));
        const std::string stored = std::string(c.key) + "_1";
        // The rows share one store, so an absent key has to be removed, not just skipped.
        // Otherwise the last tap_multiplier row would read the -2 left by an earlier row.
        if (c.stored) store().setFloat(stored, *c.stored);
        else store().remove(stored);
        const UpgradeDatabase db = loadArea(1);
        const std::string key = c.key;
        // Keys other than the two named here fall through to murrowFriendDelay, so a new key in
        // the table needs its own branch.
        const float loaded = key == "tap_multiplier"   ? db.tapMultiplier
                             : key == "customer_delay" ? db.customerDelay
                                                       : db.murrowFriendDelay;
        EXPECT_EQ(loaded, c.expected);
    }
}

TEST_F(EconomyStateTest, IntAndDoubleLoadRules)
{
    store().setInt("zibbet_price_1", 0);
    EXPECT_EQ(loadArea(1).zibbetPrice, 1);
    store().setInt("zibbet_price_1", -7);
    EXPECT_EQ(loadArea(1).zibbetPrice, -7);
    store().setInt("zibbet_price_1", 250);
    store().setInt("zibbet_record_1", 77);
    store().setInt("num_of_diamond", 12);
    // 1e30 has no exact float form, so the exact comparison below would fail if the total passed
    // through a float.
    store().setDouble("collected_gold_1", 1e30);
    store().setDouble("current_gold_1", -40.5);
    const UpgradeDatabase db = loadArea(1);
    EXPECT_EQ(db.zibbetPrice, 250);
    EXPECT_EQ(db.zibbetRecord, 77);
    EXPECT_EQ(db.numOfDiamond, 12);
    EXPECT_EQ(db.collectedGold, 1e30);
    EXPECT_EQ(db.currentGold, -40.5);
}

TEST_F(EconomyStateTest, KeysBelongToTheCurrentArea)
{
    store().setDouble("current_gold_3", 300.0);
    store().setDouble("collected_gold_3", 900.0);
    // Written without an area suffix: areas 3 and 6 both read these 5 diamonds, while area 3's
    // coins and multiplier stay invisible to area 1.
    store().setInt("num_of_diamond", 5);
    store().setFloat("tap_multiplier_3", 7.0f);
    EXPECT_EQ(loadArea(1).currentGold, 0.0);
    EXPECT_EQ(loadArea(1).tapMultiplier, 1.0f);
    const UpgradeDatabase third = loadArea(3);
    EXPECT_EQ(third.currentGold, 300.0);
    EXPECT_EQ(third.collectedGold, 900.0);
    EXPECT_EQ(third.tapMultiplier, 7.0f);
    EXPECT_EQ(third.numOfDiamond, 5);
    EXPECT_EQ(loadArea(6).numOfDiamond, 5);
}

TEST_F(EconomyStateTest, FirstEntryOfAnotherAreaStartsWithOneCoin)
{
    const UpgradeDatabase fresh = loadArea(2);
    EXPECT_EQ(fresh.collectedGold, 1.0);
    EXPECT_EQ(fresh.currentGold, 1.0);

    // Lifetime coins of 0 win over whatever the current coins read.
    store().setDouble("collected_gold_4", 0.0);
    store().setDouble("current_gold_4", 5000.0);
    const UpgradeDatabase reset = loadArea(4);
    EXPECT_EQ(reset.collectedGold, 1.0);
    EXPECT_EQ(reset.currentGold, 1.0);

    // A lifetime total of 0.25 is enough to count as started, so current coins of 0 stay 0 instead
    // of being raised to 1.
    store().setDouble("collected_gold_5", 0.25);
    store().setDouble("current_gold_5", 0.0);
    const UpgradeDatabase started = loadArea(5);
    EXPECT_EQ(started.collectedGold, 0.25);
    EXPECT_EQ(started.currentGold, 0.0);

    // Area 1 is exempt from the starting coin: its lifetime total stays 0 and its 30 current coins
    // are kept.
    store().setDouble("current_gold_1", 30.0);
    const UpgradeDatabase first = loadArea(1);
    EXPECT_EQ(first.collectedGold, 0.0);
    EXPECT_EQ(first.currentGold, 30.0);
}

// Loading leaves the area locked; the unlock happens in saveToLocal, so the check before the save
// matters as much as the one after.
TEST_F(EconomyStateTest, FirstSaveUnlocksANewArea)
{
    UpgradeDatabase db = loadArea(2);
    EXPECT_FALSE(City::getCityById(2)->unlocked);
    db.saveToLocal();
    EXPECT_TRUE(City::getCityById(2)->unlocked);
}

TEST_F(EconomyStateTest, SaveWritesTheNineKeysOfTheArea)
{
    UpgradeDatabase db = loadArea(4);
    db.numOfDiamond = 9;
    db.collectedGold = 1234.5;
    db.currentGold = -20.0;
    db.tapMultiplier = 3.5f;
    db.tapFactor = 2.0f;
    db.zibbetPrice = 77;
    db.priceBonus = 5.0f;
    db.priceMultiplier = 2.0f;
    db.zibbetRecord = 31;
    db.customerDelay = 8.25f;
    db.murrowFriendDelay = 44.5f;
    clock_->setNowMs(kTestStartMs + 4321);
    db.saveToLocal();

    EXPECT_EQ(store().getInt("num_of_diamond"), 9);
    EXPECT_FALSE(store().has("num_of_diamond_4"));
    EXPECT_EQ(store().getDouble("collected_gold_4"), 1234.5);
    EXPECT_EQ(store().getDouble("current_gold_4"), -20.0);
    EXPECT_EQ(store().getFloat("tap_multiplier_4"), 3.5f);
    EXPECT_EQ(store().getInt("zibbet_price_4"), 77);
    EXPECT_EQ(store().getInt("zibbet_record_4"), 31);
    EXPECT_EQ(store().getFloat("customer_delay_4"), 8.25f);
    EXPECT_EQ(store().getFloat("murrow_friend_delay_4"), 44.5f);
    EXPECT_EQ(store().getDouble("enter_bg_time_4"), static_cast<double>(kTestStartMs + 4321));
    EXPECT_FALSE(store().has("current_gold_1"));

    const UpgradeDatabase reloaded = loadArea(4);
    EXPECT_EQ(reloaded.currentGold, -20.0);
    EXPECT_EQ(reloaded.zibbetPrice, 77);
    EXPECT_EQ(reloaded.murrowFriendDelay, 44.5f);
}

TEST_F(EconomyStateTest, CoinOperations)
{
    UpgradeDatabase db = loadArea(1);
    db.currentGold = 30.0;
    db.collectedGold = 100.0;
    // A negative amount goes through both totals with no floor at zero: 30 - 50 = -20 and 100 - 50
    // = 50.
    db.collectGold(-50.0);
    EXPECT_EQ(db.currentGold, -20.0);
    EXPECT_EQ(db.collectedGold, 50.0);

    db.zibbetPrice = 3;
    db.tapMultiplier = 1.5f;
    db.tapFactor = 4.0f; // not part of a tap credit
    // Credits 3 * 1.5 * 2 = 9, taking -20 to -11. Including tapFactor would credit 36 and end at
    // 16.
    db.collectGoldOnTap(2.0f);
    EXPECT_EQ(db.currentGold, -11.0);

    // The float product loses the digits a double would keep.
    db.currentGold = 0.0;
    // 2^24 + 1 is the first positive integer a float cannot hold; it rounds to 16777216.
    db.zibbetPrice = 16777217;
    db.tapMultiplier = 1.0f;
    db.collectGoldOnTap(1.0f);
    EXPECT_EQ(db.currentGold, 16777216.0);

    db.currentGold = 0.0;
    db.zibbetPrice = 1 << 20;
    // 2^20 * 2^20 is 2^40, far above INT_MAX, so the product has to be formed in a type wider than
    // int.
    db.sellZibbet(1 << 20);
    EXPECT_EQ(db.currentGold, 1099511627776.0);
}

struct PriceCase {
    int city;
    int expected;
};

TEST_F(EconomyStateTest, WeaponPriceWithBonusMultiplierAndArea)
{
    // Five of the seven areas give (10 + 0.5) * 2 = 21; dropping the fraction before multiplying
    // would give 20. Area 2 raises the price to 24 and area 7 doubles it to 42.
    const PriceCase cases[] = {{1, 21}, {2, 24}, {3, 21}, {4, 21}, {5, 21}, {6, 21}, {7, 42}};
    for (const PriceCase& c : cases) {
        UpgradeDatabase db = loadArea(c.city);
        db.zibbetPrice = 10;
        db.priceBonus = 0.5f;
        db.priceMultiplier = 2.0f;
        EXPECT_EQ(db.getZibbetPrice(), c.expected) << "area " << c.city;
    }
}

TEST_F(EconomyStateTest, WeaponPriceSaturatesInsteadOfOverflowing)
{
    for (int city : {1, 2, 7}) {
        SCOPED_TRACE(city);
        UpgradeDatabase db = loadArea(city);
        db.zibbetPrice = INT_MAX;
        db.priceMultiplier = 2.0f;
        EXPECT_EQ(db.getZibbetPrice(), INT_MAX);
        db.zibbetPrice = 1;
        db.priceBonus = -1e20f;
        db.priceMultiplier = 1.0f;
        EXPECT_EQ(db.getZibbetPrice(), INT_MIN);
        db.priceBonus = 0.0f;
        // Converting NaN to int is undefined in C++, so this case needs a result of its own, 0.
        db.priceMultiplier = std::nanf("");
        EXPECT_EQ(db.getZibbetPrice(), 0);
    }
    UpgradeDatabase doubled = loadArea(7);
    // 1500000000 fits an int, but doubled it is 3000000000, above the INT_MAX of 2147483647; the
    // negative price mirrors this at the lower end.
    doubled.zibbetPrice = 1500000000;
    EXPECT_EQ(doubled.getZibbetPrice(), INT_MAX);
    doubled.zibbetPrice = -1500000000;
    EXPECT_EQ(doubled.getZibbetPrice(), INT_MIN);
    UpgradeDatabase bonus = loadArea(2);
    bonus.zibbetPrice = 2000000000;
    EXPECT_EQ(bonus.getZibbetPrice(), INT_MAX);
}

TEST_F(EconomyStateTest, DelaysAndMultipliersPerArea)
{
    for (int city = 1; city <= 7; ++city) {
        SCOPED_TRACE(city);
        UpgradeDatabase db = loadArea(city);
        db.customerDelay = 14.0f;
        db.murrowFriendDelay = 60.0f;
        db.feverMultiplier = 1.2f;
        db.tapMultiplier = 3.0f;
        db.tapFactor = 1.5f;
        EXPECT_EQ(db.getCustomerDelay(), city == 3 ? 14.0f * 0.7f : 14.0f);
        EXPECT_EQ(db.getMurrowFriendDelay(), city == 3 ? 42.0f : 60.0f);
        EXPECT_EQ(db.getCurrentFeverMultiplier(), city == 6 ? 2.4f : 1.2f);
        EXPECT_EQ(db.getTapMultiplier(), 4.5f);
        // Exactly -1 passes through unscaled in all seven areas. Area 3 would otherwise turn it
        // into -0.7, which no longer matches the default.
        db.murrowFriendDelay = -1.0f;
        EXPECT_EQ(db.getMurrowFriendDelay(), -1.0f);
    }
    UpgradeDatabase third = loadArea(3);
    third.customerDelay = 14.0f;
    EXPECT_FLOAT_EQ(third.getCustomerDelay(), 9.8f);
    // The exemption is an exact match: a value one float step below -1 is scaled like any other
    // delay.
    third.murrowFriendDelay = -1.0000001f;
    EXPECT_EQ(third.getMurrowFriendDelay(), -1.0000001f * 0.7f);
}

} // namespace
