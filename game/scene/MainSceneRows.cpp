// The list rows' behaviour: buy handlers with their confirmations and flashes, weapon-skill purchases,
// the not-enough-coins messages and the menu tabs.
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/City.h"
#include "game/economy/ItemUpgradeSkill.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Car.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "game/ui/StatisticBoard.h"

namespace {

// Gives each list row its buy handler and carries out what a press leads to: an upgrade at once, a
// question first, or an offer made elsewhere in the scene. setupListItem picks the handler by menu
// and item number and hands it to the item; the helpers then buy through UpgradeDatabase and
// refresh the screen. The confirmations here compare the price with currentGold when the answer
// arrives, not when the question opens. Weapon skills take their own path, which writes the unlock
// and deducts the coins directly. The tab methods share one menu numbering, with 4 as the
// statistics page.
constexpr std::size_t kOkSlot = 19;
constexpr std::size_t kNewWarriorSlot = 26;
constexpr std::size_t kWarriorComingSlot = 27;
constexpr std::size_t kBuySlot = 58;
constexpr std::size_t kInformationSlot = 64;
constexpr std::size_t kMissingCoinsSlot = 65;
constexpr std::size_t kFirstSummonTextSlot = 2;
constexpr int kFirstSummonedBuyer = 2;
constexpr int kLastSummonedBuyer = 7;

// Serves both as the button's label and as the mark of an offer that can be bought:
// confirmSkillPurchase compares the answer with it, so both uses must keep the same text.
constexpr const char* kBuyAnswer = "Buy";
constexpr const char* kFriendPictureLeft = "Buyer/qv_sorvi1.png";
constexpr const char* kFriendPictureRight = "Buyer/qv_glimb1.png";
constexpr int kStatisticsMenu = 4;
constexpr anvil::Color3B kActiveTabTitle{125, 65, 0};

const std::string& slot(const MainScene& scene, std::size_t number) { return scene.getStringLang()->getText(number); }

/// The title without the "~" and area id that cave and forge titles carry.
std::string shortTitle(const UpgradeItem& item) { return Util::split(item.getTitle(), '~').front(); }

// The price is read when the callback runs, not when it is built. Scene and item are held as plain
// pointers, so both must outlive it.
std::function<void()> notEnoughFor(MainScene* scene, UpgradeItem* item)
{
    return [scene, item] { scene->showNotEnoughGoldPopup(item); };
}

void refreshScreenAndCart(MainScene* scene)
{
    scene->updateUI();
    if (Car* car = scene->getCar()) car->changeUI(scene->getDb());
}

// Runs once the player has agreed to an upgrade that needs confirming.
void confirmUpgrade(MainScene* scene, UpgradeItem* item)
{
    UpgradeDatabase* db = scene->getDb();
    // The coins may have changed while the question was open: they are tested now.
    if (item->getCurrentUpgradeCost() > db->currentGold) {
        scene->showNotEnoughGoldPopup(item);
        return;
    }
    const bool kept = db->upgradeItem(item, notEnoughFor(scene, item));
    // Refreshed before the result is tested, so the screen shows the current balance even when the
    // purchase was not kept.
    refreshScreenAndCart(scene);
    if (!kept) return;
    const StringLang* lang = scene->getStringLang();
    // Indonesian puts the word for "new" after the translated name, other languages get "New" in
    // front. A title "Sword~3" is first cut to "Sword", giving "New Sword!!".
    const std::string headline = lang->getLangCode() == "indo"
                                     ? lang->translateItemName(shortTitle(*item)) + " Baru!!"
                                     : "New " + shortTitle(*item) + "!!";
    scene->flashScreen(headline, item->getSucceedMessage());
}

// Rows that need no confirmation buy on the press itself, without a price test here: a shortage is
// left to upgradeItem and the callback it is given.
void upgradeRow(MainScene* scene, UpgradeItem* item)
{
    if (!item->isNeedConfirm()) {
        scene->getDb()->upgradeItem(item, notEnoughFor(scene, item));
        refreshScreenAndCart(scene);
        return;
    }
    auto confirm = [scene, item] { confirmUpgrade(scene, item); };
    if (item->isMurrowFriendIcon()) {
        scene->showPopup(kFriendPictureLeft, kFriendPictureRight, item->getConfirmTitle(), item->getConfirmMessage(),
                         slot(*scene, kBuySlot), confirm, [] {});
    } else {
        scene->showPopup(item->getConfirmTitle(), item->getConfirmMessage(), slot(*scene, kBuySlot), confirm, true);
    }
}

// The summon counterpart of confirmUpgrade: the same late price test, but the cart is not redrawn,
// and the flash names the buyer instead of the item's title.
void confirmSummon(MainScene* scene, UpgradeItem* item)
{
    UpgradeDatabase* db = scene->getDb();
    if (item->getCurrentUpgradeCost() > db->currentGold) {
        scene->showNotEnoughGoldPopup(item);
        return;
    }
    const bool kept = db->upgradeItem(item, notEnoughFor(scene, item));
    scene->updateUI();
    if (kept)
        scene->flashScreen(slot(*scene, kNewWarriorSlot),
                           Util::string_format(slot(*scene, kWarriorComingSlot), item->getBuyerName().c_str()));
}

// Progress level 1 marks the first purchase, which is asked about with a picture. Later levels up
// to the maximum are bought at once, and beyond it a press does nothing. With a maximum of 10,
// level 1 asks, 2 to 10 upgrade and 11 is ignored.
void summonRow(MainScene* scene, UpgradeItem* item, const std::string& confirmText)
{
    if (item->getCurrentProgressLv() == 1) {
        const std::string picture =
            "Buyer/" + MainScene::getBuyerIcon(item->getBuyerIcon(), currentCityId()) + "1.png";
        auto confirm = [scene, item] { confirmSummon(scene, item); };
        scene->showPopup(picture, item->getTitle(), confirmText, slot(*scene, kBuySlot), confirm, [] {}, true);
    } else if (item->getCurrentProgressLv() <= item->getMaxProgressLv()) {
        scene->getDb()->upgradeItem(item, notEnoughFor(scene, item));
        scene->updateUI();
    }
}

// Buyers 2 to 7 have their texts in consecutive slots: buyer 2 reads slot 2, buyer 5 reads slot 2
// + (5 - 2) = 5. Numbers outside the range get an empty text, because the neighbouring slots are
// not summon questions.
std::string summonConfirmText(const MainScene& scene, int number)
{
    if (number < kFirstSummonedBuyer || number > kLastSummonedBuyer) return {};
    return slot(scene, kFirstSummonTextSlot + static_cast<std::size_t>(number - kFirstSummonedBuyer));
}

/// The active skill's own offer, or the empty text for a value that names no active skill.
std::string activeSkillOffer(int value, bool unlocked)
{
    // The order is fixed by the skill's value: value 1 reads the first entry, value 5 the last.
    static const char* const kEffects[] = {
        "Unlock skill: Automatically performs 10 taps per second for 30 seconds",
        "Unlock skill: +100% Weapon Price for 30 seconds",
        "Unlock skill: 50% chance of Crit Tap (x5 profit) for 30 seconds",
        "Unlock skill: Multiply your current Coin Multiplier by the number of areas unlocked for 30 seconds",
        "Unlock skill: Refresh all skills cooldown",
    };
    if (value < 1 || value > 5) return {};
    const std::string effect = kEffects[value - 1];
    // A locked skill's text is left open at the end, so that askSkillPurchase can append the price
    // and a question mark.
    return unlocked ? effect + "." : effect + "\nfor the cost of ";
}

// Every skill popup ends here, including those with a plain "OK", and the answer text tells them
// apart. The unlock is stored and paid before the running game is changed to match.
void confirmSkillPurchase(MainScene* scene, UpgradeItem* item, ItemUpgradeSkill* skill, const std::string& answer)
{
    // Two offers of one skill may stand open; only the first confirmed one buys it.
    if (answer != kBuyAnswer || skill->unlocked) return;
    UpgradeDatabase* db = scene->getDb();
    // Coins spent while the question was open must not buy the skill on credit.
    if (skill->cost > db->currentGold) {
        scene->showNotEnoughGoldPopup(skill->cost);
        return;
    }
    // The key joins city, item and skill, so the same skill number in another area or on another
    // weapon stays separate: city 2, item 3, skill 1 gives "unlock_item_skill_2_3_1".
    anvil::store().setBool("unlock_item_skill_" + std::to_string(currentCityId()) + "_" +
                               std::to_string(item->getShortItemId()) + "_" + std::to_string(skill->id),
                           true);
    db->currentGold = db->currentGold - skill->cost;
    // The unlock and its payment reach the save file together, before anything else can stop the app.
    db->savePurchase();
    // Set before the weapon price is recalculated and the row redrawn, so both run with the skill
    // already marked as unlocked.
    skill->unlocked = true;
    db->recalculateWeaponPrice();
    item->updateUI();
    scene->updateUI();
    if (skill->effectType == ItemUpgradeSkill::EffectType::ACTIVE_SKILL) scene->setupButtonSkills();
}

// Chooses the popup's text and answer from the skill's state. At a cost of 500, 300 coins give the
// shortage text and "OK"; 600 coins give "Buy", unless the skill is greyed, which asks for the
// previous upgrade first. An unlocked skill only has its effect described.
void askSkillPurchase(MainScene* scene, ItemUpgradeSkill* skill, UpgradeItem* item)
{
    const double coins = scene->getDb()->currentGold;
    const std::string raise =
        "Raise " + shortTitle(*item) + " price by " + to_string_with_precision(skill->effectValue, 0);
    const std::string costText = Util::formatMoney(skill->cost);
    std::string answer = "OK";
    std::string message = raise + "%";

    if (!skill->unlocked) {
        const std::string offer = raise + "% for the cost of " + costText;
        message = offer + "?";
        if (coins >= skill->cost) {
            if (skill->greyed) {
                message = "Sorry, you need to unlock the previous upgrade to buy this one.\n\nUpgrade Effect: " + offer;
            } else {
                answer = kBuyAnswer;
            }
        } else {
            message = "Sorry, you still need another " + Util::formatMainMoney(coins - skill->cost) +
                      " coins to upgrade this item.\n\nYou can purchase Coin Chest or Magic Book inside Shop tab to "
                      "collect coins faster.\n\nUpgrade Effect: " +
                      offer;
        }
    }
    // For an active skill effectValue is a number from 1 to 5 that picks the effect, not a
    // percentage, so the price-raise wording is replaced. A value outside that range keeps the
    // message built above.
    if (skill->effectType == ItemUpgradeSkill::EffectType::ACTIVE_SKILL) {
        const std::string offer = activeSkillOffer(static_cast<int>(skill->effectValue), skill->unlocked);
        if (!offer.empty()) message = skill->unlocked ? offer : offer + costText + "?";
    }

    // Counted references keep the row's item and the skill alive while the popup is open, even if
    // the list lets go of them meanwhile.
    const anvil::RefPtr<UpgradeItem> heldItem(item);
    const anvil::RefPtr<ItemUpgradeSkill> heldSkill(skill);
    scene->showPopup(
        "Upgrade weapon", message, answer,
        [scene, heldItem, heldSkill, answer] {
            confirmSkillPurchase(scene, heldItem.get(), heldSkill.get(), answer);
        },
        true);
}

} // namespace

