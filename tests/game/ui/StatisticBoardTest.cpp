// Tests of the statistics board: the six lines it writes into the statistics scroll view.
#include "game/ui/StatisticBoard.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "tests/game/ui/UiFixture.h"

namespace {

// Fills an upgrade database, lets the board write it into named texts of a scroll view and
// compares the resulting lines. The board finds its texts by these names once, in init(), and
// later updates write to the ones it found. Its figures come from the database and from the global
// current city, so a test sets both before it calls updateStatistic().
const std::vector<std::string> kLines = {"stat_total_income",      "stat_speaker_multiplier",
                                         "stat_customer_delay",    "stat_murrow_friend_delay",
                                         "stat_zibbet_min_record", "stat_customer_type"};

// Offers a complete view, with the six texts present and seven summon entries at level 1, in a
// city that leaves the delays unchanged. Tests alter single fields from there.
class StatisticBoardTest : public ui_testing::UiTest {
protected:
    StatisticBoardTest()
    {
        lang.init("en");
        CurrentCity = City::create(1, "Cave", "", "", true, 0.0);
        view = anvil::ScrollView::create();
        scene->addChild(view);
        // The texts must be in the view before board.init(), which looks them up by name and logs
        // a line for each one it cannot find.
        for (const std::string& name : kLines) {
            anvil::Text* text = anvil::Text::create("", "Assets/Font/ADLIB.TTF", 20.0f);
            text->setName(name);
            view->addChild(text);
        }
        for (int i = 0; i < 7; ++i) {
            UpgradeItem* item = UpgradeItem::create();
            item->setMenuIndex(UpgradeItem::kSummonMenu);
            item->setCurrentProgressLv(1);
            db.summonItems.pushBack(item);
        }
        board.init(view);
    }
    // The city is global and would otherwise carry over into the tests that run next.
    ~StatisticBoardTest() override { CurrentCity.reset(); }

    [[nodiscard]] std::string line(const std::string& name) const
    {
        return view->getChildByName<anvil::Text>(name)->getString();
    }

    /// Checks each named line of the board against its expected text.
    void expectBoard(const std::vector<std::pair<std::string, std::string>>& expected) const
    {
        for (const auto& [name, text] : expected) EXPECT_EQ(line(name), text) << name;
    }

    StringLang lang;
    UpgradeDatabase db;
    StatisticBoard board;
    anvil::ScrollView* view = nullptr;
};

TEST_F(StatisticBoardTest, NewAreaReadsItsStartingFigures)
{
    board.updateStatistic(&lang, &db);
    expectBoard({{"stat_total_income", "Total Coins: 0"},
                 {"stat_speaker_multiplier", "Skull Multiplier: 1 x"},
                 {"stat_customer_delay", "Auto visit time: 14 second"},
                 {"stat_murrow_friend_delay", lang.getText(48) + "N/A"},
                 {"stat_zibbet_min_record", "Weapon/min Record: 0"},
                 {"stat_customer_type", "Warrior Types: 1"}});
}

TEST_F(StatisticBoardTest, GrownEconomyReadsItsFiguresThroughTheGetters)
{
    // The large figure is shortened to two decimals and a unit: 1234567 reads 1.23 M.
    db.collectedGold = 1234567.0;
    db.currentGold = 5.0; // the spendable balance is not what the board shows
    db.tapMultiplier = 2.5f;
    // The board shows the product of the two tap values, 2.5 * 2 = 5, and drops the decimals of a
    // whole number.
    db.tapFactor = 2.0f;
    db.customerDelay = 9.5f;
    // A friend delay just under a minute is written out as a time, where the starting value reads
    // N/A.
    db.murrowFriendDelay = 59.9f;
    db.zibbetRecord = 321;
    for (std::size_t i : {1u, 3u, 6u}) db.summonItems[i]->setCurrentProgressLv(2);
    db.summonItems[0]->setCurrentProgressLv(5); // the shipping service is no warrior type
    board.updateStatistic(&lang, &db);

    expectBoard({{"stat_total_income", "Total Coins: 1.23 M"},
                 {"stat_speaker_multiplier", "Skull Multiplier: 5 x"},
                 {"stat_customer_delay", "Auto visit time: 9.5 second"},
                 {"stat_murrow_friend_delay", lang.getText(48) + "59.9 second"},
                 {"stat_zibbet_min_record", "Weapon/min Record: 321"},
                 {"stat_customer_type", "Warrior Types: 5"}});
}

TEST_F(StatisticBoardTest, AreaBonusShortensBothDelaysOnTheBoard)
{
    // Replaces the fixture's city after init(), which works because the board looks at the current
    // city on each update.
    CurrentCity = City::create(3, "Jakarta", "", "", true, 0.0);
    db.customerDelay = 14.0f;
    db.murrowFriendDelay = 14.0f;
    board.updateStatistic(&lang, &db);
    // In this city both delays are cut by 30 percent: 14 * 0.7 = 9.8.
    EXPECT_EQ(line("stat_customer_delay"), "Auto visit time: 9.8 second");
    EXPECT_EQ(line("stat_murrow_friend_delay"), lang.getText(48) + "9.8 second");
}

TEST_F(StatisticBoardTest, ShortSummonListAndMissingTextsAreSkipped)
{
    std::vector<std::string> lines;
    const int sink = anvil::addLogSink([&](anvil::LogPriority, std::string_view, std::string_view text) {
        lines.emplace_back(text);
    });
    anvil::ScrollView* sparse = anvil::ScrollView::create();
    anvil::Text* only = anvil::Text::create("", "Assets/Font/ADLIB.TTF", 20.0f);
    only->setName("stat_customer_type");
    sparse->addChild(only);
    StatisticBoard partial;
    partial.init(sparse);
    // Removed straight after init(), so the count covers the lookups alone and the sink does not
    // outlive the vector it writes to.
    anvil::removeLogSink(sink);
    // The view holds one of the six texts, which leaves five to report.
    EXPECT_EQ(lines.size(), 5u) << "one line per missing text";

    UpgradeDatabase small;
    small.murrowFriendDelay = 30.0f;
    UpgradeItem* shipping = UpgradeItem::create();
    shipping->setCurrentProgressLv(9);
    // A single entry instead of seven: the update has to stop at the end of the list it is given.
    small.summonItems.pushBack(shipping);
    partial.updateStatistic(&lang, &small);
    EXPECT_EQ(only->getString(), "Warrior Types: 2");
    // A marker that no update would produce, so any write by the two calls below would show.
    only->setString("untouched");
    partial.updateStatistic(nullptr, &small);
    partial.updateStatistic(&lang, nullptr);
    EXPECT_EQ(only->getString(), "untouched") << "a missing language or economy writes nothing";
}

} // namespace
