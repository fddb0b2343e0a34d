// Tests of the item file: creation, seeding, reading the four lists, row updates and unusable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "game/economy/ItemTable.h"
#include "game/economy/SeedRows.h"
#include "game/text/Util.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ItemFile.h"

namespace {

// Builds whole economies on a real item file, then opens that file separately to check what was
// stored. A typical test enters an area, starts an economy, buys something, destroys the economy
// and starts another one, so progress has to come back from disk. Other tests put a damaged file,
// an unwritable folder or a half-finished purchase in the way before the start. The lines below
// are what a start prints when the tables exist already, so on later starts they are the expected
// output.
constexpr const char* kCreateFailureLines =
    "create table city failed\ncreate table upgrade_items failed\ncreate table promo_items failed\n";

// The start helper is public because the functions that damage the file are free functions and
// call it on the test object.
class ItemDatabaseTest : public EconomyFixture {
public:
    /// Builds an economy of the area and returns what it printed.
    std::string startIn(int city, std::unique_ptr<UpgradeDatabase>* keep = nullptr)
    {
        // The economy loads the rows of CurrentCity, so the area must be set before it is built.
        enterCity(city);
        testing::internal::CaptureStdout();
        auto db = makeEconomy();
        // Output still in the stdio buffer would miss the capture, so it is flushed before the
        // capture ends.
        std::fflush(stdout);
        std::string printed = testing::internal::GetCapturedStdout();
        // Without a place to keep it, the economy is destroyed on return and only its file
        // remains, which is what tests that inspect or damage the file rely on.
        if (keep != nullptr) *keep = std::move(db);
        return printed;
    }
};

TEST_F(ItemDatabaseTest, FirstStartCreatesAndSeedsEveryArea)
{
    const std::string printed = startIn(1);
    EXPECT_EQ(printed.find("failed"), std::string::npos) << printed;
    ASSERT_TRUE(std::filesystem::exists(itemFile()));
    const ItemFile file(itemFile());
    // The 191 rows are 7 areas × (7 cave items + 12 weapons) = 133, plus 9 shop rows, makes 142 in
    // one table, and 7 × 7 = 49 summon rows in the other.
    EXPECT_EQ(file.count("select count(*) from upgrade_items") + file.count("select count(*) from promo_items"), 191);
    EXPECT_EQ(file.count("select count(*) from upgrade_items"), 142);
    EXPECT_EQ(file.count("select count(*) from city"), 0);
    for (int city = 1; city <= 7; ++city) {
        SCOPED_TRACE(city);
        const std::string where = " where cityId = " + std::to_string(city);
        EXPECT_EQ(file.count("select count(*) from upgrade_items" + where + " and menuIndex = 0"), 7);
        EXPECT_EQ(file.count("select count(*) from upgrade_items" + where + " and menuIndex = 1"), 12);
        EXPECT_EQ(file.count("select count(*) from promo_items" + where), 7);
    }
    // Shop rows are not repeated per area: the same nine are listed in each of them.
    EXPECT_EQ(file.count("select count(*) from upgrade_items where menuIndex = 3"), 9);
}

TEST_F(ItemDatabaseTest, LaterStartsReportTheTablesAndKeepProgress)
{
    std::unique_ptr<UpgradeDatabase> first;
    startIn(1, &first);
    UpgradeItem* skull = first->caveItems[0];
    first->currentGold = 1000.0;
    // The Skull is seeded at progress 2, so one purchase takes it to 3 and its cost from 25 to
    // 110.
    first->upgradeItem(skull, [] {});
    ASSERT_EQ(skull->getCurrentProgressLv(), 3);
    // The first economy goes before the next start, so the values read below can only come from
    // storage.
    first.reset();

    // The second round shows that a start on an existing file neither seeds again nor changes what
    // it read.
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<UpgradeDatabase> again;
        EXPECT_EQ(startIn(1, &again), kCreateFailureLines);
        EXPECT_EQ(again->caveItems[0]->getCurrentProgressLv(), 3);
        EXPECT_EQ(again->caveItems[0]->getCurrentUpgradeCost(), 110.0);
        EXPECT_FLOAT_EQ(again->tapMultiplier, 1.1f);
    }
    const ItemFile file(itemFile());
    EXPECT_EQ(file.count("select count(*) from upgrade_items") + file.count("select count(*) from promo_items"), 191);
}

