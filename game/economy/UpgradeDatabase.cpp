// The economy's state: saved values, saving, coins, area bonuses and the loading of the item lists.
#include "game/economy/UpgradeDatabase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/Engine.h"
#include "engine/base/FaultPoint.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SetAside.h"
#include "game/economy/AreaKey.h"
#include "game/economy/CellParse.h"
#include "game/economy/City.h"
#include "game/economy/ItemTable.h"
#include "game/economy/PurchaseRecord.h"
#include "game/economy/Saturating.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Brings up the economy of the current area in a fixed order: saved figures first, then the four
// item lists, then the figures rebuilt from those lists, which replace the saved ones. Item rows
// come from a file on disk or, when that cannot be written, from a table that lives in memory as
// long as the process. Saved keys carry the area's id, except the shared diamond count. Area
// bonuses are applied in the getters, so the stored price and delays stay free of them and can be
// saved as they are.
constexpr int kCityWithCoinBonus = 2;
constexpr int kCityWithShorterDelays = 3;
constexpr int kCityWithFeverBonus = 6;
constexpr int kCityWithDoubleCoins = 7;
constexpr float kCoinBonus = 1.15f;
constexpr float kDelayBonus = 0.7f;

// Replaces the limit stored in column 8 for forge rows, so a weapon read from the file completes
// its level only when its progress passes 9999.
constexpr int kForgeLimitOnLoad = 9999;
/// Levels, progress and counts read from the file stay this far from the int limits, so that the rules'
/// sums and differences on them never overflow.
constexpr int kItemCounterLimit = 1'000'000'000;

// Read afresh on each call, so keys follow the area that is current at that moment; CurrentCity
// must be set before anything here runs.
int currentCityId() { return CurrentCity->id; }

/// A per-area key: the key text, "_" and the id of the area being played.
AreaKey areaKey(const char* key) { return AreaKey(key, currentCityId()); }

/// The item file, or the empty text for an engine without a writable folder.
std::string itemFilePath()
{
    // An empty folder must not become the bare name "gamedata.db3", which would be a file in the
    // working directory; the empty result leads loadItems to memory instead.
    const std::string folder = anvil::files().getWritablePath();
    return folder.empty() ? std::string() : folder + "gamedata.db3";
}

/// The item tables of files that cannot be written, by path, kept in memory for the rest of the process so
/// that purchases survive an area switch; the empty path stands for an engine without a writable folder.
std::map<std::string, std::unique_ptr<ItemTable>>& itemsInMemory()
{
    // Built on first use and kept until the process ends, which is why an economy may hold a plain
    // pointer to one of these tables.
    static std::map<std::string, std::unique_ptr<ItemTable>> tables;
    return tables;
}

// Null means that this path has not fallen back to memory yet, so loadItems tries the file.
ItemTable* findItemsInMemory(const std::string& path)
{
    const auto found = itemsInMemory().find(path);
    return found != itemsInMemory().end() ? found->second.get() : nullptr;
}

/// The file's rows when it can be read (a read-only file), else the seed rows, in memory from now on.
ItemTable& keepItemsInMemory(const std::string& path)
{
    auto table = std::make_unique<ItemTable>();
    // An empty path skips the copy. A failed copy leads to an empty table in memory, and
    // createAndSeed runs in both cases.
    const bool copied = !path.empty() && table->openCopyInMemory(path);
    if (!copied) table->openInMemory();
    table->createAndSeed();
    if (copied) {
        anvil::log("The item file %s can be read but not written: purchases are kept in memory while the game "
                   "runs, and no progress will be kept.",
                   path.c_str());
    } else if (!path.empty()) {
        anvil::log("No item file can be written at %s: the items start from their seed rows, purchases are kept in "
                   "memory while the game runs, and no progress will be kept.",
                   path.c_str());
    }
    // Assigning to an existing entry would destroy its table under any economy still using it;
    // loadItems gets here only after the lookup for the same path found nothing.
    return *(itemsInMemory()[path] = std::move(table));
}

/// The number of leading columns that parseDBItem reads for a list.
int columnsRead(int menuIndex) { return menuIndex == UpgradeItem::kSummonMenu ? 17 : 15; }

