// Tests of the upgrade rules: payment, effects, level chains, previews and purchases that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ItemFile.h"

namespace {

// Runs the upgrade rules on an economy that SetUp builds for city 1, along two paths. buy() calls
// doUpgradeItem directly and so checks how effects, costs and levels follow from one purchase to
// the next; upgradeItem adds the payment, the callback for missing coins and the write to the item
// file. Tests that replace db_ with a new makeEconomy() either need an untouched start for each
// case or read back what earlier purchases wrote. The last two tests damage the file after
// loading, so that the purchase fails only when it is written.
class UpgradeRulesTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        enterCity(1);
        db_ = makeEconomy();
    }

    /// One purchase with its effect, without payment or file: the rules alone.
    void buy(UpgradeItem* item, int times = 1)
    {
        for (int i = 0; i < times; ++i) db_->doUpgradeItem(item, false);
    }
    /// Purchases until the item is maxed; returns how many it took.
    int buyUntilMaxed(UpgradeItem* item, int atMost = 1000)
    {
        int purchases = 0;
        // The limit ends the loop for an item that never maxes; the count returned is then atMost,
        // which fails the caller's comparison instead of hanging the run.
        while (!item->isMaxed() && purchases < atMost) {
            buy(item);
            ++purchases;
        }
        return purchases;
    }
    // The pointer comes from the list of the economy that db_ holds at the time of the call, so
    // after db_ is replaced these helpers must be called again to reach the new items.
    UpgradeItem* cave(std::size_t i) { return db_->caveItems[i]; }
    UpgradeItem* forge(std::size_t i) { return db_->forgeItems[i]; }
    UpgradeItem* summon(std::size_t i) { return db_->summonItems[i]; }

    std::unique_ptr<UpgradeDatabase> db_;
};

// The first purchase uses up all 25 coins, so a balance equal to the cost is enough. The second
// costs 110: the 500 collected coins would cover it, but only the current 0 counts, so the
// callback runs once and nothing else changes.
TEST_F(UpgradeRulesTest, PaymentUsesCurrentCoinsOnly)
{
    UpgradeItem* skull = cave(0);
    db_->currentGold = 25.0;
    db_->collectedGold = 500.0;
    int shortOfCoins = 0;
    db_->upgradeItem(skull, [&] { ++shortOfCoins; });
    EXPECT_EQ(shortOfCoins, 0);
    EXPECT_EQ(db_->currentGold, 0.0);
    EXPECT_EQ(db_->collectedGold, 500.0);
    EXPECT_EQ(skull->getCurrentProgressLv(), 3);
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 110.0);
    EXPECT_FLOAT_EQ(db_->tapMultiplier, 1.1f);
    EXPECT_EQ(store().getDouble("current_gold_1"), 0.0);

    db_->upgradeItem(skull, [&] { ++shortOfCoins; });
    EXPECT_EQ(shortOfCoins, 1);
    EXPECT_EQ(skull->getCurrentProgressLv(), 3);
    EXPECT_EQ(db_->currentGold, 0.0);
}

// The skull starts at progress 2, so 99 purchases of 0.1 finish level 1: 1 + 9.9 = 10.9. The first
// purchase of each later level adds 1.1 and the other 99 add 0.1, giving 12 and 21.9, then 23 and
// 32.9. Level 4 has one step, 32.9 + 1.1 = 34, which makes 99 + 100 + 100 + 1 = 300 purchases.
TEST_F(UpgradeRulesTest, SkullClimbsToThirtyFourInThreeHundredPurchases)
{
    UpgradeItem* skull = cave(0);
    EXPECT_EQ(skull->getEffectDesc(), "1->1.1");
    buy(skull);
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 110.0);
    EXPECT_EQ(skull->getEffectDesc(), "1.1->1.2");
    buy(skull, 98);
    EXPECT_EQ(skull->getCurrentLevel(), 2);
    EXPECT_EQ(skull->getCurrentProgressLv(), 1);
    EXPECT_NEAR(db_->tapMultiplier, 10.9f, 1e-4f);
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 5000000.0);
    EXPECT_EQ(skull->getEffectDesc(), "10.9->12");
    EXPECT_TRUE(skull->isNeedConfirm());
    EXPECT_EQ(skull->getConfirmTitle(), "Skull Lv. 2");
    buy(skull);
    EXPECT_FALSE(skull->isNeedConfirm());
    EXPECT_NEAR(db_->tapMultiplier, 12.0f, 1e-4f);
    EXPECT_EQ(skull->getEffectDesc(), "12->12.1");
    buy(skull, 99);
    EXPECT_EQ(skull->getCurrentLevel(), 3);
    EXPECT_EQ(skull->getEffectDesc(), "21.9->23");
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 200000000000.0);
    EXPECT_EQ(skull->getSucceedMessage(), lang_[100]);
    buy(skull, 100);
    EXPECT_EQ(skull->getCurrentLevel(), 4);
    EXPECT_EQ(skull->getMaxProgressLv(), 1);
    EXPECT_EQ(skull->getEffectDesc(), "32.9->34");
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 8000000000000000.0);
    EXPECT_FALSE(skull->isMaxed());
    buy(skull);
    EXPECT_TRUE(skull->isMaxed());
    EXPECT_NEAR(db_->tapMultiplier, 34.0f, 1e-4f);

    // The running total gathers float rounding over 300 additions and is compared with a
    // tolerance; the recalculated value has to be exactly 34.
    db_->recalculateTapMultiplier();
    EXPECT_EQ(db_->tapMultiplier, 34.0f);
}