TEST_F(ItemDatabaseTest, ListsOfEveryAreaInOrder)
{
    for (int city = 1; city <= 7; ++city) {
        SCOPED_TRACE(city);
        std::unique_ptr<UpgradeDatabase> db;
        startIn(city, &db);
        // Area 1 uses the bare titles and the others append their id, as in "Skull~3". Stored rows
        // are found by title and area, so the suffix is part of the key and not decoration.
        const std::string suffix = city == 1 ? "" : "~" + std::to_string(city);

        ASSERT_EQ(db->caveItems.size(), 7u);
        const char* cave[] = {"Skull", "Grass", "Dino Egg", "Cave", "Signpost", "Tree", "Meat Fire"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(db->caveItems[i]->getTitle(), cave[i] + suffix);
            EXPECT_EQ(db->caveItems[i]->getItemId(), i + 1);
            EXPECT_EQ(db->caveItems[i]->getMenuIndex(), 0);
        }

        // The file holds only twelve weapons per area. The Dragon Meat is put in front of them by
        // code, which is why its title has no suffix in any area.
        ASSERT_EQ(db->forgeItems.size(), 13u);
        const UpgradeItem* meat = db->forgeItems[0];
        EXPECT_EQ(meat->getItemId(), 0);
        EXPECT_EQ(meat->getShortItemId(), 0);
        EXPECT_EQ(meat->getTitle(), "Dragon Meat");
        EXPECT_EQ(meat->icon, "ic_es-jeruk");
        EXPECT_EQ(meat->getDesc(), "Weapon price + 5% for 10 hours");
        EXPECT_EQ(meat->getCurrentUpgradeCost(), 5000000.0);
        EXPECT_EQ(meat->getMenuIndex(), 1);
        EXPECT_EQ(meat->getEffectType(), UpgradeItem::EffectType::TAP_MULTIPLIER);
        EXPECT_EQ(meat->getEffectValue(), 0.0f);
        EXPECT_EQ(meat->getCostPerLv(), 0.0f);
        EXPECT_EQ(meat->getCurrentProgressLv(), 0);
        EXPECT_TRUE(meat->skills.empty());
        for (int i = 1; i <= 12; ++i) {
            EXPECT_EQ(db->forgeItems[i]->getItemId(), i);
            EXPECT_EQ(db->forgeItems[i]->getMaxProgressLv(), 9999);
        }
        EXPECT_EQ(db->forgeItems[12]->getTitle(), "Magic Book" + suffix);

        ASSERT_EQ(db->summonItems.size(), 7u);
        const int buyNumbers[] = {0, 1, 4, 16, 40, 250, 1500};
        for (int i = 0; i < 7; ++i) {
            const UpgradeItem* summon = db->summonItems[i];
            // Summon ids carry the area in the tens: area 5 has 51 to 57 and area 1 plain 1 to 7.
            // The short id drops the area again, so it runs from 1 to 7 everywhere.
            EXPECT_EQ(summon->getItemId(), city == 1 ? i + 1 : 10 * city + i + 1);
            EXPECT_EQ(summon->getShortItemId(), i + 1);
            EXPECT_EQ(summon->getBuyNumber(), buyNumbers[i]);
        }
        EXPECT_EQ(db->summonItems[1]->getBuyerIcon(), "or_cewe_");
        EXPECT_EQ(db->summonItems[6]->getBuyerName(), "Legendary Warrior");

        ASSERT_EQ(db->shopItems.size(), 9u);
        // The trailing space is part of the stored title. It sets this shop row apart from the
        // weapon "Magic Book" of area 1, which lives in the same table.
        EXPECT_EQ(db->shopItems[2]->getTitle(), "Magic Book ");
        const double diamonds[] = {15, 40, 70, 150, 300, 50, 50, 150, 400};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(db->shopItems[i]->getCurrentUpgradeCost(), diamonds[i]);
        EXPECT_EQ(db->shopItems[6]->getDesc(), "Get 1 B of coins!");
        EXPECT_EQ(db->shopItems[8]->getEffectValue(), 10000000000000.0f);
    }
}

