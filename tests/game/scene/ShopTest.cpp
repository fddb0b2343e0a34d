// Shop spending: the nine items bought with diamonds, the balance and its header, the messages, the
// permanent doubler per area, and the items that cost nothing because they earn nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

constexpr const char* kWin = "Assets/Music/sfx/Highlight_Win.mp3";

anvil::RecordingAudio& recordingAudio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }

// A test calls startArea() first, then buys through the item's row with buy(item(n)) and compares
// the balances, the store, the header and the last message with what they were before.
class Shop : public SceneTest {
protected:
    Shop() { store().setBool("first_time_welcome", true); }

    /// Builds the area's scene with the forge open, diamonds to spend.
    void startArea(int area, int diamonds)
    {
        // The area has to be in the store before start() builds the scene for it. The coins and
        // diamonds follow, so that they hold whatever start() has loaded.
        store().setInt("current_city", area);
        start();
        db().collectedGold = 1.0e6;
        db().numOfDiamond = diamonds;
    }

    /// The shop item of that number (1 to 9).
    UpgradeItem* item(int number) { return db().shopItems[static_cast<std::size_t>(number - 1)]; }
    // Reads the text on screen rather than the balance, so a header that was not refreshed shows
    // up. The child with tag 0 has to be a Label, as the cast is used without a check.
    [[nodiscard]] std::string headerCount() const
    {
        return dynamic_cast<anvil::Label*>(scene->getShopHeader()->getChildByTag(0))->getString();
    }
    // The last popup in the list, or null when none is open; the tests assert it is there before
    // they read it.
    [[nodiscard]] Popup* message() const
    {
        const auto open = popups();
        return open.empty() ? nullptr : open.back();
    }
};

// The shop number counts from 1, the price is in diamonds: {7, 1e9, 50} bought from 1000 diamonds
// leaves 950.
struct ChestCase {
    int number;
    double coins;
    int price;
};

class ShopChests : public Shop, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ShopChests, ChestAddsItsCoinsAndTakesItsDiamonds)
{
    const ChestCase chest = GetParam();
    startArea(1, 1000);
    // Taken after startArea(), which sets the lifetime coins itself; the differences below are
    // then the chest's alone.
    const double coins = db().currentGold;
    const double lifetime = db().collectedGold;
    recordingAudio().clearCalls();

    buy(item(chest.number));

    // No frame has run since the purchase, so nothing pending means that the purchase itself
    // committed the save.
    EXPECT_EQ(store().pendingCount(), 0U) << "the diamonds and the coins are saved together, at once";
    EXPECT_DOUBLE_EQ(db().currentGold - coins, chest.coins);
    EXPECT_DOUBLE_EQ(db().collectedGold - lifetime, chest.coins);
    EXPECT_EQ(db().numOfDiamond, 1000 - chest.price);
    EXPECT_EQ(store().getInt("num_of_diamond"), 1000 - chest.price);
    EXPECT_EQ(headerCount(), std::to_string(1000 - chest.price));
    EXPECT_EQ(recordingAudio().effectCount(kWin), 1);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getTitle(), "Thank you!!!");
    // The text is compared to the letter: the items that give coins end the word in "!!1", the
    // doubler in "!!!".
    EXPECT_EQ(message()->getMessage(), "Congratulations!!1\nYou got " + Util::formatMoney(chest.coins) + " coins.");
    EXPECT_EQ(message()->getButtonText(), scene->getStringLang()->getText(16));
}

INSTANTIATE_TEST_SUITE_P(Chests, ShopChests,
                         ::testing::Values(ChestCase{7, 1e9, 50}, ChestCase{8, 1e13, 150}, ChestCase{9, 1e14, 400}));

TEST_F(Shop, SmallChestReadsOneBillion)
{
    startArea(1, 50);
    buy(item(7));
    ASSERT_NE(message(), nullptr);
    // The amount is written out here instead of taken from formatMoney(), so this test also fixes
    // how 1e9 reads.
    EXPECT_EQ(message()->getMessage(), "Congratulations!!1\nYou got 1 B coins.");
    EXPECT_EQ(db().numOfDiamond, 0) << "a balance equal to the price buys the item";
}

// The other side of the limit: 49 diamonds against a price of 50. The refusal is silent, with no
// message about the missing diamond.
TEST_F(Shop, OneDiamondShortBuysNothingAndSaysNothing)
{
    startArea(1, 49);
    const double coins = db().currentGold;
    buy(item(7));
    EXPECT_DOUBLE_EQ(db().currentGold, coins);
    EXPECT_EQ(db().numOfDiamond, 49);
    EXPECT_TRUE(popups().empty());
}

struct BookCase {
    int number;
    int days;
    int price;
};

class ShopBooks : public Shop, public ::testing::WithParamInterface<BookCase> {};