TEST_F(UpgradeRulesTest, CaveUpgradesTakeTheCustomerDelayToHalfASecond)
{
    // The start is set by hand because a loaded economy stands at about 13.6 s, as the last test
    // shows. From 14 s the 21 + 27 + 39 = 87 purchases take off 13.5 s.
    db_->customerDelay = 14.0f;
    // A braced list is evaluated from left to right, so each item is maxed before the next one
    // starts.
    const int purchases[] = {buyUntilMaxed(cave(1)), buyUntilMaxed(cave(2)), buyUntilMaxed(cave(3))};
    EXPECT_EQ(purchases[0], 21);
    EXPECT_EQ(purchases[1], 27);
    EXPECT_EQ(purchases[2], 39);
    EXPECT_NEAR(db_->customerDelay, 0.5f, 1e-4f);
}

// The seed rows never take a delay below zero (the friends stop at 25 s, the customers at 0.5 s); an item of a
// damaged file can, and then the floors hold.
TEST_F(UpgradeRulesTest, ADelayDrivenBelowZeroStopsAtItsFloor)
{
    struct Case {
        std::size_t cavePosition;
        float UpgradeDatabase::*delay;
        float before;
        float floor;
    };
    // An effect of 100 gives 14 - 100 = -86, 30 - 100 = -70 and, for the first friend, 60 - 100 =
    // -40. The floor replaces a result below zero and is no general lower limit: the friend chain
    // ends at 25 s, under the 26.5 s used here.
    const Case cases[] = {
        {1, &UpgradeDatabase::customerDelay, 14.0f, 0.5f},
        {4, &UpgradeDatabase::murrowFriendDelay, 30.0f, 26.5f},
        {4, &UpgradeDatabase::murrowFriendDelay, -1.0f, 26.5f}, // the first friend starts from 60 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cavePosition);
        db_ = makeEconomy();
        (*db_).*c.delay = c.before;
        UpgradeItem* item = cave(c.cavePosition);
        item->setEffectValue(100.0f);
        buy(item);
        EXPECT_EQ((*db_).*c.delay, c.floor);
    }
}

TEST_F(UpgradeRulesTest, CaveLevelEntriesSetTheirValues)
{
    UpgradeItem* grass = cave(1);
    // Stops at the purchase that enters level 2, so the cost read below is the one the level
    // starts with, before a further purchase raises it.
    buy(grass, 9);
    EXPECT_EQ(grass->getCurrentLevel(), 2);
    EXPECT_EQ(grass->getCurrentUpgradeCost(), 1000.0);
    EXPECT_EQ(grass->getCostPerLv(), 1.5f);
    EXPECT_EQ(grass->getMaxProgressLv(), 11);
    EXPECT_EQ(grass->getDesc(), "Reduce auto visit time by 0.60s");
    EXPECT_EQ(grass->getConfirmMessage(), lang_[89]);

    UpgradeItem* caveItem = cave(3);
    buy(caveItem, 9);
    EXPECT_EQ(caveItem->getCurrentLevel(), 2);
    EXPECT_EQ(caveItem->getCurrentUpgradeCost(), 450000.0);
    // The confirmation names 45 K while the level costs 450 K; both stay as they are.
    EXPECT_NE(caveItem->getConfirmMessage().find("only for 45 K coins"), std::string::npos);
    EXPECT_EQ(caveItem->getDesc(), "Reduce auto visit time by 0.10s");
}