TEST_F(ItemDatabaseTest, NewGameFigures)
{
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    // The seed's single Glove purchase makes the price 1, since progress 2 means one step of 1
    // coin.
    EXPECT_EQ(db->zibbetPrice, 1);
    // Grass, egg and cave are all seeded at 1/2, so this equals the first row of the delay table
    // in the derived-value tests.
    EXPECT_EQ(db->customerDelay, 13.5999994f);
    EXPECT_EQ(db->murrowFriendDelay, -1.0f);
    EXPECT_EQ(db->tapMultiplier, 1.0f);
    EXPECT_EQ(db->caveItems[0]->getEffectDesc(), "1->1.1");
    EXPECT_EQ(db->caveItems[0]->getCurrentUpgradeCost(), 25.0);
    EXPECT_EQ(db->forgeItems[1]->getCurrentUpgradeCost(), 150.0); // the Glove, bought once by the seed
}

TEST_F(ItemDatabaseTest, TheBatIsMaxedOnlyWhereTheDoublerWasBought)
{
    // The flag's key ends in the area id, so it speaks for area 2 alone. It is stored before the
    // start because the shop list takes its maxed state from it.
    store().setBool("murrow_x2_2", true);
    std::unique_ptr<UpgradeDatabase> second;
    startIn(2, &second);
    EXPECT_TRUE(second->shopItems[5]->isMaxed());
    EXPECT_FALSE(second->shopItems[4]->isMaxed());
    std::unique_ptr<UpgradeDatabase> first;
    startIn(1, &first);
    EXPECT_FALSE(first->shopItems[5]->isMaxed());
}

TEST_F(ItemDatabaseTest, RowUpdateTouchesOnlyItsArea)
{
    // This start only creates and seeds the file, giving area 1 untouched rows to compare with at
    // the end.
    startIn(1);
    std::unique_ptr<UpgradeDatabase> fifth;
    startIn(5, &fifth);
    fifth->currentGold = 1e9;
    // One purchase goes to each table, because cave items and summons are stored separately.
    fifth->upgradeItem(fifth->caveItems[1], [] {});
    fifth->upgradeItem(fifth->summonItems[0], [] {});
    fifth.reset();

    const ItemFile file(itemFile());
    EXPECT_EQ(file.count("select curProgressLv from upgrade_items where title = 'Grass~5' and cityId = 5"), 3);
    // Cave rows are seeded below 3, so a count of one proves that no other area's row was written
    // along with it.
    EXPECT_EQ(file.count("select count(*) from upgrade_items where curProgressLv = 3 and menuIndex = 0"), 1);
    // 51 is the first summon of area 5, 10 × 5 + 1.
    EXPECT_EQ(file.count("select curProgressLv from promo_items where id = 51"), 2);
    EXPECT_EQ(file.count("select count(*) from promo_items where curProgressLv = 2"), 1);

    std::unique_ptr<UpgradeDatabase> first;
    startIn(1, &first);
    EXPECT_EQ(first->caveItems[1]->getCurrentProgressLv(), 2);
    EXPECT_EQ(first->summonItems[0]->getCurrentProgressLv(), 1);
}

