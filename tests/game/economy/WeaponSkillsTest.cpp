// Tests of the weapon skill lists: which skills a weapon has by progress, their unlocks and their records.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "game/economy/WeaponSkillTable.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

// Checks the static skill table on its own and then the lists that an economy database builds from
// it for its items. A test that looks at progress sets it on an UpgradeItem, calls
// updateItemSkills and reads the item's skills list. The unlock test also writes flags to the
// store first, and the last test follows the reference counts of the records through a rebuild.
// SetUp gives each test a new database, so progress set in one does not reach the next.
class WeaponSkillsTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        // The city comes before the database because unlock flags are kept per area: the lists
        // built here answer to the keys with area 1.
        enterCity(1);
        db_ = makeEconomy();
    }
    // Leaves the item at the given progress, so later calls for the same weapon may go up or down
    // freely.
    std::size_t skillsAt(std::size_t weapon, int progress)
    {
        UpgradeItem* item = db_->forgeItems[weapon];
        item->setCurrentProgressLv(progress);
        db_->updateItemSkills(item);
        return item->skills.size();
    }

    std::unique_ptr<UpgradeDatabase> db_;
};

TEST_F(WeaponSkillsTest, TableHoldsFortyNineSkillsWithFiveActiveOnes)
{
    std::size_t total = 0;
    std::vector<std::pair<int, int>> active; // weapon, skill id
    for (int weapon = 1; weapon <= 12; ++weapon) {
        const auto skills = weaponSkillsOf(weapon);
        total += skills.size();
        for (std::size_t i = 0; i < skills.size(); ++i) {
            EXPECT_EQ(skills[i].id, static_cast<int>(i) + 1);
            if (skills[i].effectType == ItemUpgradeSkill::EffectType::ACTIVE_SKILL) {
                active.emplace_back(weapon, skills[i].id);
                // The active skills are numbered 1 to 5 across the whole table in weapon order, so
                // weapon 2 holds number 1 and weapon 11 number 5.
                EXPECT_EQ(skills[i].effectValue, static_cast<float>(active.size()));
            }
        }
    }
    EXPECT_EQ(total, 49u);
    EXPECT_EQ(active, (std::vector<std::pair<int, int>>{{2, 3}, {4, 2}, {7, 4}, {9, 3}, {11, 2}}));
    EXPECT_TRUE(weaponSkillsOf(0).empty());
    EXPECT_TRUE(weaponSkillsOf(13).empty());
    EXPECT_EQ(weaponSkillsOf(12)[3].cost, 1e22);
    EXPECT_STREQ(weaponSkillsOf(12)[0].name, "Book 1");
}

TEST_F(WeaponSkillsTest, SkillCountsByProgress)
{
    struct Case {
        std::size_t weapon;
        int progress;
        std::size_t skills;
    };
    // The pairs sit on both sides of a step: weapon 2 goes from one skill to two between 10 and
    // 11. The steps differ by weapon, as weapon 1 gains its third at 50 but weapon 2 its fifth at
    // 51. Progress 0 still gives one skill, and 1000 gives no more than the table has.
    const Case cases[] = {
        {2, 1, 1},  {2, 10, 1}, {2, 11, 2}, {2, 50, 4}, {2, 51, 5},   {1, 25, 1},  {1, 26, 2},
        {1, 49, 2}, {1, 50, 3}, {1, 51, 3}, {10, 45, 3}, {10, 46, 4}, {5, 1000, 2}, {11, 26, 2},
        {12, 51, 4}, {4, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(skillsAt(c.weapon, c.progress), c.skills) << c.weapon << " at " << c.progress;
}

TEST_F(WeaponSkillsTest, OnlyForgeWeaponsHaveSkills)
{
    EXPECT_TRUE(db_->forgeItems[0]->skills.empty());
    for (const UpgradeItem* item : db_->caveItems) EXPECT_TRUE(item->skills.empty());
    for (const UpgradeItem* item : db_->summonItems) EXPECT_TRUE(item->skills.empty());
    for (const UpgradeItem* item : db_->shopItems) EXPECT_TRUE(item->skills.empty());
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_FALSE(db_->forgeItems[i]->skills.empty()) << i;
    db_->updateItemSkills(db_->forgeItems[0]);
    EXPECT_TRUE(db_->forgeItems[0]->skills.empty());
}

TEST_F(WeaponSkillsTest, UnlocksAreReadPerAreaAndWeapon)
{
    // The key ends in area, weapon and skill id, so 1_2_3 is skill 3 of weapon 2 in area 1. Ids
    // start at 1, which puts that skill at index 2 of the list.
    store().setBool("unlock_item_skill_1_2_1", true);
    store().setBool("unlock_item_skill_1_2_3", true);
    store().setBool("unlock_item_skill_2_2_2", true);
    UpgradeItem* backpack = db_->forgeItems[2];
    backpack->setCurrentProgressLv(25);
    db_->updateItemSkills(backpack);
    ASSERT_EQ(backpack->skills.size(), 3u);
    EXPECT_TRUE(backpack->skills[0]->unlocked);
    EXPECT_FALSE(backpack->skills[1]->unlocked);
    EXPECT_TRUE(backpack->skills[2]->unlocked);
    EXPECT_EQ(backpack->skills[2]->name, "Backpack 3");
    EXPECT_EQ(backpack->skills[2]->icon, "backpack");
    EXPECT_FALSE(backpack->skills[2]->greyed);

    enterCity(2);
    auto second = makeEconomy();
    UpgradeItem* otherBackpack = second->forgeItems[2];
    otherBackpack->setCurrentProgressLv(25);
    second->updateItemSkills(otherBackpack);
    EXPECT_FALSE(otherBackpack->skills[0]->unlocked);
    EXPECT_TRUE(otherBackpack->skills[1]->unlocked);
    // No flag was set for weapon 1, and its list is there without a call to updateItemSkills.
    EXPECT_FALSE(second->forgeItems[1]->skills[0]->unlocked);
}

TEST_F(WeaponSkillsTest, RebuildReplacesTheRecordsAndFreesTheOldOnes)
{
    // Draining first drops the references still waiting in the pool, which would otherwise be part
    // of the counts below.
    anvil::ReleasePool::instance().drain();
    UpgradeItem* glove = db_->forgeItems[1];
    const anvil::RefPtr<ItemUpgradeSkill> old = glove->skills[0];
    old->greyed = true;
    // One reference is the list's, the other is the RefPtr above.
    EXPECT_EQ(old->getReferenceCount(), 2u);
    db_->updateItemSkills(glove);
    EXPECT_NE(glove->skills[0], old.get());
    EXPECT_FALSE(glove->skills[0]->greyed);
    EXPECT_EQ(old->getReferenceCount(), 1u); // only this test still holds it
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(glove->skills[0]->getReferenceCount(), 1u); // the list is the one owner
}

} // namespace