// The delay is what remains of 60 s after the first purchase of the cave item at this position: 60
// - 0.1 = 59.9 for position 4.
struct FirstFriendCase {
    std::size_t position;
    float delay;
};

TEST_F(UpgradeRulesTest, FirstFriendPurchaseStartsTheVisits)
{
    for (const FirstFriendCase& c : {FirstFriendCase{4, 59.9f}, {5, 59.8f}, {6, 59.7f}}) {
        SCOPED_TRACE(c.position);
        // Each case needs an economy without a friend, where the delay is -1. In a shared one the
        // second item would subtract from 59.9 instead of starting at 60.
        db_ = makeEconomy();
        UpgradeItem* item = cave(c.position);
        EXPECT_TRUE(item->isNeedConfirm());
        EXPECT_TRUE(item->isMurrowFriendIcon());

        UpgradeItem* preview = db_->simulateItemUpgrade(item);
        EXPECT_EQ(db_->murrowFriendDelay, -1.0f);
        EXPECT_EQ(preview->getCurrentProgressLv(), 2);
        EXPECT_EQ(item->getCurrentProgressLv(), 1);

        buy(item);
        // Exact, because the rule does this same single subtraction; the decimal literal in the
        // next check may differ in the last bits.
        EXPECT_EQ(db_->murrowFriendDelay, 60.0f - item->getEffectValue());
        EXPECT_FLOAT_EQ(db_->murrowFriendDelay, c.delay);
        EXPECT_FALSE(item->isMurrowFriendIcon());
        db_->recalculateMurrowFriendDelay();
        EXPECT_FLOAT_EQ(db_->murrowFriendDelay, c.delay);
    }
}

TEST_F(UpgradeRulesTest, FriendChainRunsFromSixtyToTwentyFive)
{
    const int purchases[] = {buyUntilMaxed(cave(4)), buyUntilMaxed(cave(5)), buyUntilMaxed(cave(6))};
    for (int count : purchases) EXPECT_EQ(count, 31);
    EXPECT_NEAR(db_->murrowFriendDelay, 25.0f, 1e-4f);
    EXPECT_EQ(cave(5)->getDesc(), "Reduce auto visit time by 0.20s");
    // Rebuilding the delay from the items must agree with the total that 93 purchases built up
    // step by step: 60 - 35 = 25.
    db_->recalculateMurrowFriendDelay();
    EXPECT_NEAR(db_->murrowFriendDelay, 25.0f, 1e-4f);
}

TEST_F(UpgradeRulesTest, SignpostLevelsAndTheirCosts)
{
    UpgradeItem* signpost = cave(4);
    // Progress goes from 1 to 11, the last step of level 1, where the effect has grown to 1.0 s.
    // The eleventh purchase opens level 2, whose ten steps end the same way with an effect of 2.1
    // s.
    buy(signpost, 10);
    EXPECT_EQ(signpost->getCurrentProgressLv(), 11);
    EXPECT_EQ(signpost->getCurrentUpgradeCost(), 80000000.0);
    EXPECT_EQ(signpost->getEffectValue(), 1.0f);
    EXPECT_EQ(signpost->getDesc(), "Reduce auto visit time by 1.0s");
    buy(signpost);
    EXPECT_EQ(signpost->getCurrentLevel(), 2);
    EXPECT_EQ(signpost->getCurrentUpgradeCost(), 120000000.0);
    EXPECT_EQ(signpost->getConfirmTitle(), "Signpost Lv. 2");
    EXPECT_EQ(signpost->getMaxProgressLv(), 10);
    buy(signpost, 9);
    EXPECT_EQ(signpost->getEffectValue(), 2.1f);
    EXPECT_EQ(signpost->getCurrentUpgradeCost(), 6000000000.0);
    buy(signpost);
    EXPECT_EQ(signpost->getCurrentLevel(), 3);
    EXPECT_EQ(signpost->getCurrentUpgradeCost(), 9000000000.0);
}