TEST_F(ItemDatabaseTest, CostsKeepSixDigitsAndComeBackWithoutFraction)
{
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    UpgradeItem* skull = db->caveItems[0];
    db->currentGold = 1e12;
    db->upgradeItem(skull, [] {}); // 110
    db->upgradeItem(skull, [] {}); // 121.00000000000001
    db->upgradeItem(skull, [] {}); // 133.1
    // The factor is a float and is widened before multiplying, so the cost in memory is about
    // 133.100006. The expected value has to repeat those casts to match exactly.
    EXPECT_EQ(skull->getCurrentUpgradeCost(), 110.0 * static_cast<double>(1.1f) * static_cast<double>(1.1f));
    db->caveItems[3]->setCurrentUpgradeCost(1234567.0);
    db->upgradeItem(db->caveItems[3], [] {}); // 1851850.5, written as 1.85185e+06
    db.reset();

    const ItemFile file(itemFile());
    // The number after the colon is SQLite's type code: 1 for integer, 2 for float, 3 for text.
    // 133.1 stays a float, while 1.85185e+06 converts to an integer without loss and is stored as
    // 1851850.
    EXPECT_EQ(file.dump("select curUpgradeCost from upgrade_items where title = 'Skull'"), "133.1:2|\n");
    EXPECT_EQ(file.dump("select curUpgradeCost from upgrade_items where title = 'Cave'"), "1851850:1|\n");
    EXPECT_EQ(file.dump("select effectValue, costPerLv from upgrade_items where title = 'Skull'"),
              "0.1:2|1.1:2|\n");

    std::unique_ptr<UpgradeDatabase> again;
    startIn(1, &again);
    // Reading a cost drops its fraction, so after a restart the Skull goes on from 133 instead of
    // 133.1.
    EXPECT_EQ(again->caveItems[0]->getCurrentUpgradeCost(), 133.0);
    EXPECT_EQ(again->caveItems[3]->getCurrentUpgradeCost(), 1851850.0);
}

/// The plain statement text for a seed row: texts in single quotes, numbers as written.
std::string literalInsert(const SeedRow& row)
{
    std::string sql = std::string("insert into ") + itemTableName(row.table) + " values(";
    for (std::size_t c = 0; c < row.values.size(); ++c) {
        if (c > 0) sql += ",";
        const bool text = isTextColumn(row.table, static_cast<int>(c));
        // Texts are spliced in without escaping, so this works only while no seed text contains a
        // single quote. One that did would make the statement fail and be printed by the caller.
        sql += text ? "'" + row.values[c] + "'" : row.values[c];
    }
    return sql + ")";
}

TEST_F(ItemDatabaseTest, SeededFileMatchesOneWrittenWithLiteralStatements)
{
    startIn(1);
    const std::string literalPath = folder_.path() + "literal.db3";
    {
        // The scope ends this table object before the same file is opened for the literal inserts.
        ItemTable literal;
        ASSERT_TRUE(literal.open(literalPath));
        // Both files get their tables from the same code, so column types are equal and only the
        // way of inserting can make a difference.
        literal.createTables();
    }
    const ItemFile literalFile(literalPath);
    // One transaction covers all the inserts; otherwise SQLite would commit each row on its own.
    ASSERT_TRUE(literalFile.exec("begin"));
    for (const SeedRow& row : seedRows()) ASSERT_TRUE(literalFile.exec(literalInsert(row))) << literalInsert(row);
    ASSERT_TRUE(literalFile.exec("commit"));

    const ItemFile ours(itemFile());
    for (const char* sql : {"select * from upgrade_items order by rowid", "select * from promo_items order by rowid"}) {
        const std::string expected = literalFile.dump(sql);
        // Two empty dumps would also be equal, so the size check makes sure there is real content
        // to compare.
        EXPECT_GT(expected.size(), 1000u);
        EXPECT_EQ(ours.dump(sql), expected);
    }
}

struct StoredNumbers {
    double cost;
    float value;
    float factor;
};

