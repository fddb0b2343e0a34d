// One purchasable item of the cave, forge, summon or shop list, which is at the same time its list row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/ImageView.h"
#include "game/economy/ItemUpgradeSkill.h"

class StringLang;

namespace anvil {
class Button;
class Text;
} // namespace anvil

/// An upgrade item's record (ids, levels, progress, cost, effect, texts, buyer fields) and its list row.
class UpgradeItem : public anvil::ImageView {
public:
    /// What one level of the item changes; stored as the table column of the same name.
    enum class EffectType : std::int32_t {
        TAP_MULTIPLIER = 0,
        WEAPON_PRICE = 1,
        CUSTOMER_DELAY = 2,
        MURROW_FRIEND_DELAY = 3,
        AUTO_SHIPPING = 4,
        BUYER_SUMMON = 5,
        SHOP_ITEM = 6,
    };

    /// Lists the items belong to (the value of menuIndex).
    static constexpr int kCaveMenu = 0;
    static constexpr int kForgeMenu = 1;
    static constexpr int kSummonMenu = 2;
    static constexpr int kShopMenu = 3;

    /// Dragon Meat is sold from the first to the last of these local hours, both included.
    static constexpr int kDragonMeatFirstHour = 18;
    static constexpr int kDragonMeatLastHour = 20;
    [[nodiscard]] static constexpr bool isDragonMeatHour(int hour)
    {
        return hour >= kDragonMeatFirstHour && hour <= kDragonMeatLastHour;
    }

    /// The name of a row's buy button, stable for input scripts: "buy_" + list + "_" + number within it
    /// ("buy_1_0" is Dragon Meat, "buy_2_1" the shipping service).
    [[nodiscard]] static std::string buyButtonName(int menuIndex, int shortId);

    /// A new item with empty texts and zero numbers, handed to deferred release; null if the image view
    /// cannot be initialised.
    [[nodiscard]] static UpgradeItem* create();

    UpgradeItem() = default;
    ~UpgradeItem() override;

    /// The item's number within its list: id modulo 100 in the forge list, modulo 10 elsewhere.
    [[nodiscard]] int getShortItemId() const;

    [[nodiscard]] int getItemId() const { return itemId; }
    void setItemid(int id) { itemId = id; }
    void setIcon(const std::string& name) { icon = name; }
    [[nodiscard]] std::string getTitle() const { return title; }
    void setTitle(const std::string& text) { title = text; }
    [[nodiscard]] std::string getDesc() const { return desc; }
    void setDesc(const std::string& text) { desc = text; }
    [[nodiscard]] std::string getEffectDesc() const { return effectDesc; }
    void setEffectDesc(const std::string& text) { effectDesc = text; }
    [[nodiscard]] int getCurrentLevel() const { return currentLevel; }
    void setCurrentLevel(int level) { currentLevel = level; }
    [[nodiscard]] int getMaxLevel() const { return maxLevel; }
    void setMaxLevel(int level) { maxLevel = level; }
    [[nodiscard]] int getCurrentProgressLv() const { return currentProgressLv; }
    void setCurrentProgressLv(int progress) { currentProgressLv = progress; }
    [[nodiscard]] int getMaxProgressLv() const { return maxProgressLv; }
    void setMaxProgressLv(int progress) { maxProgressLv = progress; }
    [[nodiscard]] double getCurrentUpgradeCost() const { return currentUpgradeCost; }
    void setCurrentUpgradeCost(double cost) { currentUpgradeCost = cost; }
    [[nodiscard]] bool isMaxed() const { return maxed; }
    void setMaxed(bool value) { maxed = value; }
    [[nodiscard]] EffectType getEffectType() const { return effectType; }
    void setEffectType(EffectType type) { effectType = type; }
    [[nodiscard]] int getMenuIndex() const { return menuIndex; }
    void setMenuIndex(int index) { menuIndex = index; }
    [[nodiscard]] float getEffectValue() const { return effectValue; }
    void setEffectValue(float value) { effectValue = value; }
    [[nodiscard]] float getCostPerLv() const { return costPerLv; }
    void setCostPerLv(float factor) { costPerLv = factor; }
    /// The stored first cost as a float: integers above 2^24 lose their low digits.
    [[nodiscard]] float getInitialUpgradeCost() const { return static_cast<float>(initialUpgradeCost); }
    void setInitialUpgradeCost(std::int32_t cost) { initialUpgradeCost = cost; }
    [[nodiscard]] std::string getBuyerIcon() const { return buyerIcon; }
    void setBuyerIcon(const std::string& name) { buyerIcon = name; }
    [[nodiscard]] int getBuyNumber() const { return buyNumber; }
    void setBuyNumber(int number) { buyNumber = number; }
    [[nodiscard]] std::string getBuyerName() const { return buyerName; }
    void setBuyerName(const std::string& name) { buyerName = name; }
    [[nodiscard]] bool isNeedConfirm() const { return needConfirm; }
    void setNeedConfirm(bool value) { needConfirm = value; }
    [[nodiscard]] bool isMurrowFriendIcon() const { return murrowFriendIcon; }
    void setMurrowFriendIcon(bool value) { murrowFriendIcon = value; }
    [[nodiscard]] std::string getConfirmMessage() const { return confirmMessage; }
    void setConfirmMessage(const std::string& text) { confirmMessage = text; }
    [[nodiscard]] std::string getConfirmTitle() const { return confirmTitle; }
    void setConfirmTitle(const std::string& text) { confirmTitle = text; }
    [[nodiscard]] std::string getSucceedMessage() const { return succeedMessage; }
    void setSucceedMessage(const std::string& text) { succeedMessage = text; }