// Two rows leave the common path: number 0 in the forge menu and number 1 in the summon menu go to
// offers of their own. Menus without a case use the ordinary upgrade. A null item is ignored.
void MainScene::setupListItem(UpgradeItem* item)
{
    if (item == nullptr) return;
    const int number = item->getShortItemId();
    MainScene* scene = this;
    std::function<void()> onBuy;
    switch (item->getMenuIndex()) {
    case UpgradeItem::kShopMenu: onBuy = [scene, item] { scene->purchaseItem(item); }; break;
    case UpgradeItem::kForgeMenu:
        if (number == 0) {
            onBuy = [scene, item] { scene->offerDragonMeat(item); };
            break;
        }
        // Set before renderToScreen below, so the callback is in place when the row is drawn.
        item->skillCallback = [scene](ItemUpgradeSkill* skill, UpgradeItem* weapon) {
            askSkillPurchase(scene, skill, weapon);
        };
        onBuy = [scene, item] { upgradeRow(scene, item); };
        break;
    case UpgradeItem::kSummonMenu:
        if (number == 1) {
            onBuy = [scene, item] { scene->offerShipping(item); };
            break;
        }
        // The question's text is looked up once, here, and kept by value in the handler.
        onBuy = [scene, item, text = summonConfirmText(*this, number)] { summonRow(scene, item, text); };
        break;
    default: onBuy = [scene, item] { upgradeRow(scene, item); }; break;
    }
    item->renderToScreen(stringLang.get(), std::move(onBuy));
}