TEST_F(ItemDatabaseTest, RowUpdateStoresWhatTheLiteralStatementWould)
{
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    UpgradeItem* grass = db->caveItems[1];
    // The rows cover a cost beyond the 64-bit integer range, one with more than six digits, a
    // whole number in exponent form, and negative and zero values.
    const StoredNumbers cases[] = {
        {1.5e19, 0.3f, 1.1f}, {1851850.5, 0.1f, 1.5f}, {120000000.0, 2.1f, 1.8f}, {-3.25, -0.7f, 0.0f}};
    const char* columns =
        "select desc, effectDesc, curLevel, curProgressLv, maxProgressLv, curUpgradeCost, effectValue, costPerLv "
        "from upgrade_items where title = ";
    for (const StoredNumbers& c : cases) {
        SCOPED_TRACE(c.cost);
        grass->setCurrentUpgradeCost(c.cost);
        grass->setEffectValue(c.value);
        grass->setCostPerLv(c.factor);
        // Progress moves on every round, so a row left over from the round before cannot pass as
        // the new one.
        grass->setCurrentProgressLv(grass->getCurrentProgressLv() + 1);
        {
            // The bound update goes to area 1's row and is closed before the literal statement
            // writes the same values to area 2's row. The two rows are then compared with each
            // other.
            ItemTable table;
            ASSERT_TRUE(table.open(itemFile()));
            ASSERT_TRUE(table.updateRow(*grass, 1));
        }
        const ItemFile file(itemFile());
        ASSERT_TRUE(file.exec("update upgrade_items set desc='" + grass->getDesc() + "',effectDesc='" +
                              grass->getEffectDesc() + "',curLevel=" + to_string(grass->getCurrentLevel()) +
                              ",curProgressLv=" + to_string(grass->getCurrentProgressLv()) +
                              ",maxProgressLv=" + to_string(grass->getMaxProgressLv()) +
                              ",curUpgradeCost=" + to_string(grass->getCurrentUpgradeCost()) +
                              ",effectValue=" + to_string(grass->getEffectValue()) +
                              ",costPerLv=" + to_string(grass->getCostPerLv()) +
                              "  where title='Grass~2' AND cityId=2"));
        // Title and area are left out of the compared columns, since they are what tells the two
        // rows apart.
        const std::string ours = file.dump(std::string(columns) + "'Grass'");
        EXPECT_EQ(ours, file.dump(std::string(columns) + "'Grass~2'"));
        // Equal rows could both be stale, so the new progress must also appear, stored as an
        // integer.
        EXPECT_NE(ours.find(to_string(grass->getCurrentProgressLv()) + ":1|"), std::string::npos) << ours;
    }
}

TEST_F(ItemDatabaseTest, RowTextsAreBoundNotSpliced)
{
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    UpgradeItem* cave = db->caveItems[3];
    // Spliced into a statement, the first quote would end the text early. As a bound value the
    // whole string has to come back unchanged and the table must still hold its 142 rows.
    cave->setEffectDesc("it's a 'quoted' text; drop table upgrade_items; --");
    db->currentGold = 1e9;
    db->upgradeItem(cave, [] {});
    EXPECT_EQ(cave->getCurrentProgressLv(), 3);
    db.reset();
    const ItemFile file(itemFile());
    EXPECT_EQ(file.count("select count(*) from upgrade_items"), 142);
    EXPECT_EQ(file.dump("select effectDesc from upgrade_items where title = 'Cave'"),
              "it's a 'quoted' text; drop table upgrade_items; --:3|\n");
}

/// Ways an item file can be damaged; each leaves the file (or folder) in place of the item file.
struct DamagedFile {
    // The name also becomes the suffix of the generated test, so it may hold only letters, digits
    // and underscores.
    const char* name;
    void (*damage)(ItemDatabaseTest& test, const std::string& path);
};

