// The main scene's areas: the area button, the area panel, opening an area, the coin transfer and the switch.
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/CityPanel.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "game/ui/Popup.h"

namespace {

constexpr float kSwitchFlipSeconds = 1.0f;
/// The names the Coin Merchant's three share buttons get, in the order the popup adds them.
constexpr const char* kShareButtonNames[] = {"bank_25", "bank_50", "bank_100"};

} // namespace

void MainScene::checkAndShowCityUpgrade()
{
    if (buttonCity == nullptr) return;
    buttonCity->addTouchEventListener(
        [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { buttonClicked(sender, type); });
}

void MainScene::showCityBranch()
{
    if (root == nullptr || stringLang == nullptr) return;
    CityPanel* panel = CityPanel::create(stringLang->getText(30), stringLang->getText(31), CityPanel::kBranchBottomY);
    if (panel == nullptr) return;
    panel->setCloseAction(kCityPanelClose, false, {});
    const int current = currentCityId();
    for (int id = kFirstCityId; id <= kLastCityId; ++id) {
        if (id == current) continue;
        std::unique_ptr<City> city = City::getCityById(id);
        const bool unlocked = city->unlocked;
        panel->addCard(std::move(city), stringLang->getText(unlocked ? 33 : 32), unlocked, cityCardName(id),
                       [this](const City& chosen) { showPopupSwitchCity(chosen); });
    }
    panel->addBankStrip(stringLang->getText(34), stringLang->getText(36), kCityBankSend,
                        [this] { showBankTransfer(); });
    openCityPanel(panel);
}

void MainScene::openCityPanel(CityPanel* panel)
{
    panel->popIn();
    raiseDimLayer();
    root->addChild(panel);
}

void MainScene::showBankTransfer()
{
    if (root == nullptr) return;
    Popup* popup = Popup::create();
    if (popup == nullptr) return;
    const auto share = [this](int percent) {
        return [this, percent] {
            playClick();
            showPickCityTransfer(percent);
        };
    };
    popup->showBankTransfer(stringLang.get(), share(25), share(50), share(100));
    std::size_t next = 0;
    for (anvil::Node* child : popup->getChildren()) {
        if (dynamic_cast<anvil::Button*>(child) == nullptr || next == std::size(kShareButtonNames)) continue;
        child->setName(kShareButtonNames[next++]);
    }
    raiseDimLayer();
    root->addChild(popup);
}

void MainScene::showPopupSwitchCity(const City& city)
{
    if (city.unlocked) {
        switchCity(city.id);
        return;
    }
    const char* name = city.name.c_str();
    const std::string message =
        Util::string_format(stringLang->getText(38), name, name, name, Util::formatMoney(city.price).c_str());
    showPopup(stringLang->getText(37), message, stringLang->getText(19),
              [this, id = city.id, price = city.price] { openCity(id, price); }, true);
}

void MainScene::openCity(int cityId, double price)
{
    if (db == nullptr) return;
    if (db->currentGold < price) {
        showNotEnoughGoldPopup(price);
        return;
    }
    // Only the current coins pay: the lifetime coins of this area stay as they are.
    db->currentGold -= price;
    // The new area's first coin unlocks it; the switch saves it with the payment, so the two land together.
    anvil::KeyValueStore& store = anvil::store();
    if (store.getDouble(areaKey("collected_gold", cityId)) <= 0.0) {
        store.setDouble(areaKey("collected_gold", cityId), 1.0);
        store.setDouble(areaKey("current_gold", cityId), 1.0);
    }
    switchCity(cityId);
}

void MainScene::showPickCityTransfer(int percent)
{
    if (root == nullptr || stringLang == nullptr) return;
    CityPanel* panel = CityPanel::create(stringLang->getText(39), stringLang->getText(35), CityPanel::kPickerBottomY);
    if (panel == nullptr) return;
    panel->setCloseAction(kCityPickerClose, true, {});
    const int current = currentCityId();
    for (int id = kFirstCityId; id <= kLastCityId; ++id) {
        if (id == current) continue;
        std::unique_ptr<City> city = City::getCityById(id);
        if (!city->unlocked) continue;
        panel->addCard(std::move(city), "Send", false, citySendName(id),
                       [this, percent](const City& receiver) { transferCoins(receiver, percent); });
    }
    openCityPanel(panel);
}

void MainScene::transferCoins(const City& receiver, int percent)
{
    if (db == nullptr) return;
    anvil::KeyValueStore& store = anvil::store();
    const AreaKey receiverGoldKey = areaKey("current_gold", receiver.id);
    const AreaKey receiverCollectedKey = areaKey("collected_gold", receiver.id);
    double coins = db->currentGold;
    double receiverGold = store.getDouble(receiverGoldKey);
    double receiverCollected = store.getDouble(receiverCollectedKey);

    // A balance below 0 (after a clock penalty) has nothing to send: the receiver must not lose coins.
    const double amount = coins > 0.0 ? static_cast<double>(percent) * coins / 100.0 : 0.0;
    coins = coins - amount;
    // The merchant keeps a tenth as his fee; it goes to no area.
    const double received = amount * 9.0 / 10.0;
    receiverGold += received;
    receiverCollected += received;

    store.setDouble(areaKey("current_gold"), coins);
    store.setDouble(receiverGoldKey, receiverGold);
    store.setDouble(receiverCollectedKey, receiverCollected);
    db->currentGold = coins;
    updateUI();

    const std::string currentName = CurrentCity ? CurrentCity->name : std::string();
    const std::string message = Util::string_format(
        stringLang->getText(41), Util::formatMoney(amount).c_str(), receiver.name.c_str(),
        Util::formatMoney(receiverGold).c_str(), currentName.c_str(), Util::formatMoney(coins).c_str());
    showPopup(stringLang->getText(40), message, stringLang->getText(19), [] {}, true);
}

void MainScene::switchCity(int cityId)
{
    // The coins since the last one-second save belong to the area being left: keep them under its keys
    // before the current area changes, committed at once with an area's payment and unlock.
    if (db) db->savePurchase();
    leaveStage();
    CurrentCity = City::getCityById(cityId);
    anvil::store().setInt("current_city", cityId);
    // The old scene stays on the stage, frozen, during the flip: it hears nothing and saves nothing more.
    anvil::events().removeAllEventListeners();
    anvil::director().replaceScene(anvil::TransitionFlipX::create(kSwitchFlipSeconds, MainScene::createScene()));
}

std::string MainScene::cityCardName(int cityId) { return "city_card_" + std::to_string(cityId); }

std::string MainScene::citySendName(int cityId) { return "city_send_" + std::to_string(cityId); }