void MainScene::showNotEnoughGoldPopup(UpgradeItem* item)
{
    if (item == nullptr) return;
    showNotEnoughGoldPopup(item->getCurrentUpgradeCost());
}

// Shows the gap, not the price: a price of 500 with 320 coins in hand reports 180. Callers come
// here when the price exceeds the coins.
void MainScene::showNotEnoughGoldPopup(double price)
{
    const double missing = price - db->currentGold;
    showPopup(stringLang->getText(kInformationSlot),
              Util::string_format(stringLang->getText(kMissingCoinsSlot), Util::formatMoney(missing).c_str()),
              stringLang->getText(kOkSlot), [] {}, true);
}

// Changes only the buttons' look; the lists are switched by showMenuListItem. Menus 0 to 3 light
// one of the large tabs, 4 lights the small button and leaves all four tabs plain.
void MainScene::changeMenuButtonState(int menu)
{
    anvil::Button* const lists[] = {buttonMenu1, buttonMenu2, buttonMenu3, buttonMenu4};
    const bool statistics = menu == kStatisticsMenu;
    if (buttonMenuMore != nullptr) {
        buttonMenuMore->loadTextureNormal(statistics ? "Assets/UI/p2_btnKecilActive.png" : "Assets/UI/p2_btnKecil.png",
                                          anvil::TextureResType::LOCAL);
        // The cast gives null when the child is absent or not an image, and the icon is then left
        // alone.
        if (auto* image = dynamic_cast<anvil::ImageView*>(buttonMenuMore->getChildByName("image"))) {
            image->loadTexture(statistics ? "Assets/UI/p2_iconMenuActive.png" : "Assets/UI/p2_iconMenu.png",
                               anvil::TextureResType::LOCAL);
        }
    }
    for (int i = 0; i < 4; ++i) {
        anvil::Button* tab = lists[i];
        if (tab == nullptr) continue;
        const bool active = !statistics && i == menu;
        tab->setTitleColor(active ? kActiveTabTitle : anvil::Color3B::WHITE);
        tab->loadTextureNormal(active ? "Assets/UI/ui_btnActive.png" : "Assets/UI/ui_btnBesar.png",
                               anvil::TextureResType::LOCAL);
    }
}

// Choosing the menu already shown does nothing, not even a click sound. The statistics are
// refreshed on each switch to their page.
void MainScene::showMenuListItem(int menu)
{
    if (menu == currentMenu) return;
    playClick();
    currentMenu = menu;
    if (menu == kStatisticsMenu && statisticBoard) statisticBoard->updateStatistic(stringLang.get(), db.get());
    // The position is the menu number, so the order must match the tabs, with the statistics page
    // at 4. A null container is skipped but keeps its place.
    anvil::Node* const containers[] = {carMenuListView, recipeMenuListView, promoMenuListView, itemMenuListView,
                                       statisticScrollView};
    for (int i = 0; i < 5; ++i) {
        if (containers[i] != nullptr) containers[i]->setVisible(i == menu);
    }
}
