// Tests of the figures rebuilt from the item lists and of their clamps on stored levels and progress.
#include <gtest/gtest.h>

#include <climits>

#include "tests/game/economy/EconomyFixture.h"

namespace {

// Places items at chosen levels and progress, calls one recalculation, and compares the rebuilt
// price, delay or multiplier with figures worked out by hand. Each test gets its own economy of
// area 1, and the setters bypass purchases, so states that play would not reach can be tried as
// well. Where a level or progress is too high, the recalculation also writes the clamped value
// back to the item. Two tests set this path against purchases, which change the same figures step
// by step.
class DerivedValuesTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        // The economy is built for the area in CurrentCity, so the area has to be entered first.
        enterCity(1);
        db_ = makeEconomy();
        // Start from nothing bought: every weapon and cave item at its first progress.
        for (std::size_t i = 1; i <= 12; ++i) db_->forgeItems[i]->setCurrentProgressLv(1);
    }
    void place(UpgradeItem* item, int level, int progress)
    {
        item->setCurrentLevel(level);
        item->setCurrentProgressLv(progress);
    }
    UpgradeItem* cave(std::size_t i) { return db_->caveItems[i]; }
    // Index 0 of this list is the Dragon Meat, so the twelve weapons sit at 1 to 12 and the index
    // equals the item id.
    UpgradeItem* weapon(std::size_t i) { return db_->forgeItems[i]; }

    // As a member of the derived class it is destroyed before the base fixture clears CurrentCity
    // and the engine.
    std::unique_ptr<UpgradeDatabase> db_;
};

TEST_F(DerivedValuesTest, WeaponPriceStepsWithProgress)
{
    struct Case {
        int progress;
        int price;
    };
    // The Glove's step is 1 coin: u per purchase to 10, 2u to 25, 4u to 40, 16u beyond.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {9, 8}, {10, 9}, {24, 37}, {25, 39}, {40, 99}, {41, 115}};
    // Progress 1 counts as no purchase, so it costs the same as 0. Progress 41 adds up to 9 × 1 +
    // 15 × 2 + 15 × 4 + 1 × 16 = 115.
    for (const Case& c : cases) {
        weapon(1)->setCurrentProgressLv(c.progress);
        db_->recalculateWeaponPrice();
        EXPECT_EQ(db_->zibbetPrice, c.price) << c.progress;
    }
}

TEST_F(DerivedValuesTest, PriceSkillsMultiplyTheWeaponsShare)
{
    UpgradeItem* glove = weapon(1);
    glove->setCurrentProgressLv(30);
    // The skill list is filled from the item's progress, so progress must be set before this call
    // and the skills unlocked after it.
    db_->updateItemSkills(glove);
    ASSERT_EQ(glove->skills.size(), 2u);
    glove->skills[0]->unlocked = true;
    glove->skills[1]->unlocked = true;
    db_->recalculateWeaponPrice();
    // At progress 30 the Glove alone is worth 39 + 5 × 4 = 59, and its two skills together
    // multiply that by 400, which gives 23600.
    EXPECT_EQ(db_->zibbetPrice, 39 * 400 + 4 * 400 * 5);

    // An active skill leaves the price alone; an unbought weapon adds nothing whatever its skills.
    UpgradeItem* backpack = weapon(2);
    backpack->setCurrentProgressLv(21);
    db_->updateItemSkills(backpack);
    ASSERT_EQ(backpack->skills.size(), 3u);
    backpack->skills[2]->unlocked = true;
    UpgradeItem* potion = weapon(3);
    potion->setCurrentProgressLv(1);
    db_->updateItemSkills(potion);
    potion->skills[0]->unlocked = true;
    db_->recalculateWeaponPrice();
    // The Backpack's step is 2 coins: nine purchases at 2 and eleven at 4 add 62 to the Glove's
    // 23600. The Potion at progress 1 adds 0 despite its unlocked skill.
    EXPECT_EQ(db_->zibbetPrice, 23600 + (9 * 2 + 2 * 2 * 11));
}