std::array<ResultTable, 4> readLists(ItemTable& table, int city)
{
    // The result is indexed by the list constants, so the order here has to agree with their
    // values.
    return {table.readList(UpgradeItem::kCaveMenu, city), table.readList(UpgradeItem::kForgeMenu, city),
            table.readList(UpgradeItem::kSummonMenu, city), table.readList(UpgradeItem::kShopMenu, city)};
}

/// Every list came back whole, with rows in the columns that the parse reads.
bool allListsRead(const std::array<ResultTable, 4>& lists)
{
    for (int menuIndex = 0; menuIndex < 4; ++menuIndex) {
        const ResultTable& rows = lists[static_cast<std::size_t>(menuIndex)];
        // An empty list counts as a failed read, as does one with too few columns: summon rows are
        // read up to column 16 and need 17, the other lists ask for 15.
        if (!rows.isComplete() || rows.getRowCount() == 0 || rows.getColumnCount() < columnsRead(menuIndex))
            return false;
    }
    return true;
}

/// Opens, creates, seeds and reads the file, finishing a purchase that a stopped process left half-written.
bool readUsableFile(ItemTable& table, const std::string& path, int city, std::array<ResultTable, 4>& lists)
{
    // The checks run left to right, so a read-only file is refused before the seeding tries to
    // write to it.
    if (!table.open(path) || table.isReadOnly() || !table.createAndSeed()) return false;
    // Must come before the read; otherwise the lists would show the item as it was before a
    // purchase that is already paid.
    purchase::finishPendingRow(table);
    lists = readLists(table, city);
    return allListsRead(lists);
}

/// The lists from the item file; a file that cannot be used is set aside (with its journal) for a fresh one.
/// False when no file can be written at all.
bool readItemFile(const std::string& path, int city, std::array<ResultTable, 4>& lists)
{
    if (path.empty()) return false;
    ItemTable table;
    if (readUsableFile(table, path, city, lists)) return true;
    const bool readOnly = table.isReadOnly();
    // Closed before the file is moved, since an open file cannot be renamed on some platforms.
    table.close();
    std::error_code ignored;
    // The status is that of the link itself, so a link pointing nowhere still counts as present
    // and can be moved. If nothing is there, the file could not be created and there is nothing to
    // set aside.
    if (readOnly || !std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return false;
    const std::optional<std::string> aside = anvil::setAsideFile(path);
    if (!aside) return false;
    anvil::log("The item file %s could not be used; moved it to %s and started a fresh one.", path.c_str(),
               aside->c_str());
    // There is one retry. If the fresh file fails too, false sends the caller to the table in
    // memory.
    return readUsableFile(table, path, city, lists);
}

// Built in code rather than read from a row. It takes position 0 of the forge list, which puts
// weapon rows from position 1 on, where the price rebuild looks for them.
UpgradeItem* createDragonMeat()
{
    UpgradeItem* item = UpgradeItem::create();
    if (item == nullptr) return nullptr;
    item->setItemid(0);
    item->setMenuIndex(UpgradeItem::kForgeMenu);
    item->setIcon("ic_es-jeruk");
    item->setTitle("Dragon Meat");
    item->setDesc("Weapon price + 5% for 10 hours");
    item->setCurrentUpgradeCost(5000000.0);
    return item;
}

/// Diamond prices and fixed texts of the shop items, by number.
void applyShopValues(UpgradeItem* item)
{
    // Replaces the cost just read from column 9; a number without a case keeps the row's cost and
    // description.
    switch (item->getShortItemId()) {
    case 1: item->setCurrentUpgradeCost(15); break;
    case 2: item->setCurrentUpgradeCost(40); break;
    case 3: item->setCurrentUpgradeCost(70); break;
    case 4: item->setCurrentUpgradeCost(150); break;
    case 5: item->setCurrentUpgradeCost(300); break;
    case 6:
        item->setCurrentUpgradeCost(50);
        // Overrides the maxed state worked out from level and progress: this item counts as bought
        // once the current area's flag is saved.
        item->setMaxed(anvil::store().getBool(areaKey("murrow_x2")));
        break;
    case 7:
        item->setCurrentUpgradeCost(50);
        item->setDesc("Get 1 B of coins!");
        break;
    case 8:
        item->setCurrentUpgradeCost(150);
        item->setDesc("Get 10 T of coins!");
        break;
    case 9:
        item->setCurrentUpgradeCost(400);
        item->setDesc("Get 100 T of coins!");
        break;
    default: break;
    }
}

/// Weapons bought per visit of the summoned buyers, by number.
void applyBuyNumber(UpgradeItem* item)
{
    // Replaces the count read from column 15 for numbers 3 to 7; other buyers keep what their row
    // says.
    switch (item->getShortItemId()) {
    case 3: item->setBuyNumber(4); break;
    case 4: item->setBuyNumber(16); break;
    case 5: item->setBuyNumber(40); break;
    case 6: item->setBuyNumber(250); break;
    case 7: item->setBuyNumber(1500); break;
    default: break;
    }
}

} // namespace