    // ----- Row -----
    /// Refreshes the row's texts, pictures, skill boxes and button from the record; nothing before the
    /// row has been built.
    void updateUI();
    /// Empties and hides the effect line, if the row has one.
    void hideEffectDesc();

    // ----- List row: building, refreshing and touch handlers (UpgradeItemRow.cpp) -----
    /// Builds the row's widgets once, keeping the text table and a copy of the buy handler, then refreshes it.
    void renderToScreen(StringLang* lang, std::function<void()> buyHandler);
    /// Greys each skill box that cannot be bought yet; the overlay is touched only when its state changes.
    void updateSkillUpgrade(double coins);
    /// Enables the buy button with a white title or disables it with a grey one; nothing once maxed.
    void updateButtonUpgrade(bool enabled);
    /// Shows the idle gain per minute that the next purchase brings; nothing when after is below before.
    void updateIdleDes(double after, double before);
    /// The Dragon Meat row's price line: a countdown while it runs, "N/A" otherwise.
    void updatePriceText(std::string text);
    /// Shows priceString as the price and enables the buy button (unused by the game).
    void updatePriceText();
    /// The buy button's touch handler: on release, the click sound, then onBuy.
    void upgradeClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type);
    // ----- end of list row -----

    // Fields that other parts of the game use directly.
    std::string priceString;
    anvil::RefVector<ItemUpgradeSkill> skills;
    float coinStep = 0.0f;
    std::function<void(ItemUpgradeSkill*, UpgradeItem*)> skillCallback;
    double baseCost = 0.0;
    StringLang* stringLang = nullptr;
    std::string icon;

    std::function<void()> onBuy;

    // The row's widgets: children of the row, owned by the node tree.
    anvil::ImageView* iconImage = nullptr;
    anvil::ImageView* currencyIcon = nullptr;
    anvil::Text* titleText = nullptr;
    anvil::Text* descText = nullptr;
    anvil::Text* effectText = nullptr;
    anvil::Text* priceText = nullptr;
    anvil::Button* buyButton = nullptr;
    anvil::RefVector<anvil::Button> skillBoxes;

private:
    std::int32_t itemId = 0;
    std::string title;
    std::string desc;
    std::string effectDesc;
    std::int32_t currentLevel = 0;
    std::int32_t maxLevel = 0;
    std::int32_t currentProgressLv = 0;
    std::int32_t maxProgressLv = 0;
    double currentUpgradeCost = 0.0;
    bool maxed = false;
    EffectType effectType = EffectType::TAP_MULTIPLIER;
    std::int32_t menuIndex = 0;
    float effectValue = 0.0f;
    float costPerLv = 0.0f;
    std::int32_t initialUpgradeCost = 0;
    std::string buyerIcon;
    std::int32_t buyNumber = 0;
    std::string buyerName;
    bool needConfirm = false;
    bool murrowFriendIcon = false;
    std::string confirmMessage;
    std::string confirmTitle;
    std::string succeedMessage;
};