TEST_P(ShopBooks, BookPaysItsDaysOfIdleEarnings)
{
    const BookCase book = GetParam();
    startArea(1, 500);
    // Asked before the purchase, from the same scene and economy the book will use. A book of 21
    // days covers 21 * 86400 = 1,814,400 seconds.
    const double expected = scene->getAwayEarnings(static_cast<std::int64_t>(book.days) * 86400);
    // An item that earns nothing is not sold, so without earnings the checks below would say
    // nothing about the book.
    ASSERT_GT(expected, 0.0);
    const double coins = db().currentGold;

    buy(item(book.number));

    EXPECT_DOUBLE_EQ(db().currentGold - coins, expected);
    EXPECT_EQ(db().numOfDiamond, 500 - book.price);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessage(), "Congratulations!!1\nYou got " + Util::formatMoney(expected) + " coins.");
}

INSTANTIATE_TEST_SUITE_P(Books, ShopBooks,
                         ::testing::Values(BookCase{1, 1, 15}, BookCase{2, 3, 40}, BookCase{3, 7, 70},
                                           BookCase{4, 21, 150}, BookCase{5, 50, 300}));

TEST_F(Shop, BookInTheFifthAreaPaysTwiceWhatTheSameEconomyPaysElsewhere)
{
    store().setDouble("collected_gold_5", 100.0); // both areas opened, with their seed items
    store().setDouble("collected_gold_4", 100.0);
    // Both visits get the same lifetime coins and exactly the 15 diamonds of the one-day book,
    // which leaves the area as the difference.
    startArea(4, 15);
    double coins = db().currentGold;
    buy(item(1));
    const double elsewhere = db().currentGold - coins;
    ASSERT_GT(elsewhere, 0.0);

    startArea(5, 15);
    // The fifth area has a balance of its own, so the starting point is read again before its
    // purchase.
    coins = db().currentGold;
    buy(item(1));
    EXPECT_DOUBLE_EQ(db().currentGold - coins, 2.0 * elsewhere);
}

TEST_F(Shop, ItemThatEarnsNothingCostsNothing)
{
    startArea(1, 100);
    db().zibbetPrice = 0; // weapons sell for nothing: a day of sales earns nothing
    db().priceBonus = 0.0f;
    // Makes sure the earnings are really zero. With 100 diamonds against a price of 15, the
    // balance cannot be the reason for the refusal.
    ASSERT_EQ(scene->getAwayEarnings(86400), 0.0);
    const double coins = db().currentGold;
    recordingAudio().clearCalls();

    buy(item(1));

    EXPECT_DOUBLE_EQ(db().currentGold, coins);
    EXPECT_EQ(db().numOfDiamond, 100);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(recordingAudio().effectCount(kWin), 0);
}

TEST_F(Shop, BatDoublesSalesForGoodInThisAreaOnly)
{
    startArea(1, 60);
    ASSERT_NE(scene->getMurrowVideo(), nullptr) << "the flying offer is shown while no doubler runs";
    UpgradeItem* bat = item(6);
    ASSERT_FALSE(bat->isMaxed());

    buy(bat);

    EXPECT_EQ(store().pendingCount(), 0U) << "the diamonds and the doubler are saved together, at once";
    EXPECT_EQ(db().numOfDiamond, 10);
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    EXPECT_TRUE(scene->isX2Forever());
    // The offer and the badge change within the purchase, before any frame has run.
    EXPECT_EQ(scene->getMurrowVideo(), nullptr);
    auto* badge = scene->getRoot()->getChildByName("bg_x2_time");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getChildByName<anvil::Text>("text_x2_time")->getString(), "FOREVER");
    // The key ends in the area's number, which is what keeps the doubler to this area.
    EXPECT_TRUE(store().getBool("murrow_x2_1"));
    EXPECT_TRUE(bat->isMaxed());
    EXPECT_FALSE(bat->buyButton->isEnabled());
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getTitle(), "Thank you!!!");
    EXPECT_EQ(message()->getMessage(), "Congratulations!!!\nYou got sales bonus x2 forever.");
    EXPECT_EQ(message()->getButtonText(), "Nice!");

    // Another area has its own doubler to buy; this one keeps its own.
    store().setDouble("collected_gold_2", 100.0);
    // Each start is followed by a fresh item(6), since the row has to be the one of the area now
    // open. Coming back to area 1 shows that the doubler outlives its scene.
    startArea(2, 60);
    EXPECT_FALSE(item(6)->isMaxed());
    EXPECT_FALSE(scene->isX2Forever());
    startArea(1, 60);
    EXPECT_TRUE(item(6)->isMaxed());
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
}

TEST_F(Shop, BatBoughtDuringAVideoDoublerStopsItsCountdownAtForever)
{
    // The video doubler starts at the present moment and is stored before the scene is built, so
    // the badge opens with its full four hours.
    store().setDouble("murrow_video_1", static_cast<double>(clock->nowMs()));
    startArea(1, 50);
    auto* label = scene->getRoot()->getChildByName("bg_x2_time")->getChildByName<anvil::Text>("text_x2_time");
    ASSERT_EQ(label->getString(), "04:00:00");
    buy(item(6));
    // Five hours is past the end of the video's four, so the factor of 2 checked below can come
    // from the bat alone. The frames give the countdown its chance to overwrite the label.
    clock->advanceMs(5 * 3600 * 1000);
    frames(31);
    EXPECT_EQ(label->getString(), "FOREVER");
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
}

} // namespace
} // namespace scene_testing