UpgradeDatabase::UpgradeDatabase() = default;
UpgradeDatabase::~UpgradeDatabase() = default;
// The text and table pointers are plain copies, so moving an economy does not move or free what
// they point to.
UpgradeDatabase::UpgradeDatabase(UpgradeDatabase&&) noexcept = default;
UpgradeDatabase& UpgradeDatabase::operator=(UpgradeDatabase&&) noexcept = default;

void UpgradeDatabase::init()
{
    // Has to come first: a rebuild that finds its list too short returns without a change, and the
    // figure loaded here then stays in force.
    loadSavedValues();
    loadItems();
    recalculateWeaponPrice();
    recalculateCustomerDelay();
    recalculateMurrowFriendDelay();
    recalculateTapMultiplier();
}

void UpgradeDatabase::loadSavedValues()
{
    anvil::KeyValueStore& store = anvil::store();
    numOfDiamond = store.getInt("num_of_diamond");
    collectedGold = store.getDouble(areaKey("collected_gold"));
    currentGold = store.getDouble(areaKey("current_gold"));

    tapMultiplier = store.getFloat(areaKey("tap_multiplier"));
    // Zero is taken as no saved value and becomes 1; anything above 34 is cut to 34.
    if (tapMultiplier == 0.0f) tapMultiplier = 1.0f;
    else if (tapMultiplier > kMaxTapMultiplier) tapMultiplier = kMaxTapMultiplier;

    zibbetPrice = store.getInt(areaKey("zibbet_price"));
    zibbetRecord = store.getInt(areaKey("zibbet_record"));
    if (zibbetPrice == 0) zibbetPrice = 1;

    customerDelay = store.getFloat(areaKey("customer_delay"));
    // Zero is taken as no saved value and gives the starting 14 seconds, while a negative delay
    // becomes 0.5.
    if (customerDelay == 0.0f) customerDelay = 14.0f;
    else if (customerDelay < 0.0f) customerDelay = 0.5f;

    murrowFriendDelay = store.getFloat(areaKey("murrow_friend_delay"));
    // Zero and all negative values become exactly -1, because later code compares with -1 to tell
    // that no friend comes.
    if (murrowFriendDelay <= 0.0f) murrowFriendDelay = -1.0f;

    // A newly opened area starts with one coin; the first save then marks it as unlocked.
    if (currentCityId() != 1 && collectedGold == 0.0) {
        collectedGold = 1.0;
        currentGold = 1.0;
    }
}

void UpgradeDatabase::saveToLocal()
{
    anvil::KeyValueStore& store = anvil::store();
    // The one key without an area id, so the balance follows the player from area to area.
    store.setInt("num_of_diamond", numOfDiamond);
    store.setDouble(areaKey("collected_gold"), collectedGold);
    store.setDouble(areaKey("current_gold"), currentGold);
    store.setFloat(areaKey("tap_multiplier"), tapMultiplier);
    store.setInt(areaKey("zibbet_price"), zibbetPrice);
    store.setInt(areaKey("zibbet_record"), zibbetRecord);
    store.setFloat(areaKey("customer_delay"), customerDelay);
    store.setFloat(areaKey("murrow_friend_delay"), murrowFriendDelay);
    store.setDouble(areaKey("enter_bg_time"), static_cast<double>(Util::getCurrentTime()));
}

