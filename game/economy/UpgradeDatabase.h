// The economy of the area being played: balances, price, multipliers, delays, item lists and their rules.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "game/economy/UpgradeItem.h"

class ItemTable;
class ResultTable;
struct ItemRowUpdate;
class StringLang;

/// The current area's economy and its four item lists, with the shared diamond balance. One per main
/// scene; its figures are plain fields that the scene, the cart and the statistics board read and write.
class UpgradeDatabase {
public:
    /// The highest tap multiplier the save and the purchases allow.
    static constexpr float kMaxTapMultiplier = 34.0f;

    UpgradeDatabase();
    ~UpgradeDatabase();
    UpgradeDatabase(UpgradeDatabase&&) noexcept;
    UpgradeDatabase& operator=(UpgradeDatabase&&) noexcept;

    /// Loads the current area's saved values, reads the item lists from the item file and rebuilds the
    /// weapon price, both delays and the tap multiplier from the items. Needs CurrentCity and stringLang.
    void init();
    /// Writes the nine economy keys of the current area (no flush).
    void saveToLocal();
    /// Writes the economy keys and commits them now with every other set still pending (a purchase's own
    /// keys) in one transaction: a purchase paid from the save alone is kept whole or not at all, whatever
    /// moment the app stops. False when the save could not be written (the sets stay pending).
    bool savePurchase();
    /// The first part of init: the current area's saved balances and figures with their load rules.
    void loadSavedValues();

    /// Adds the amount to the lifetime and the current coins; negative amounts lower both, without bound.
    void collectGold(double amount);
    /// Credits price x stored tap multiplier x factor, in single precision.
    void collectGoldOnTap(float factor);
    /// Credits count weapons at the current price.
    void sellZibbet(int count);

    /// Coins per weapon sold: the price with bonus, multiplier and area bonus, saturated to the int range.
    [[nodiscard]] int getZibbetPrice() const;
    [[nodiscard]] float getTapMultiplier() const;
    [[nodiscard]] float getCurrentFeverMultiplier() const;
    /// Seconds between friend visits, -1 while no friend comes.
    [[nodiscard]] float getMurrowFriendDelay() const;
    /// Seconds between automatic customer visits.
    [[nodiscard]] float getCustomerDelay() const;

    // ----- Item file -----
    /// Builds an item of the given list from one row of a result table (column names first, then the
    /// rows; a null pointer is a NULL cell), the row starting at firstCell. Handed to deferred release.
    [[nodiscard]] UpgradeItem* parseDBItem(const char* const* table, int firstCell, int menuIndex);

    // ----- Upgrades -----
    /// Pays for one purchase of the item, applies it, saves and writes its row, all or nothing whatever
    /// moment the app stops; calls notEnough instead when the coins fall short. A purchase that cannot be
    /// written is undone and the coins kept. True only for a purchase that was kept.
    bool upgradeItem(UpgradeItem* item, const std::function<void()>& notEnough);
    /// Advances the item by one purchase; unless simulating, applies its effect to the economy.
    void doUpgradeItem(UpgradeItem* item, bool simulate);
    /// Sets the values that depend on the item's list, number, level and progress.
    void updateItemInfo(UpgradeItem* item, bool simulate);
    /// A new item with the numbers of the given one (no texts, no skills), handed to deferred release.
    [[nodiscard]] UpgradeItem* cloneItem(const UpgradeItem* item);
    /// The item one purchase ahead, as a clone; the economy is not touched.
    [[nodiscard]] UpgradeItem* simulateItemUpgrade(const UpgradeItem* item);
    /// Rebuilds a forge weapon's skills from its progress and the saved unlocks of the current area.
    void updateItemSkills(UpgradeItem* item);

    // ----- Derived values -----
    void recalculateWeaponPrice();
    void recalculateCustomerDelay();
    void recalculateMurrowFriendDelay();
    void recalculateTapMultiplier();

    StringLang* stringLang = nullptr;
    double collectedGold = 0.0;
    int numOfDiamond = 0;
    double currentGold = 0.0;
    float priceMultiplier = 1.0f;
    float tapFactor = 1.0f;
    float customerDelay = 14.0f;
    float murrowFriendDelay = -1.0f;
    float tapMultiplier = 1.0f;
    float feverMultiplier = 1.2f;
    int tapsPerFever = 50;
    int zibbetRecord = 0;
    float priceBonus = 0.0f;
    int zibbetPrice = 1;
    long tapCount = 1;
    anvil::RefVector<UpgradeItem> caveItems;
    anvil::RefVector<UpgradeItem> forgeItems;
    anvil::RefVector<UpgradeItem> summonItems;
    anvil::RefVector<UpgradeItem> shopItems;

private:
    void loadItems();
    void appendParsed(anvil::RefVector<UpgradeItem>& list, const ResultTable& rows, int menuIndex);

    void updateCaveItemInfo(UpgradeItem* item);
    void updateForgeItemInfo(UpgradeItem* item, bool simulate);
    bool writeItemRow(const ItemRowUpdate& row);
    void updateSummonItemInfo(UpgradeItem* item);
    void applyEffect(const UpgradeItem* item);

    [[nodiscard]] const std::string& text(std::size_t slot) const;
    void setConfirm(UpgradeItem* item, std::size_t messageSlot) const;
    void setDelayText(UpgradeItem* item, const char* amount) const;

    /// The item tables in memory when no item file can be written (owned by the process, not this economy).
    ItemTable* memoryItems_ = nullptr;
};
