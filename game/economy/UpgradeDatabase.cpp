// The economy's state: saved values, saving, coins, area bonuses and the loading of the item lists.
#include "game/economy/UpgradeDatabase.h"

#include <array>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/CellParse.h"
#include "game/economy/City.h"
#include "game/economy/ItemTable.h"
#include "game/economy/Saturating.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

constexpr int kCityWithCoinBonus = 2;
constexpr int kCityWithShorterDelays = 3;
constexpr int kCityWithFeverBonus = 6;
constexpr int kCityWithDoubleCoins = 7;
constexpr float kCoinBonus = 1.15f;
constexpr float kDelayBonus = 0.7f;

constexpr int kForgeLimitOnLoad = 9999;

int currentCityId() { return CurrentCity->id; }

/// A per-area key: the key text, "_" and the id of the area being played.
std::string areaKey(const char* key) { return std::string(key) + "_" + to_string(currentCityId()); }

std::string itemFilePath() { return anvil::files().getWritablePath() + "gamedata.db3"; }

/// The number of leading columns that parseDBItem reads for a list.
int columnsRead(int menuIndex) { return menuIndex == UpgradeItem::kSummonMenu ? 17 : 15; }

std::array<ResultTable, 4> readLists(ItemTable& table, int city)
{
    return {table.readList(UpgradeItem::kCaveMenu, city), table.readList(UpgradeItem::kForgeMenu, city),
            table.readList(UpgradeItem::kSummonMenu, city), table.readList(UpgradeItem::kShopMenu, city)};
}