bool UpgradeDatabase::savePurchase()
{
    // The figures must be set before the commit, or they would stay pending while the purchase's
    // own keys are already stored.
    saveToLocal();
    anvil::faultPoint("purchase-unsaved");
    const bool saved = anvil::store().commit();
    anvil::faultPoint("purchase-saved");
    return saved;
}

void UpgradeDatabase::collectGold(double amount)
{
    // Purchases lower currentGold directly and not through here, so the lifetime total does not
    // drop when coins are spent.
    collectedGold += amount;
    currentGold += amount;
}

void UpgradeDatabase::collectGoldOnTap(float factor)
{
    // Uses the stored multiplier, so tapFactor has no part in the credit. With price 10,
    // multiplier 1.5 and factor 2 it gives 30 coins. Single precision holds whole numbers exactly
    // up to 16,777,216; larger results are rounded.
    const float coins = static_cast<float>(getZibbetPrice()) * tapMultiplier * factor;
    collectGold(static_cast<double>(coins));
}

void UpgradeDatabase::sellZibbet(int count)
{
    // The count is widened first: 3,000 weapons at 2,000,000 coins make 6,000,000,000, which does
    // not fit in a 32-bit int.
    collectGold(static_cast<double>(static_cast<std::int64_t>(count) * getZibbetPrice()));
}

int UpgradeDatabase::getZibbetPrice() const
{
    // The bonus is added before multiplying: price 10, bonus 5 and multiplier 2 give 30, not 25.
    // The area bonus then works on this whole number, so area 7 makes it 60.
    const int price = saturating::toInt((static_cast<float>(zibbetPrice) + priceBonus) * priceMultiplier);
    switch (currentCityId()) {
    case kCityWithCoinBonus: return saturating::toInt(static_cast<float>(price) * kCoinBonus);
    case kCityWithDoubleCoins: return saturating::toInt(static_cast<std::int64_t>(price) * 2);
    default: return price;
    }
}

float UpgradeDatabase::getTapMultiplier() const { return tapMultiplier * tapFactor; }

float UpgradeDatabase::getCurrentFeverMultiplier() const
{
    // In area 6 the default 1.2 becomes 2.4.
    return currentCityId() == kCityWithFeverBonus ? feverMultiplier + feverMultiplier : feverMultiplier;
}

float UpgradeDatabase::getMurrowFriendDelay() const
{
    // Tested before the area bonus, which would turn -1 into -0.7 in area 3 and hide the mark from
    // callers. A real delay of 60 becomes 42 there.
    if (murrowFriendDelay == -1.0f) return -1.0f;
    return currentCityId() == kCityWithShorterDelays ? murrowFriendDelay * kDelayBonus : murrowFriendDelay;
}

float UpgradeDatabase::getCustomerDelay() const
{
    // The starting 14 seconds become 9.8 in area 3; the stored delay is left alone.
    return currentCityId() == kCityWithShorterDelays ? customerDelay * kDelayBonus : customerDelay;
}

void UpgradeDatabase::loadItems()
{
    // The lists are appended to below, so without clearing, a second init would hold the items
    // twice.
    caveItems.clear();
    forgeItems.clear();
    summonItems.clear();
    shopItems.clear();

    const int city = currentCityId();
    const std::string path = itemFilePath();
    std::array<ResultTable, 4> lists;
    // A table in memory wins over the file. Once an area has fallen back, its purchases exist only
    // there, and reading the file again would lose sight of them.
    memoryItems_ = findItemsInMemory(path);
    if (memoryItems_ == nullptr && !readItemFile(path, city, lists)) memoryItems_ = &keepItemsInMemory(path);
    // Read again from memory, replacing whatever a failed file read left in the lists.
    if (memoryItems_ != nullptr) lists = readLists(*memoryItems_, city);

    appendParsed(caveItems, lists[UpgradeItem::kCaveMenu], UpgradeItem::kCaveMenu);
    // Pushed before the forge rows, because weapons are found by their position behind it.
    if (UpgradeItem* dragonMeat = createDragonMeat()) forgeItems.pushBack(dragonMeat);
    appendParsed(forgeItems, lists[UpgradeItem::kForgeMenu], UpgradeItem::kForgeMenu);
    appendParsed(summonItems, lists[UpgradeItem::kSummonMenu], UpgradeItem::kSummonMenu);
    appendParsed(shopItems, lists[UpgradeItem::kShopMenu], UpgradeItem::kShopMenu);
}

