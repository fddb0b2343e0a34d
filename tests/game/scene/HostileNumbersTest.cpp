// A main scene built on stored numbers at the limits of their types (item rows, time stamps of the save):
// it starts, draws, previews, sells, buys and returns from the background without an overflow (the
// sanitizers stop the test at the first one).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <utility>

#include "game/economy/UpgradeItem.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

class HostileNumbers : public SceneTest {
protected:
    void rewriteRows(const std::string& statements)
    {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("gamedata.db3").c_str(), &file), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(file, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
    }
};

TEST_F(HostileNumbers, RowsAtTheIntLimitsPlayWithoutOverflow)
{
    store().setBool("first_time_welcome", true);
    store().setDouble("collected_gold_1", 1e6);
    start();
    const char* ends[] = {"2147483647", "-2147483648"};
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        const std::string cells = std::string("curLevel=") + end + ",maxLevel=" + end + ",curProgressLv=" + end +
                                  ",maxProgressLv=" + end + ",effectValue=3.4e38,costPerLv=3.4e38";
        rewriteRows("update upgrade_items set " + cells + "; update promo_items set " + cells + ",buyNumber=" + end);
        ASSERT_FALSE(HasFatalFailure());
        start(); // a rebuilt scene reads the rows again and draws them
        ASSERT_NE(scene, nullptr);
        for (auto* list : {&db().caveItems, &db().forgeItems, &db().summonItems}) {
            for (UpgradeItem* item : *list) {
                db().currentGold = 1e300;
                db().upgradeItem(item, [] {});
                (void)db().simulateItemUpgrade(item);
                EXPECT_LE(item->getCurrentProgressLv(), 1'000'000'001);
                EXPECT_GE(item->getCurrentLevel(), -1'000'000'000);
            }
        }
        scene->updateUI();
        for (int tap = 0; tap < 5; ++tap) tapBand();
        seconds(3.0f);
    }
}

TEST_F(HostileNumbers, TimeStampsAnywhereInTheDoubleRangeStartAndReturn)
{
    const double stamps[] = {9.3e18, -9.3e18, 1e308, -1e308, 1.7976931348623157e308};
    for (const double stamp : stamps) {
        SCOPED_TRACE(stamp);
        store().setBool("first_time_welcome", true);
        store().setDouble("collected_gold_1", 1e6);
        for (const char* key : {"murrow_video_1", "orange_juice_1", "enter_bg_time_1"}) store().setDouble(key, stamp);
        for (int skill = 0; skill < MainScene::kSkillCount; ++skill)
            store().setDouble("cooldown_area_skill_1_" + std::to_string(skill), stamp);
        // The five weapon skills behind the skill buttons, bought.
        const std::pair<int, int> sources[] = {{2, 3}, {4, 2}, {7, 4}, {9, 3}, {11, 2}};
        for (const auto& [weapon, skill] : sources)
            store().setBool("unlock_item_skill_1_" + std::to_string(weapon) + "_" + std::to_string(skill), true);
        start();
        ASSERT_NE(scene, nullptr);
        scene->setupButtonSkills();
        scene->updateButtonSkills();
        seconds(2.0f);
        store().setDouble("enter_bg_time_1", stamp);
        scene->appResume();
        seconds(1.0f);
        EXPECT_TRUE(std::isfinite(db().currentGold));
    }
}

} // namespace
} // namespace scene_testing