TEST_F(DerivedValuesTest, WeaponPriceSaturatesAtTheIntRange)
{
    UpgradeItem* book = weapon(12);
    // This progress only serves to fill the book's skill list; the loop below replaces it with
    // INT_MAX.
    book->setCurrentProgressLv(200000);
    db_->updateItemSkills(book);
    for (ItemUpgradeSkill* skill : book->skills) skill->unlocked = true;
    for (std::size_t i = 1; i <= 12; ++i) weapon(i)->setCurrentProgressLv(INT_MAX);
    db_->recalculateWeaponPrice();
    EXPECT_EQ(db_->zibbetPrice, INT_MAX);

    db_->currentGold = 1e300;
    // One below the limit, the next purchase has to stop at INT_MAX instead of wrapping to a
    // negative price.
    db_->zibbetPrice = INT_MAX - 1;
    weapon(12)->setCurrentProgressLv(5);
    db_->doUpgradeItem(weapon(12), false);
    EXPECT_EQ(db_->zibbetPrice, INT_MAX);
}

struct DelayCase {
    int grassLevel, grassProgress, eggLevel, eggProgress, caveLevel, caveProgress;
    float expected;
};

TEST_F(DerivedValuesTest, CustomerDelayByLevels)
{
    // Progress 2 of a level brings that level's full cut and later progress takes 0.1 each. Grass
    // at 2/5 gives 14 - 1.5 - 3 × 0.1 = 12.2, with the two other items unbought.
    const DelayCase cases[] = {
        {1, 2, 1, 2, 1, 2, 13.5999994f},
        {1, 1, 1, 1, 1, 1, 14.0f - 0.1f},
        {2, 1, 1, 1, 1, 1, 14.0f - 0.9f},
        {2, 5, 1, 1, 1, 1, (14.0f - 1.5f) - 3 * 0.1f},
        {3, 1, 1, 1, 1, 1, (14.0f - 1.5f) - 1.0f},
        {1, 0, 4, 1, 1, 1, (14.0f - 4.1f) - 0.5f},
        {1, 0, 3, 4, 4, 1, ((14.0f - 4.1f) - 2 * 0.1f - 3.1f) - 0.90000004f},
        {1, 0, 1, 1, 4, 6, ((14.0f - 4.1f) - 1.0f) - 3 * 0.1f},
        {3, 2, 4, 2, 4, 9, (((((14.0f - 1.5f) - 1.4f) - 5.0f) - 4.1f) - 1.0f) - 6 * 0.1f},
    };
    for (const DelayCase& c : cases) {
        place(cave(1), c.grassLevel, c.grassProgress);
        place(cave(2), c.eggLevel, c.eggProgress);
        place(cave(3), c.caveLevel, c.caveProgress);
        db_->recalculateCustomerDelay();
        EXPECT_NEAR(db_->customerDelay, c.expected, 2e-6f)
            << c.grassLevel << "/" << c.grassProgress << " " << c.eggLevel << "/" << c.eggProgress << " "
            << c.caveLevel << "/" << c.caveProgress;
    }
}

TEST_F(DerivedValuesTest, StoredLevelsOutOfReachAreClamped)
{
    // Grass ends at level 3 with progress 2, the egg at 4/2 and the cave at 4/10. All three start
    // beyond both of their limits.
    place(cave(1), 5, 7);
    place(cave(2), 9, 4);
    place(cave(3), 6, 30);
    db_->recalculateCustomerDelay();
    EXPECT_EQ(cave(1)->getCurrentLevel(), 3);
    EXPECT_EQ(cave(1)->getCurrentProgressLv(), 2);
    EXPECT_EQ(cave(2)->getCurrentLevel(), 4);
    EXPECT_EQ(cave(2)->getCurrentProgressLv(), 2);
    EXPECT_EQ(cave(3)->getCurrentLevel(), 4);
    EXPECT_EQ(cave(3)->getCurrentProgressLv(), 10);
    // The cuts are taken one by one in a float, because rounding depends on the order and the
    // comparison below is exact. The sum runs from 14 down to about 0.3.
    float expected = 14.0f;
    expected -= 1.5f;
    expected -= 1.4f;
    expected -= 5.0f;
    expected -= 4.1f;
    expected -= 1.0f;
    expected -= 7 * 0.1f;
    EXPECT_EQ(db_->customerDelay, expected);

    place(cave(0), 7, 150);
    db_->recalculateTapMultiplier();
    EXPECT_EQ(cave(0)->getCurrentLevel(), 4);
    EXPECT_EQ(cave(0)->getCurrentProgressLv(), 101);
    EXPECT_EQ(db_->tapMultiplier, 1.0f);

    place(cave(4), 8, 40);
    db_->recalculateMurrowFriendDelay();
    EXPECT_EQ(cave(4)->getCurrentLevel(), 3);
    EXPECT_EQ(cave(4)->getCurrentProgressLv(), 11);
    EXPECT_EQ(db_->murrowFriendDelay, 53.0f);
}