void UpgradeDatabase::appendParsed(anvil::RefVector<UpgradeItem>& list, const ResultTable& rows, int menuIndex)
{
    // With fewer columns the cell reads would run on into the next row or past the end of the
    // table.
    if (rows.getColumnCount() < columnsRead(menuIndex)) return;
    for (int row = 0; row < rows.getRowCount(); ++row) {
        if (UpgradeItem* item = parseDBItem(rows.cells(), rows.rowStart(row), menuIndex)) list.pushBack(item);
    }
}

UpgradeItem* UpgradeDatabase::parseDBItem(const char* const* table, int firstCell, int menuIndex)
{
    UpgradeItem* item = UpgradeItem::create();
    if (item == nullptr) return nullptr;
    // The cells form one flat array. In a 15-column table the names fill cells 0 to 14, so the
    // first row starts at 15 and its column 5 is cell 20.
    const auto column = [&](int c) { return table[firstCell + c]; };
    const auto counter = [&](int c) { return std::clamp(cell::integer(column(c)), -kItemCounterLimit, kItemCounterLimit); };

    item->setItemid(cell::integer(column(0)));
    item->setTitle(cell::text(column(1)));
    item->setIcon(cell::text(column(2)));
    item->setDesc(cell::text(column(3)));
    item->setEffectDesc(cell::text(column(4)));
    item->setCurrentLevel(counter(5));
    item->setMaxLevel(counter(6));
    item->setCurrentProgressLv(counter(7));
    item->setMaxProgressLv(menuIndex == UpgradeItem::kForgeMenu ? kForgeLimitOnLoad : counter(8));
    item->setCurrentUpgradeCost(cell::wholeNumber(column(9)));
    item->setMenuIndex(menuIndex);
    // Both conditions must hold: level 4 of 4 with limit 10 is maxed at progress 11 but not at 10.
    item->setMaxed(item->getCurrentLevel() == item->getMaxLevel() &&
                   item->getCurrentProgressLv() > item->getMaxProgressLv());
    // The number is cast unchecked; one without a case in applyEffect changes no figure.
    item->setEffectType(static_cast<UpgradeItem::EffectType>(cell::integer(column(11))));
    item->setEffectValue(cell::decimal(column(12)));
    item->setCostPerLv(cell::decimal(column(13)));

    // From column 14 on the layout depends on the list: a number for cave and forge, the first of
    // three buyer values for summon.
    if (menuIndex == UpgradeItem::kCaveMenu || menuIndex == UpgradeItem::kForgeMenu) {
        item->setInitialUpgradeCost(cell::integer(column(14)));
    } else if (menuIndex == UpgradeItem::kSummonMenu) {
        item->setBuyerIcon(cell::text(column(14)));
        item->setBuyNumber(counter(15));
        item->setBuyerName(cell::text(column(16)));
        applyBuyNumber(item);
    }
    if (menuIndex == UpgradeItem::kShopMenu) applyShopValues(item);

    // Runs after level, progress and limit are set, since it may move the item to its next level.
    // Passing true keeps the description read from a weapon's row.
    updateItemInfo(item, true);
    // Comes last because the skills depend on the progress that the line before may have reset.
    updateItemSkills(item);
    return item;
}

const std::string& UpgradeDatabase::text(std::size_t slot) const
{
    // Static, so the reference returned without a text source stays valid after the call.
    static const std::string empty;
    return stringLang != nullptr ? stringLang->getText(slot) : empty;
}