// 200 × 24 characters make 4800 bytes, enough to fill a database header but without the signature
// SQLite looks for.
void writeGarbage(ItemDatabaseTest&, const std::string& path)
{
    std::ofstream garbage(path, std::ios::binary);
    for (int i = 0; i < 200; ++i) garbage << "garbage garbage garbage ";
}

// The file starts as a real, seeded database. Cutting it in half keeps the header and loses later
// pages, so the damage can lie beyond what opening alone would notice.
void truncateAfterPlay(ItemDatabaseTest& test, const std::string& path)
{
    test.startIn(1);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// The folder has a file inside, so a plain remove would not clear it out of the way; it has to be
// moved as it is.
void makeFolder(ItemDatabaseTest&, const std::string& path)
{
    std::filesystem::create_directory(path);
    std::ofstream(path + "/inside") << "a file of the folder";
}

// This is a valid database whose table has the right name but only two columns. A failed table
// creation looks just like an ordinary later start, so the mismatch has to be noticed when the
// rows are used.
void writeForeignSchema(ItemDatabaseTest&, const std::string& path)
{
    const ItemFile file(path);
    ASSERT_TRUE(file.exec("create table upgrade_items(id integer, title text primary key)"));
    ASSERT_TRUE(file.exec("insert into upgrade_items values(1, 'Skull')"));
}

// Cave items, weapons and shop stay readable; only the summon table has lost its columns. One
// unreadable list is enough to set the whole file aside.
void breakOneList(ItemDatabaseTest& test, const std::string& path)
{
    test.startIn(1);
    const ItemFile file(path);
    ASSERT_TRUE(file.exec("drop table promo_items"));
    ASSERT_TRUE(file.exec("create table promo_items(id integer primary key, title text)"));
}

class DamagedItemFileTest : public ItemDatabaseTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedItemFileTest, IsSetAsideForAFreshFileThatKeepsPurchases)
{
    GetParam().damage(*this, itemFile());
    // An ASSERT in a damage function leaves only that function, so the test has to ask whether one
    // failed before it goes on.
    ASSERT_FALSE(HasFatalFailure());
    // The type is taken before the start, so a folder must still be a folder under its new name.
    const auto before = std::filesystem::status(itemFile()).type();
    std::vector<std::string> logged;
    const int sink = anvil::addLogSink([&](anvil::LogPriority, std::string_view, std::string_view line) {
        logged.emplace_back(line);
    });
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    anvil::removeLogSink(sink);

    const std::string aside = itemFile() + ".corrupt-1";
    EXPECT_EQ(std::filesystem::status(aside).type(), before);
    // The player's old file is reported once, in a line that names where it went.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find(aside), std::string::npos) << logged.front();
    {
        const ItemFile file(itemFile());
        EXPECT_EQ(file.count("select count(*) from upgrade_items") + file.count("select count(*) from promo_items"),
                  191);
    }
    EXPECT_EQ(db->caveItems.size(), 7u);
    EXPECT_EQ(db->forgeItems.size(), 13u);
    EXPECT_EQ(db->summonItems.size(), 7u);
    EXPECT_EQ(db->shopItems.size(), 9u);