// The purchase that reaches a step still raises the price by the old increment, and the new one
// counts from the next purchase. Reaching 10 adds 3 and sets 6, reaching 25 adds that 6 and sets
// 12, reaching 40 adds 12 and sets 48.
TEST_F(UpgradeRulesTest, PotionIncrementGrowsAtTenTwentyFiveAndForty)
{
    UpgradeItem* potion = forge(3);
    UpgradeItem* glove = forge(1);
    // So large that subtracting a cost does not change the double, which makes the coins last for
    // the whole test.
    db_->currentGold = 1e300;
    struct Step {
        int progress;
        int priceRaise;
        float increment;
        const char* desc;
    };
    const Step steps[] = {{10, 3, 6.0f, "Weapon price + 6 coin"},
                          {25, 6, 12.0f, "Weapon price + 12 coin"},
                          {40, 12, 48.0f, "Weapon price + 48 coin"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.progress);
        while (potion->getCurrentProgressLv() < step.progress - 1) db_->upgradeItem(potion, [] {});
        const int before = db_->zibbetPrice;
        db_->upgradeItem(potion, [] {});
        EXPECT_EQ(potion->getCurrentProgressLv(), step.progress);
        EXPECT_EQ(db_->zibbetPrice - before, step.priceRaise);
        EXPECT_EQ(potion->getEffectValue(), step.increment);
        EXPECT_EQ(potion->getDesc(), step.desc);
    }
    // Progress 40 is 39 purchases after progress 1, each multiplying the cost of 2000 by 1.5.
    EXPECT_DOUBLE_EQ(potion->getCurrentUpgradeCost(), 2000.0 * std::pow(1.5, 39));

    while (glove->getCurrentProgressLv() < 12) db_->upgradeItem(glove, [] {});
    EXPECT_EQ(glove->getEffectValue(), 1.0f);
    EXPECT_EQ(glove->getDesc(), "Weapon price + 1 coin");
    // Step 13 is not one of the growth steps, so the preview moves on by one and keeps the
    // increment of 1.
    UpgradeItem* preview = db_->simulateItemUpgrade(glove);
    EXPECT_EQ(preview->getEffectValue(), 1.0f);
    EXPECT_EQ(preview->getCurrentProgressLv(), 13);
}

TEST_F(UpgradeRulesTest, WeaponReloadedAtAStepNamesTheIncrementItWasRaisedTo)
{
    db_->currentGold = 1e300;
    const struct {
        int progress;
        const char* desc;
    } steps[] = {{10, "Weapon price + 6 coin"}, {25, "Weapon price + 12 coin"}, {40, "Weapon price + 48 coin"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.progress);
        while (forge(3)->getCurrentProgressLv() < step.progress) ASSERT_TRUE(db_->upgradeItem(forge(3), [] {}));
        // Loads the items again from the file, so the text checked next comes from the stored row
        // and progress, not from the object that was upgraded.
        db_ = makeEconomy();
        EXPECT_EQ(forge(3)->getDesc(), step.desc);
        db_->currentGold = 1e300;
        // The next purchase writes the text it shows into the row.
        ASSERT_TRUE(db_->upgradeItem(forge(3), [] {}));
        db_ = makeEconomy();
        EXPECT_EQ(forge(3)->getDesc(), step.desc);
        db_->currentGold = 1e300;
    }
}

TEST_F(UpgradeRulesTest, BuyerMaxesOnItsTenthPurchase)
{
    UpgradeItem* girl = summon(1);
    EXPECT_EQ(buyUntilMaxed(girl), 10);
    // Maxing leaves the progress one past ten; it does not return to 1 as it does when a new level
    // opens.
    EXPECT_EQ(girl->getCurrentProgressLv(), 11);
    EXPECT_EQ(girl->getEffectValue(), 0.3f);
}

// The level reads 1, 2 and 3 after 10, 20 and 30 purchases; the last ten max the item instead of
// opening another level, 40 in all.
TEST_F(UpgradeRulesTest, ShippingHasFourLevelsOfTenPurchases)
{
    UpgradeItem* shipping = summon(0);
    buy(shipping, 10);
    EXPECT_EQ(shipping->getCurrentLevel(), 1);
    EXPECT_EQ(shipping->getEffectValue(), 5.0f);
    buy(shipping, 10);
    EXPECT_EQ(shipping->getCurrentLevel(), 2);
    EXPECT_EQ(shipping->getEffectValue(), 10.0f);
    EXPECT_EQ(shipping->getCurrentUpgradeCost(), 5000000000.0);
    buy(shipping, 10);
    EXPECT_EQ(shipping->getCurrentLevel(), 3);
    EXPECT_EQ(shipping->getCurrentUpgradeCost(), 600000000000.0);
    EXPECT_EQ(buyUntilMaxed(shipping), 10);
    EXPECT_EQ(shipping->getEffectValue(), 20.0f);
}

