// The shop: idle days, coin chests and the sales doubler for good, bought with diamonds.
#include <string>

#include "engine/Engine.h"
#include "engine/node/Label.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Layout.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

constexpr const char* kThanks = "Thank you!!!";
constexpr std::size_t kHooraySlot = 16;
constexpr int kPermanentDoubler = 6;

/// Whole days of idle earnings that the books give, by item number 1 to 5.
constexpr int kBookDays[] = {1, 3, 7, 21, 50};
/// The coins of the chests, by item number 7 to 9.
constexpr double kChestCoins[] = {1e9, 1e13, 1e14};

} // namespace

void MainScene::purchaseItem(UpgradeItem* item)
{
    if (item == nullptr) return;
    const double price = item->getCurrentUpgradeCost();
    if (price > static_cast<double>(db->numOfDiamond)) return;
    const int number = item->getShortItemId();
    if (number == kPermanentDoubler) {
        buyPermanentDoubler(item);
        return;
    }
    double amount = 0.0;
    if (number >= 7 && number <= 9) {
        amount = kChestCoins[number - 7];
        db->collectGold(amount);
    } else if (number >= 1 && number <= 5) {
        amount = collectGoldByDay(kBookDays[number - 1]);
    }
    // An item that earns nothing (idle days while the area sells nothing) costs nothing.
    if (amount <= 0.0) return;
    playSound(kWinSound);
    showPopup(
        kThanks, "Congratulations!!1\nYou got " + Util::formatMoney(amount) + " coins.",
        stringLang->getText(kHooraySlot), [this] { updateUI(); }, true);
    payDiamonds(price);
}

void MainScene::buyPermanentDoubler(UpgradeItem* bat)
{
    playSound(kWinSound);
    applyPermanentDoubler();
    removeMurrowVideo();
    // Stored before the payment, which saves both at once.
    anvil::store().setBool(areaKey("murrow_x2"), true);
    payDiamonds(bat->getCurrentUpgradeCost());
    bat->setMaxed(true);
    bat->updateUI();
    showPopup(
        kThanks, "Congratulations!!!\nYou got sales bonus x2 forever.", "Nice!", [this] { updateUI(); }, true);
}

void MainScene::payDiamonds(double price)
{
    db->numOfDiamond = saturating::toInt(static_cast<double>(db->numOfDiamond) - price);
    // The diamonds and what they bought reach the save file together, at once.
    db->savePurchase();
    if (shopHeader == nullptr) return;
    if (auto* count = dynamic_cast<anvil::Label*>(shopHeader->getChildByTag(0))) {
        count->setString(to_string_with_precision(db->numOfDiamond, 0));
    }
}