    db->currentGold = 1000.0;
    EXPECT_TRUE(db->upgradeItem(db->caveItems[0], [] {}));
    db.reset();
    std::unique_ptr<UpgradeDatabase> again;
    // The replacement now counts as an ordinary existing file: the usual three lines are printed
    // and the purchase is still there.
    EXPECT_EQ(startIn(1, &again), kCreateFailureLines);
    EXPECT_EQ(again->caveItems[0]->getCurrentProgressLv(), 3);
    // 1000 coins less the Skull's first cost of 25, saved and loaded again by the new economy.
    EXPECT_EQ(again->currentGold, 975.0);
    EXPECT_FALSE(std::filesystem::exists(itemFile() + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedItemFileTest,
                         testing::Values(DamagedFile{"garbage", writeGarbage}, DamagedFile{"truncated", truncateAfterPlay},
                                         DamagedFile{"folder", makeFolder},
                                         DamagedFile{"foreign_schema", writeForeignSchema},
                                         DamagedFile{"one_list_unreadable", breakOneList}),
                         [](const testing::TestParamInfo<DamagedFile>& param) { return std::string(param.param.name); });

TEST_F(ItemDatabaseTest, WhereNoFileCanBeWrittenPurchasesLastWhileTheGameRuns)
{
    // The writable folder does not exist and the item file cannot make it: nothing can be written.
    const std::string missing = folder_.path() + "missing/";
    anvil::EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    config.writablePath = missing;
    // The old engine is destroyed first; assigning directly would build the new one while the old
    // still existed. The fixture's clock pointer belonged to the old engine, so it must not be
    // used from here on.
    engine_.reset();
    engine_ = std::make_unique<anvil::Engine>(config);
    std::vector<std::string> logged;
    const int sink = anvil::addLogSink([&](anvil::LogPriority, std::string_view, std::string_view line) {
        // Other storage may also report the missing folder, so only lines about the item file are
        // kept.
        if (line.find("gamedata") != std::string_view::npos) logged.emplace_back(line);
    });
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("no progress will be kept"), std::string::npos) << logged.front();
    db->currentGold = 1000.0;
    EXPECT_TRUE(db->upgradeItem(db->caveItems[0], [] {}));
    EXPECT_EQ(db->currentGold, 975.0);
    db.reset();

    // An area switch builds a new economy: the purchase is still there, and nothing more is said.
    std::unique_ptr<UpgradeDatabase> again;
    startIn(1, &again);
    // The sink stays on through the second start, so the count below also proves that the warning
    // is not repeated.
    anvil::removeLogSink(sink);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(again->caveItems[0]->getCurrentProgressLv(), 3);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ItemDatabaseTest, PurchaseLeftHalfWrittenIsFinishedAtStart)
{
    std::unique_ptr<UpgradeDatabase> db;
    startIn(1, &db);
    UpgradeItem* skull = db->caveItems[0];
    // What a purchase leaves when the process stops after the save's commit and before the item file's.
    skull->setCurrentProgressLv(3);
    // Only the object in memory changes here. The file still has progress 2 and cost 25, so the
    // values seen after the restart must come from the pending record.
    skull->setCurrentUpgradeCost(110.0);
    const auto row = ItemRowUpdate::of(*skull, 1);
    ASSERT_TRUE(row.has_value());
    // Encoding, decoding and encoding again must give the same text, or the start would write
    // something other than what was bought.
    ASSERT_EQ(ItemRowUpdate::decode(row->encode())->encode(), row->encode());
    store().setString("pending_item_row", row->encode());
    ASSERT_TRUE(store().commit());
    db.reset();

    std::unique_ptr<UpgradeDatabase> again;
    startIn(1, &again);
    EXPECT_EQ(again->caveItems[0]->getCurrentProgressLv(), 3);
    EXPECT_EQ(again->caveItems[0]->getCurrentUpgradeCost(), 110.0);
    // The record is removed once applied, so a later start cannot write this old row over newer
    // progress.
    EXPECT_FALSE(store().has("pending_item_row"));

    // A record that names no row, or is no record, is dropped and changes nothing.
    ItemRowUpdate nothing = *row;
    // The record stays well formed and only its title matches no row, which separates this case
    // from the unreadable text beside it.
    nothing.title = "Nothing";
    for (const std::string& text : {nothing.encode(), std::string("not a record")}) {
        store().setString("pending_item_row", text);
        std::unique_ptr<UpgradeDatabase> next;
        startIn(1, &next);
        EXPECT_FALSE(store().has("pending_item_row"));
        EXPECT_EQ(next->caveItems[0]->getCurrentProgressLv(), 3);
    }
}

// This test does without the fixture because the fixture always sets a writable folder, and here
// it must stay unset.
TEST(ItemDatabaseInMemory, EngineWithoutDataFolderKeepsItemsInMemory)
{
    const std::filesystem::path stray = std::filesystem::current_path() / "gamedata.db3";
    // With no folder, a bare file name would land in the working directory. Comparing with the
    // state before allows for a file that was already there.
    const bool strayBefore = std::filesystem::exists(stray);
    {
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        anvil::Engine engine(config);
        StringLang lang;
        lang.init("en");
        CurrentCity = City::getCityById(1);
        // Declared after the engine and the text table, so it is destroyed before both.
        UpgradeDatabase db;
        db.stringLang = &lang;
        testing::internal::CaptureStdout();
        db.init();
        std::fflush(stdout);
        // A database in memory starts empty each time, so no table creation fails and nothing is
        // printed.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(db.caveItems.size(), 7u);
        EXPECT_EQ(db.forgeItems.size(), 13u);
        // Exactly the Skull's first cost: the purchase must go through and leave 0.
        db.currentGold = 25.0;
        db.upgradeItem(db.caveItems[0], [] {});
        EXPECT_EQ(db.currentGold, 0.0);
        EXPECT_EQ(db.caveItems[0]->getCurrentProgressLv(), 3);
        // Pooled objects and the current area are released while the engine still exists, in the
        // same order as in the fixture's destructor.
        anvil::ReleasePool::instance().drain();
        CurrentCity.reset();
    }
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(std::filesystem::exists(stray), strayBefore);
}

TEST_F(ItemDatabaseTest, ParseSurvivesNullAndOddCells)
{
    enterCity(1);
    UpgradeDatabase db;
    db.stringLang = &lang_;
    // Column names, then one row of a summon table with NULLs, words and numbers out of range.
    const char* table[36] = {"id", "title", "icon", "desc", "effectDesc", "curLevel", "maxLevel", "curProgressLv",
                             "maxProgressLv", "curUpgradeCost", "menuIndex", "effectType", "effectValue",
                             "costPerLv", "buyerIcon", "buyNumber", "buyerName", "cityId",
                             "33", nullptr, nullptr, nullptr, nullptr, "abc", "99999999999", "-99999999999",
                             "1e400", "1.0e+20", nullptr, "5.9", "1e60", "nan", nullptr, "27.5", nullptr, "3"};
    // The 18 column names fill the first half of the array, so the row's first cell is at index
    // 18.
    UpgradeItem* item = db.parseDBItem(table, 18, UpgradeItem::kSummonMenu);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemId(), 33);
    EXPECT_EQ(item->getShortItemId(), 3);
    EXPECT_EQ(item->getTitle(), "");
    EXPECT_EQ(item->getCurrentLevel(), 0);
    // The cell first saturates to INT_MAX and is then held to a billion, so adding to a counter
    // later cannot overflow.
    EXPECT_EQ(item->getMaxLevel(), 1000000000); // counters stay clear of the int limits
    EXPECT_EQ(item->getCurrentProgressLv(), -1000000000);
    EXPECT_EQ(item->getMaxProgressLv(), 1000000000);
    EXPECT_EQ(item->getCurrentUpgradeCost(), 1e20);
    // The cell "5.9" loses its fraction before it is read as a type, so it counts as 5.
    EXPECT_EQ(item->getEffectType(), UpgradeItem::EffectType::BUYER_SUMMON);
    EXPECT_EQ(item->getEffectValue(), FLT_MAX);
    EXPECT_EQ(item->getCostPerLv(), 0.0f);
    EXPECT_EQ(item->getBuyerIcon(), "");
    // Id 33 has the short id 3, and the third summon's number is 4; the 27.5 in the cell is
    // ignored.
    EXPECT_EQ(item->getBuyNumber(), 4); // the Eggshell's number, whatever the cell says
    EXPECT_EQ(item->getBuyerName(), "");
}

} // namespace
