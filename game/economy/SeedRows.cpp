// Seed data of the item file, area 1 as written and the other areas derived from it.
#include "game/economy/SeedRows.h"

#include <array>

#include "game/economy/CellParse.h"
#include "game/text/Util.h"

namespace {

// These widths have to match the columns of the create statements and the placeholders of the
// inserts. A row written with fewer values would still compile, with null pointers at its end that
// cannot become strings, so a cell without text is written as "".
constexpr int kUpgradeColumns = 16;
constexpr int kPromoColumns = 18;
// Areas 2 up to and including this one get rows derived from area 1.
constexpr int kLastCity = 7;

using UpgradeRow = std::array<const char*, kUpgradeColumns>;
using PromoRow = std::array<const char*, kPromoColumns>;

// id, title, icon, desc, effectDesc, curLevel, maxLevel, curProgressLv, maxProgressLv, curUpgradeCost,
// menuIndex, effectType, effectValue, costPerLv, initialUpgradeCost, cityId
constexpr std::array<UpgradeRow, 7> kCaveRows{{
    {"1", "Skull", "ic_speaker", "Increase Multiplier:", "1.0->1.1", "1", "4", "2", "100", "25", "0", "0", "0.1",
     "1.1", "25", "1"},
    {"2", "Grass", "ic_peralatan-masak", "Reduce auto visit time by 0.10s", "", "1", "3", "2", "10", "300", "0", "2",
     "0.1", "1.1", "300", "1"},
    {"3", "Dino Egg", "ic_tenda", "Reduce auto visit time by 0.10s", "", "1", "4", "2", "10", "500", "0", "2", "0.1",
     "1.1", "500", "1"},
    {"4", "Cave", "ic_mobil", "Reduce auto visit time by 0.10s", "", "1", "4", "2", "10", "5000", "0", "2", "0.1",
     "1.5", "5000", "1"},
    {"5", "Signpost", "iu2_pelang", "Reduce auto visit time by 0.10s", "", "1", "3", "1", "11", "1000000", "0", "3",
     "0.1", "1.5", "1000000", "1"},
    {"6", "Tree", "iu2_kipas", "Reduce auto visit time by 0.20s", "", "1", "3", "1", "11", "10000000", "0", "3",
     "0.2", "1.5", "10000000", "1"},
    {"7", "Meat Fire", "iu2_tv", "Reduce auto visit time by 0.30s", "", "1", "3", "1", "11", "100000000", "0", "3",
     "0.3", "1.5", "100000000", "1"},
}};

// Ids start at 1 again here, which works because upgrade_items is keyed by title and each list is
// read by its own menuIndex. Titles therefore have to differ across the cave, forge and shop
// lists. A row's starting cost stands twice, as curUpgradeCost and as initialUpgradeCost, and both
// have to change together.
constexpr std::array<UpgradeRow, 12> kForgeRows{{
    {"1", "Glove", "ic_zibbetPutih", "Weapon price + 1 coin", "", "0", "0", "2", "50", "100", "1", "1", "1", "1.5",
     "100", "1"},
    {"2", "Backpack", "ic_telor", "Weapon price + 2 coin", "", "0", "0", "1", "50", "500", "1", "1", "2", "1.5", "500",
     "1"},
    {"3", "Potion", "ic_minyak", "Weapon price + 3 coins", "", "0", "0", "1", "50", "2000", "1", "1", "3", "1.5",
     "2000", "1"},
    {"4", "Scroll", "ic_tepung", "Weapon price + 5 coins", "", "0", "0", "1", "50", "5000", "1", "1", "5", "1.5",
     "5000", "1"},
    {"5", "Boot", "ic_bumbu", "Weapon price + 10 coins", "", "0", "0", "1", "50", "10000", "1", "1", "10", "1.5",
     "10000", "1"},
    {"6", "Shield", "iu2_keju", "Weapon price + 20 coins", "", "0", "0", "1", "50", "50000", "1", "1", "20", "1.5",
     "50000", "1"},
    {"7", "Helmet", "iu2_bbq", "Weapon price + 45 coins", "", "0", "0", "1", "50", "200000", "1", "1", "45", "1.5",
     "200000", "1"},
    {"8", "Armor", "iu2_cengek", "Weapon price + 100 coins", "", "0", "0", "1", "50", "500000", "1", "1", "100", "1.5",
     "500000", "1"},
    {"9", "Sword", "ic5_sambel-ijo", "Weapon price + 250 coins", "", "0", "0", "1", "50", "1500000", "1", "1", "250",
     "1.5", "1500000", "1"},
    {"10", "Bow", "ic_sambaloncom", "Weapon price + 500 coins", "", "0", "0", "1", "50", "3500000", "1", "1", "500",
     "1.5", "3500000", "1"},
    {"11", "Ring", "ic_KuahKari", "Weapon price + 750 coins", "", "0", "0", "1", "50", "8000000", "1", "1", "750",
     "1.5", "8000000", "1"},
    {"12", "Magic Book", "ic_pete", "Weapon price + 1000 coins", "", "0", "0", "1", "50", "15000000", "1", "1", "1000",
     "1.5", "15000000", "1"},
}};

constexpr const char* kSummonDesc = "Summon more fearsome warriors to buy your weapons";

// id, title, icon, desc, effectDesc, curLevel, maxLevel, curProgressLv, maxProgressLv, curUpgradeCost,
// menuIndex, effectType, effectValue, costPerLv, buyerIcon, buyNumber, buyerName, cityId
constexpr std::array<PromoRow, 7> kSummonRows{{
    {"1", "Dino Shipping", "ic_vendaro", "Sell one Weapon every 5 sec", "", "0", "3", "1", "10", "5000000", "2", "4",
     "1", "1.5", "", "0", "", "1"},
    {"2", "The Girl", "iu_01brosur", kSummonDesc, "", "0", "0", "1", "10", "100000000", "2", "5", "0.3", "1.5",
     "or_cewe_", "1", "Little Girl", "1"},
    {"3", "The Eggshell", "iu_02poster", kSummonDesc, "", "0", "0", "1", "10", "250000000", "2", "5", "1", "1.5",
     "or_bocahbola", "4", "Eggshell Boy", "1"},
    {"4", "The Cool Face", "iu_03iklan-hp", kSummonDesc, "", "0", "0", "1", "10", "600000000", "2", "5", "3", "1.5",
     "or_sma", "16", "Cool Face Guy", "1"},
    {"5", "The Smile", "iu_04tabloid", kSummonDesc, "", "0", "0", "1", "10", "1500000000", "2", "5", "6", "1.5",
     "or_tante", "40", "Smiley Girl", "1"},
    {"6", "The Lion", "iu_05majalah-bisnis", kSummonDesc, "", "0", "0", "1", "10", "3000000000", "2", "5", "30", "1.5",
     "or_om", "250", "Lion Man", "1"},
    {"7", "The Legendary", "iu_06webcomic", kSummonDesc, "", "0", "0", "1", "10", "7000000000", "2", "5", "150",
     "1.5", "or3_sultan", "1500", "Legendary Warrior", "1"},
}};

// The shop list is seeded once, under area 1, and its query does not filter by area. The space at
// the end of "Magic Book " matters: the forge has a "Magic Book" too, and SQLite's default
// comparison tells the two apart only by that space. Without it the shop row would break the
// unique title and be left out.
constexpr std::array<UpgradeRow, 9> kShopRows{{
    {"1", "Book", "1", "Get 1 day of sales from this area.", "", "0", "0", "0", "0", "0", "3", "6", "1", "1", "0", "1"},
    {"2", "Book x3", "2", "Get 3 days of sales from this area.", "", "0", "0", "0", "0", "0", "3", "6", "3", "1", "0",
     "1"},
    {"3", "Magic Book ", "3", "Get 7 days of sales from this area.", "", "0", "0", "0", "0", "0", "3", "6", "7", "1",
     "0", "1"},
    {"4", "Magic Book x3", "4", "Get 21 days of sales from this area.", "", "0", "0", "0", "0", "0", "3", "6", "21",
     "1", "0", "1"},
    {"5", "Super Magic Book", "5", "Get 50 days of sales from this area.", "", "0", "0", "0", "0", "0", "3", "6", "50",
     "1", "0", "1"},
    {"6", "The Bat", "6", "Get 2x sales bonus forever!", "", "0", "0", "0", "0", "0", "3", "6", "2", "1", "0", "1"},
    {"7", "Coin Chest [S]", "7", "Get 1 B of coins!", "", "0", "0", "0", "0", "0", "3", "6", "100000000", "1", "0",
     "1"},
    {"8", "Coin Chest [M]", "8", "Get 10 T of coins!", "", "0", "0", "0", "0", "0", "3", "6", "1000000000000", "1",
     "0", "1"},
    {"9", "Coin Chest [L]", "9", "Get 100 T of coins!", "", "0", "0", "0", "0", "0", "3", "6", "10000000000000", "1",
     "0", "1"},
}};

// Both row layouts begin with id and title, so these two positions hold for either table.
constexpr int kIdColumn = 0;
constexpr int kTitleColumn = 1;

// The template takes both row widths and copies the cells into strings, which the area functions
// can then change without touching the constant rows.
template <std::size_t N>
SeedRow toSeedRow(ItemTableKind table, const std::array<const char*, N>& row)
{
    return SeedRow{table, std::vector<std::string>(row.begin(), row.end())};
}

/// A cave or forge row of another area: the title gets "~" and the area id, the row the area id.
SeedRow areaUpgradeRow(const UpgradeRow& row, int city)
{
    // The title is the key of upgrade_items, so each area needs its own: "Skull" becomes "Skull~3"
    // in area 3. Id, costs and effects stay as in area 1, which keeps the list order the same. The
    // area id is the last column in both layouts, hence back().
    SeedRow seed = toSeedRow(ItemTableKind::UpgradeItems, row);
    seed.values[kTitleColumn].append("~").append(to_string(city));
    seed.values.back() = to_string(city);
    return seed;
}

/// A summon row of another area: the id becomes ten times the area id plus the row's own id.
SeedRow areaPromoRow(const PromoRow& row, int city)
{
    SeedRow seed = toSeedRow(ItemTableKind::PromoItems, row);
    // Row 2 of area 3 gets id 10 * 3 + 2 = 32. The ids stay unique only while a row's own id is
    // below 10: an id of 11 in area 2 would give 31, the same as row 1 of area 3. With ids 1 to 7,
    // area 2 takes 21 to 27 and area 7 takes 71 to 77. The title needs no suffix, as it is not a
    // key in promo_items.
    seed.values[kIdColumn] = to_string(10 * city + cell::integer(row[kIdColumn]));
    seed.values.back() = to_string(city);
    return seed;
}

// Area 1 gives 7 cave, 12 forge, 7 summon and 9 shop rows, 35 in all. Each of the six other areas
// adds 26, having no shop rows, so the result holds 35 + 6 * 26 = 191 rows.
std::vector<SeedRow> buildSeedRows()
{
    std::vector<SeedRow> rows;
    for (const UpgradeRow& row : kCaveRows) rows.push_back(toSeedRow(ItemTableKind::UpgradeItems, row));
    for (const UpgradeRow& row : kForgeRows) rows.push_back(toSeedRow(ItemTableKind::UpgradeItems, row));
    for (const PromoRow& row : kSummonRows) rows.push_back(toSeedRow(ItemTableKind::PromoItems, row));
    for (const UpgradeRow& row : kShopRows) rows.push_back(toSeedRow(ItemTableKind::UpgradeItems, row));
    for (int city = 2; city <= kLastCity; ++city) {
        for (const UpgradeRow& row : kCaveRows) rows.push_back(areaUpgradeRow(row, city));
        for (const UpgradeRow& row : kForgeRows) rows.push_back(areaUpgradeRow(row, city));
        for (const PromoRow& row : kSummonRows) rows.push_back(areaPromoRow(row, city));
    }
    return rows;
}

} // namespace

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference; later calls cost no rebuild.
const std::vector<SeedRow>& seedRows()
{
    static const std::vector<SeedRow> rows = buildSeedRows();
    return rows;
}

// The names have to match those in the create and insert statements of the item file. Any kind
// other than UpgradeItems counts as promo_items, here and in the column count below.
const char* itemTableName(ItemTableKind table)
{
    return table == ItemTableKind::UpgradeItems ? "upgrade_items" : "promo_items";
}

int itemTableColumnCount(ItemTableKind table)
{
    return table == ItemTableKind::UpgradeItems ? kUpgradeColumns : kPromoColumns;
}

// Columns count from 0, unlike SQLite's parameters. Position 14 shows why the table matters: it is
// buyerIcon in promo_items but the number initialUpgradeCost in upgrade_items. An index outside
// the table gives false, the same answer as for a number column.
bool isTextColumn(ItemTableKind table, int column)
{
    if (column >= 1 && column <= 4) return true;  // title, icon, desc, effectDesc
    if (table == ItemTableKind::PromoItems) return column == 14 || column == 16;  // buyerIcon, buyerName
    return false;
}