TEST_F(UpgradeRulesTest, PreviewLeavesItemAndEconomyAlone)
{
    UpgradeItem* skull = cave(0);
    const float multiplier = db_->tapMultiplier;
    UpgradeItem* preview = db_->simulateItemUpgrade(skull);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview, skull);
    EXPECT_EQ(preview->getCurrentProgressLv(), 3);
    EXPECT_EQ(preview->getCurrentUpgradeCost(), 110.0);
    // The preview is a separate item with no title, so code that shows one has to take the title
    // from the real item.
    EXPECT_EQ(preview->getTitle(), "");
    EXPECT_EQ(skull->getCurrentProgressLv(), 2);
    EXPECT_EQ(db_->tapMultiplier, multiplier);

    UpgradeItem* meat = forge(0);
    UpgradeItem* meatPreview = db_->simulateItemUpgrade(meat);
    EXPECT_EQ(meatPreview->getShortItemId(), 0);
    EXPECT_EQ(meat->getCurrentUpgradeCost(), 5000000.0);
}

TEST_F(UpgradeRulesTest, RowThatCannotBeWrittenUndoesThePurchase)
{
    UpgradeItem* signpost = cave(4);
    db_->currentGold = 5000000.0;
    {
        // The inner block ends this second access to the file before the purchase uses it. With
        // the row gone, an SQL update matches nothing and still succeeds, so the failure shows
        // only in the number of rows changed.
        const ItemFile file(itemFile());
        ASSERT_TRUE(file.exec("delete from upgrade_items where title = 'Signpost'"));
    }
    int shortOfCoins = 0;
    db_->upgradeItem(signpost, [&] { ++shortOfCoins; });
    EXPECT_EQ(shortOfCoins, 0);
    EXPECT_EQ(db_->currentGold, 5000000.0);
    // Undoing has to bring back -1, the mark for no friend yet, and not the 60 s the first
    // purchase counts from.
    EXPECT_EQ(db_->murrowFriendDelay, -1.0f);
    EXPECT_EQ(signpost->getCurrentProgressLv(), 1);
    EXPECT_EQ(signpost->getCurrentUpgradeCost(), 1000000.0);
    EXPECT_TRUE(signpost->isNeedConfirm());
    EXPECT_TRUE(signpost->isMurrowFriendIcon());
    EXPECT_EQ(store().getDouble("current_gold_1"), 5000000.0);

    // A weapon whose row update fails keeps its price share and increment too.
    UpgradeItem* potion = forge(3);
    {
        const ItemFile file(itemFile());
        // Without the table the statement itself fails, a different path from the update above
        // that finds no row.
        ASSERT_TRUE(file.exec("drop table upgrade_items"));
    }
    const int price = db_->zibbetPrice;
    db_->upgradeItem(potion, [] {});
    EXPECT_EQ(db_->zibbetPrice, price);
    EXPECT_EQ(potion->getCurrentProgressLv(), 1);
    EXPECT_EQ(potion->getCurrentUpgradeCost(), 2000.0);
    EXPECT_EQ(db_->currentGold, 5000000.0);
}

TEST_F(UpgradeRulesTest, FileThatNoLongerOpensUndoesThePurchase)
{
    std::filesystem::remove(itemFile());
    // A directory under the file's name cannot be opened as a database, while the items loaded in
    // SetUp stay usable in memory.
    std::filesystem::create_directory(itemFile());
    UpgradeItem* grass = cave(1);
    db_->currentGold = 300.0;
    testing::internal::CaptureStdout();
    db_->upgradeItem(grass, [] {});
    std::fflush(stdout);
    // rfind with position 0 tests only how the output begins, so the rest of the message may vary.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("open database failed,  number", 0), 0u);
    EXPECT_EQ(db_->currentGold, 300.0);
    // Compared exactly: the old delay must return as it was, with no rounding left from
    // subtracting the effect and adding it back.
    EXPECT_EQ(db_->customerDelay, 13.5999994f);
    EXPECT_EQ(grass->getCurrentProgressLv(), 2);
}

} // namespace
