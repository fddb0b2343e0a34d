// Tests of the upgrade item record: creation, numbers within the lists and the float first cost.
#include <gtest/gtest.h>

#include "game/economy/UpgradeItem.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

// Checks a single upgrade item as create() returns it, with no economy around it. The new item
// already sits in the release pool, so the tests hold plain pointers and delete nothing; the later
// tests change it through its setters and read the derived values back.
class UpgradeItemTest : public EconomyFixture {};

TEST_F(UpgradeItemTest, NewItemIsEmpty)
{
    UpgradeItem* item = UpgradeItem::create();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(anvil::ReleasePool::instance().contains(item));
    EXPECT_EQ(item->getItemId(), 0);
    EXPECT_EQ(item->getTitle(), "");
    EXPECT_EQ(item->getDesc(), "");
    EXPECT_EQ(item->getCurrentLevel(), 0);
    EXPECT_EQ(item->getCurrentProgressLv(), 0);
    EXPECT_EQ(item->getCurrentUpgradeCost(), 0.0);
    EXPECT_EQ(item->getEffectType(), UpgradeItem::EffectType::TAP_MULTIPLIER);
    EXPECT_FALSE(item->isMaxed() || item->isNeedConfirm() || item->isMurrowFriendIcon());
    EXPECT_TRUE(item->skills.empty());
    EXPECT_TRUE(item->skillBoxes.empty());
    EXPECT_FALSE(item->onBuy);
    EXPECT_FALSE(item->skillCallback);
    EXPECT_EQ(item->titleText, nullptr);
    EXPECT_EQ(item->effectText, nullptr);
    EXPECT_EQ(item->buyButton, nullptr);
    EXPECT_EQ(item->stringLang, nullptr);
    item->hideEffectDesc(); // no row yet: nothing to hide
    item->updateUI();
}

TEST_F(UpgradeItemTest, ShortIdByList)
{
    struct Case {
        int menu;
        int id;
        int shortId;
    };
    // Menu 1 keeps the remainder by 100 (112 gives 12), the other menus here the remainder by 10
    // (77 gives 7). A negative id keeps its sign, so -31 gives -1.
    const Case cases[] = {{1, 0, 0}, {1, 12, 12}, {1, 112, 12}, {2, 31, 1}, {2, 77, 7}, {0, 7, 7},
                          {3, 9, 9}, {2, -31, -1}, {0, 15, 5}};
    UpgradeItem* item = UpgradeItem::create();
    for (const Case& c : cases) {
        item->setMenuIndex(c.menu);
        item->setItemid(c.id);
        EXPECT_EQ(item->getShortItemId(), c.shortId) << c.menu << "/" << c.id;
    }
}

TEST_F(UpgradeItemTest, InitialCostReadsAsFloat)
{
    UpgradeItem* item = UpgradeItem::create();
    item->setInitialUpgradeCost(100000000);
    EXPECT_EQ(item->getInitialUpgradeCost(), 100000000.0f);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it reads back as
    // 16777216; 100000000 above is exactly representable.
    item->setInitialUpgradeCost(16777217);
    EXPECT_EQ(item->getInitialUpgradeCost(), 16777216.0f);
}

} // namespace