TEST_F(DerivedValuesTest, TapMultiplierByLevel)
{
    struct Case {
        int level, progress;
        float expected;
    };
    // Reaching progress 2 of levels 2 to 4 adds 1.1, as from 10.9 to 12.0, and later progress adds
    // 0.1 each: 3/100 gives 23.0 + 98 × 0.1 = 32.8. Level 0 falls back to 1.0.
    const Case cases[] = {{1, 1, 1.0f},       {1, 2, 1.0f},         {1, 12, 1.0f + 10 * 0.1f},
                          {2, 1, 10.900001f}, {2, 2, 12.000001f},   {2, 5, 12.000001f + 3 * 0.1f},
                          {3, 1, 21.900002f}, {3, 2, 23.000002f},   {3, 100, 23.000002f + 98 * 0.1f},
                          {4, 1, 32.9f},      {4, 2, 34.0f},        {0, 5, 1.0f}};
    for (const Case& c : cases) {
        place(cave(0), c.level, c.progress);
        db_->recalculateTapMultiplier();
        EXPECT_EQ(db_->tapMultiplier, c.expected) << c.level << "/" << c.progress;
    }
}

TEST_F(DerivedValuesTest, FriendDelayByLevels)
{
    struct Case {
        int signLevel, signProgress, treeLevel, treeProgress, meatLevel, meatProgress;
        float expected;
    };
    // With all three items at 1/1 the delay is the marker -1, not a time. The Signpost's first
    // purchase starts the count from 60, giving 59.9.
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1, -1.0f},
        {1, 2, 1, 1, 1, 1, 60.0f - 0.1f},
        {1, 1, 1, 3, 1, 1, 60.0f - 2 * 0.2f},
        {2, 1, 1, 1, 1, 1, 60.0f - 2.0f},
        {2, 4, 2, 1, 1, 1, ((60.0f - 2.0f) - 3 * 0.1f) - 5.0f},
        {3, 1, 3, 1, 3, 1, ((((60.0f - 5.0f) - 5.0f) - 2.0f) - 6.0f) - 3.0f},
        {3, 5, 3, 4, 3, 3, (((((60.0f - 5.0f) - 4 * 0.1f) - 10.2f) - 2 * 0.2f) - 13.3f) - 1 * 0.3f},
        {3, 11, 3, 11, 3, 11, 25.0f},
    };
    for (const Case& c : cases) {
        place(cave(4), c.signLevel, c.signProgress);
        place(cave(5), c.treeLevel, c.treeProgress);
        place(cave(6), c.meatLevel, c.meatProgress);
        db_->recalculateMurrowFriendDelay();
        EXPECT_NEAR(db_->murrowFriendDelay, c.expected, 2e-5f) << c.signLevel << "/" << c.signProgress;
    }
}

TEST_F(DerivedValuesTest, RebuiltDelayCanDifferFromTheLiveOne)
{
    UpgradeItem* grass = cave(1);
    // Nine purchases carry Grass from level 1 into level 2, lowering the live delay on the way.
    // The rebuild from the final level comes out 0.2 higher, so a change to either path shows
    // here.
    for (int i = 0; i < 9; ++i) db_->doUpgradeItem(grass, false);
    ASSERT_EQ(grass->getCurrentLevel(), 2);
    const float live = db_->customerDelay;
    db_->recalculateCustomerDelay();
    EXPECT_NEAR(db_->customerDelay - live, 0.2f, 1e-5f);
}

TEST_F(DerivedValuesTest, ShortListsAreLeftAlone)
{
    // Without init() the four lists stay empty. The recalculations must then neither index into
    // them nor reset the figures set below.
    UpgradeDatabase db;
    db.stringLang = &lang_;
    db.zibbetPrice = 12;
    db.customerDelay = 9.0f;
    db.murrowFriendDelay = 33.0f;
    db.tapMultiplier = 3.0f;
    db.recalculateWeaponPrice();
    db.recalculateCustomerDelay();
    db.recalculateMurrowFriendDelay();
    db.recalculateTapMultiplier();
    EXPECT_EQ(db.zibbetPrice, 12);
    EXPECT_EQ(db.customerDelay, 9.0f);
    EXPECT_EQ(db.murrowFriendDelay, 33.0f);
    EXPECT_EQ(db.tapMultiplier, 3.0f);
}

} // namespace
