// Dragon Meat: the evening offer that raises the weapon price by 5 percent for ten hours, its purchase,
// the state read at set-up and the row's countdown.
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Runs one timed price bonus from a start time kept in dragonMeatStartTime and in the store, where
// 0 means none is running. offerDragonMeat chooses between a refusal and the purchase question,
// buyDragonMeat takes the coins and starts the clock, and checkDragonMeat, called about once a
// second, refreshes db->priceBonus and ends it. readDragonMeat sets the bonus again from the
// stored start.
constexpr const char* kStartKey = "orange_juice";
constexpr std::int64_t kRunSeconds = 36000;
constexpr float kPriceRaise = 0.05f;

constexpr std::size_t kOkSlot = 19;
constexpr std::size_t kBuySlot = 58;
constexpr std::size_t kWrongHourSlot = 72;
constexpr std::size_t kOfferSlot = 73;
constexpr std::size_t kStillSellingSlot = 74;

} // namespace

void MainScene::readDragonMeat()
{
    const std::int64_t now = Util::getCurrentTime();
    dragonMeatStartTime = saturating::toInt64(anvil::store().getDouble(areaKey(kStartKey)));
    const std::int64_t elapsed = saturating::subtract(now, dragonMeatStartTime) / 1000;
    // A run that has already ended gets no bonus, but its start time is kept; the first
    // checkDragonMeat then clears both the field and the stored key.
    db->priceBonus = elapsed < kRunSeconds ? static_cast<float>(db->zibbetPrice) * kPriceRaise : 0.0f;
}

void MainScene::offerDragonMeat(UpgradeItem* dragonMeat)
{
    const std::string title = dragonMeat->getTitle();
    const std::string& ok = stringLang->getText(kOkSlot);
    // A running bonus is tested before the hour, so a player who bought it earlier is told it is
    // still on, whatever the time.
    if (dragonMeatStartTime != 0) {
        showPopup(title, stringLang->getText(kStillSellingSlot), ok, [] {}, true);
        return;
    }
    if (!UpgradeItem::isDragonMeatHour(anvil::clock().localTime().hour)) {
        showPopup(title, stringLang->getText(kWrongHourSlot), ok, [] {}, true);
        return;
    }
    showPopup(title, stringLang->getText(kOfferSlot), stringLang->getText(kBuySlot),
              [this, dragonMeat] { buyDragonMeat(dragonMeat); }, true);
}

void MainScene::buyDragonMeat(UpgradeItem* dragonMeat)
{
    const double cost = dragonMeat->getCurrentUpgradeCost();
    // The cost is compared at the moment of buying, since the coins can change while the question
    // is open. Having exactly the cost is enough.
    if (cost > db->currentGold) {
        showNotEnoughGoldPopup(dragonMeat);
        return;
    }
    db->collectGold(-cost);
    updateUI();
    dragonMeatStartTime = Util::getCurrentTime();
    anvil::store().setDouble(areaKey(kStartKey), static_cast<double>(dragonMeatStartTime));
    db->priceBonus = static_cast<float>(db->zibbetPrice) * kPriceRaise;
    // The payment and the start reach the save file together: the bonus is never kept without the coins.
    db->savePurchase();
    anvil::log("MainScene: Dragon Meat bought, the weapon price is raised for ten hours");
}

void MainScene::checkDragonMeat()
{
    if (dragonMeatStartTime == 0) return;
    const std::int64_t now = Util::getCurrentTime();
    holdStartToNow(dragonMeatStartTime, now, kStartKey);
    const std::int64_t elapsed = saturating::subtract(now, dragonMeatStartTime) / 1000;
    // Dragon Meat is the first forge row; with an empty list the bonus still runs and ends, only
    // without a countdown text.
    UpgradeItem* row = db->forgeItems.empty() ? nullptr : db->forgeItems[0];
    if (elapsed < kRunSeconds) {
        if (row != nullptr) row->updatePriceText(Util::formatTime(kRunSeconds - elapsed));
        // The bonus follows the weapon price as it grows.
        db->priceBonus = static_cast<float>(db->zibbetPrice) * kPriceRaise;
        return;
    }
    if (row != nullptr) row->updatePriceText("N/A");
    db->priceBonus = 0.0f;
    anvil::store().remove(areaKey(kStartKey));
    // Back to 0, so offerDragonMeat can sell it again and this check returns at once.
    dragonMeatStartTime = 0;
}