/// Every list came back with rows in the columns that the parse reads.
bool allListsRead(const std::array<ResultTable, 4>& lists)
{
    for (int menuIndex = 0; menuIndex < 4; ++menuIndex) {
        const ResultTable& rows = lists[static_cast<std::size_t>(menuIndex)];
        if (rows.getRowCount() == 0 || rows.getColumnCount() < columnsRead(menuIndex)) return false;
    }
    return true;
}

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
    switch (item->getShortItemId()) {
    case 1: item->setCurrentUpgradeCost(15); break;
    case 2: item->setCurrentUpgradeCost(40); break;
    case 3: item->setCurrentUpgradeCost(70); break;
    case 4: item->setCurrentUpgradeCost(150); break;
    case 5: item->setCurrentUpgradeCost(300); break;
    case 6:
        item->setCurrentUpgradeCost(50);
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
UpgradeDatabase::UpgradeDatabase(UpgradeDatabase&&) noexcept = default;
UpgradeDatabase& UpgradeDatabase::operator=(UpgradeDatabase&&) noexcept = default;

void UpgradeDatabase::init()
{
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
    if (tapMultiplier == 0.0f) tapMultiplier = 1.0f;
    else if (tapMultiplier > kMaxTapMultiplier) tapMultiplier = kMaxTapMultiplier;

    zibbetPrice = store.getInt(areaKey("zibbet_price"));
    zibbetRecord = store.getInt(areaKey("zibbet_record"));
    if (zibbetPrice == 0) zibbetPrice = 1;

    customerDelay = store.getFloat(areaKey("customer_delay"));
    if (customerDelay == 0.0f) customerDelay = 14.0f;
    else if (customerDelay < 0.0f) customerDelay = 0.5f;

    murrowFriendDelay = store.getFloat(areaKey("murrow_friend_delay"));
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

void UpgradeDatabase::collectGold(double amount)
{
    collectedGold += amount;
    currentGold += amount;
}

void UpgradeDatabase::collectGoldOnTap(float factor)
{
    const float coins = static_cast<float>(getZibbetPrice()) * tapMultiplier * factor;
    collectGold(static_cast<double>(coins));
}

void UpgradeDatabase::sellZibbet(int count)
{
    collectGold(static_cast<double>(static_cast<std::int64_t>(count) * getZibbetPrice()));
}

int UpgradeDatabase::getZibbetPrice() const
{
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
    return currentCityId() == kCityWithFeverBonus ? feverMultiplier + feverMultiplier : feverMultiplier;
}

float UpgradeDatabase::getMurrowFriendDelay() const
{
    if (murrowFriendDelay == -1.0f) return -1.0f;
    return currentCityId() == kCityWithShorterDelays ? murrowFriendDelay * kDelayBonus : murrowFriendDelay;
}

float UpgradeDatabase::getCustomerDelay() const
{
    return currentCityId() == kCityWithShorterDelays ? customerDelay * kDelayBonus : customerDelay;
}

void UpgradeDatabase::loadItems()
{
    caveItems.clear();
    forgeItems.clear();
    summonItems.clear();
    shopItems.clear();

    const int city = currentCityId();
    std::array<ResultTable, 4> lists;
    if (anvil::files().getWritablePath().empty()) {
        // An engine without a data folder keeps everything in memory, the items too, for this economy's life.
        sessionItems_ = std::make_unique<ItemTable>();
        sessionItems_->openInMemory();
        sessionItems_->createAndSeed();
        lists = readLists(*sessionItems_, city);
    } else {
        const std::string path = itemFilePath();
        ItemTable table;
        const bool fileUsable = table.open(path) && table.createAndSeed();
        if (fileUsable) lists = readLists(table, city);
        if (!fileUsable || !allListsRead(lists)) {
            // The game needs every seeded item at its place: take them from a database in memory.
            anvil::log("The item file %s cannot be used: the items start from their seed rows and no progress "
                       "will be kept.",
                       path.c_str());
            table.openInMemory();
            table.createAndSeed();
            lists = readLists(table, city);
        }
    }

    appendParsed(caveItems, lists[UpgradeItem::kCaveMenu], UpgradeItem::kCaveMenu);
    if (UpgradeItem* dragonMeat = createDragonMeat()) forgeItems.pushBack(dragonMeat);
    appendParsed(forgeItems, lists[UpgradeItem::kForgeMenu], UpgradeItem::kForgeMenu);
    appendParsed(summonItems, lists[UpgradeItem::kSummonMenu], UpgradeItem::kSummonMenu);
    appendParsed(shopItems, lists[UpgradeItem::kShopMenu], UpgradeItem::kShopMenu);
}

void UpgradeDatabase::appendParsed(anvil::RefVector<UpgradeItem>& list, const ResultTable& rows, int menuIndex)
{
    if (rows.getColumnCount() < columnsRead(menuIndex)) return;
    for (int row = 0; row < rows.getRowCount(); ++row) {
        if (UpgradeItem* item = parseDBItem(rows.cells(), rows.rowStart(row), menuIndex)) list.pushBack(item);
    }
}

UpgradeItem* UpgradeDatabase::parseDBItem(const char* const* table, int firstCell, int menuIndex)
{
    UpgradeItem* item = UpgradeItem::create();
    if (item == nullptr) return nullptr;
    const auto column = [&](int c) { return table[firstCell + c]; };

    item->setItemid(cell::integer(column(0)));
    item->setTitle(cell::text(column(1)));
    item->setIcon(cell::text(column(2)));
    item->setDesc(cell::text(column(3)));
    item->setEffectDesc(cell::text(column(4)));
    item->setCurrentLevel(cell::integer(column(5)));
    item->setMaxLevel(cell::integer(column(6)));
    item->setCurrentProgressLv(cell::integer(column(7)));
    item->setMaxProgressLv(menuIndex == UpgradeItem::kForgeMenu ? kForgeLimitOnLoad : cell::integer(column(8)));
    item->setCurrentUpgradeCost(cell::wholeNumber(column(9)));
    item->setMenuIndex(menuIndex);
    item->setMaxed(item->getCurrentLevel() == item->getMaxLevel() &&
                   item->getCurrentProgressLv() > item->getMaxProgressLv());
    item->setEffectType(static_cast<UpgradeItem::EffectType>(cell::integer(column(11))));
    item->setEffectValue(cell::decimal(column(12)));
    item->setCostPerLv(cell::decimal(column(13)));

    if (menuIndex == UpgradeItem::kCaveMenu || menuIndex == UpgradeItem::kForgeMenu) {
        item->setInitialUpgradeCost(cell::integer(column(14)));
    } else if (menuIndex == UpgradeItem::kSummonMenu) {
        item->setBuyerIcon(cell::text(column(14)));
        item->setBuyNumber(cell::integer(column(15)));
        item->setBuyerName(cell::text(column(16)));
        applyBuyNumber(item);
    }
    if (menuIndex == UpgradeItem::kShopMenu) applyShopValues(item);

    updateItemInfo(item, true);
    updateItemSkills(item);
    return item;
}

const std::string& UpgradeDatabase::text(std::size_t slot) const
{
    static const std::string empty;
    return stringLang != nullptr ? stringLang->getText(slot) : empty;
}
