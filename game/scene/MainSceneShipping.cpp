// The shipping service: its sprite busy or full, the status that counts the weapons shipped, the send that
// pays them and starts a new run, and the row's first purchase and upgrades.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

constexpr const char* kTitle = "Dino Shipping";
constexpr const char* kStartKey = "time_start_shop_online";
constexpr const char* kShippedKey = "zibbet_pre_order";
constexpr const char* kCountedKey = "time_pre_order_passed";

constexpr const char* kBusyFrames[] = {"Vendaro/vendo_aktif2.png", "Vendaro/vendo_aktif1.png"};
constexpr const char* kFullFrames[] = {"Vendaro/vendo_penuh2.png", "Vendaro/vendo_penuh1.png"};
constexpr int kBusyTag = 1;
constexpr int kFullTag = 0;
constexpr float kFrameSeconds = 0.5f;
constexpr int kTouchPriority = 28;
constexpr float kCheckPeriod = 1.0f;

constexpr std::int64_t kRunSeconds = 6 * 3600;
constexpr std::int64_t kUpgradedRunSeconds = 8 * 3600;

constexpr std::size_t kReportTitleSlot = 14;
constexpr std::size_t kReportSlot = 15;
constexpr std::size_t kHooraySlot = 16;
constexpr std::size_t kOfferSlot = 17;
constexpr std::size_t kBoughtSlot = 18;
constexpr std::size_t kBuySlot = 20;
constexpr std::size_t kSendSlot = 24;
constexpr std::size_t kStatusSlot = 42;

/// Every step seconds the service ships rate weapons; a step of 0 ships nothing.
struct ShippingPace {
    std::int64_t step = 0;
    std::int64_t rate = 0;
};

ShippingPace paceOf(const UpgradeItem& shipping)
{
    const auto base = static_cast<std::int64_t>(
        saturating::toInt(shipping.getEffectValue() * static_cast<float>(shipping.getCurrentProgressLv() - 1)));
    switch (shipping.getCurrentLevel()) {
    case 0: return {5, base};
    case 1: return {3, saturating::add(base, 10)};
    case 2: return {2, saturating::add(base, 80)};
    case 3: return {1, saturating::add(base, 200)};
    default: return {};
    }
}

bool isBought(const UpgradeItem& shipping)
{
    return !(shipping.getCurrentLevel() == 0 && shipping.getCurrentProgressLv() == 1);
}

/// The shipped count as the status and the report show it: without a sign.
std::string countText(std::int64_t count)
{
    return std::to_string(count < 0 ? -static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count));
}

/// The sprite's loop: a pause, the first frame, a pause, the second frame, for ever.
anvil::Action* frameLoop(anvil::Sprite* sprite, const char* const (&frames)[2])
{
    auto show = [sprite](const char* frame) { return anvil::CallFunc::create([sprite, frame] { sprite->setSpriteFrame(frame); }); };
    return anvil::RepeatForever::create(anvil::Sequence::create(anvil::DelayTime::create(kFrameSeconds), show(frames[0]),
                                                                anvil::DelayTime::create(kFrameSeconds), show(frames[1])));
}

} // namespace

std::int64_t MainScene::getShippingRunSeconds(const UpgradeItem& shipping)
{
    return shipping.getCurrentLevel() >= 2 && shipping.getCurrentProgressLv() >= 2 ? kUpgradedRunSeconds : kRunSeconds;
}

std::int64_t MainScene::shippingStart(std::int64_t now)
{
    anvil::KeyValueStore& store = anvil::store();
    if (shippingStartTime == -1) shippingStartTime = saturating::toInt64(store.getDouble(areaKey(kStartKey)));
    if (shippingStartTime > now) {
        // The clock went back: the run goes on from the seconds it has counted, never past its length.
        const std::int64_t counted = saturating::toInt64(store.getDouble(areaKey(kCountedKey)));
        shippingStartTime = saturating::subtract(now, saturating::multiply(counted, 1000));
        store.setDouble(areaKey(kStartKey), static_cast<double>(shippingStartTime));
    }
    return shippingStartTime;
}

void MainScene::setupVendaro(bool bought)
{
    if (vendaro == nullptr || db->summonItems.empty()) return;
    if (!bought && !isBought(*db->summonItems[0])) {
        vendaro->setVisible(false);
        return;
    }
    vendaro->setSpriteFrame("Vendaro/vendo_aktif1.png");
    vendaro->setVisible(true);
    const std::int64_t now = Util::getCurrentTime();
    const std::int64_t elapsed = saturating::subtract(now, shippingStart(now)) / 1000;
    showShippingLook(elapsed < getShippingRunSeconds(*db->summonItems[0]));
    armVendaroTouch();
}

void MainScene::showShippingLook(bool busy)
{
    vendaro->stopAllActions();
    vendaro->setTag(busy ? kBusyTag : kFullTag);
    if (!busy) vendaro->setSpriteFrame("Vendaro/vendo_penuh1.png");
    vendaro->runAction(frameLoop(vendaro, busy ? kBusyFrames : kFullFrames));
}

void MainScene::armVendaroTouch()
{
    // Installed once, however often the service is set up.
    if (vendaroListener) return;
    vendaroListener = anvil::TouchListener::create();
    if (!vendaroListener) return;
    vendaroListener->setSwallowTouches(true);
    vendaroListener->onTouchBegan = [this](anvil::Touch* touch) {
        if (!isRunning() || vendaro == nullptr || !vendaro->isVisible() || vendaro->getParent() == nullptr) return false;
        const anvil::Vec2 point = vendaro->getParent()->convertToNodeSpace(touch->getLocation());
        if (!vendaro->getBoundingBox().containsPoint(point)) return false;
        showShippingStatus();
        return true;
    };
    anvil::events().addEventListenerWithFixedPriority(vendaroListener.get(), kTouchPriority);
}

void MainScene::showShippingStatus()
{
    const std::string text = Util::string_format(stringLang->getText(kStatusSlot), "0", "00:00:00");
    shippingPopup = showPopup(
        "Vendaro/banner1.png", kTitle, text, stringLang->getText(kSendSlot), [this] { sendShipment(); },
        [this] { shippingPopup = nullptr; }, true);
    shippingShown = {};
}

void MainScene::updateShipping(float dt)
{
    if (db->summonItems.empty()) return;
    const UpgradeItem& shipping = *db->summonItems[0];
    shippingTimer = shippingTimer - dt;
    if (shippingTimer < 0.0f) {
        const std::int64_t now = Util::getCurrentTime();
        const bool busy = saturating::subtract(now, shippingStart(now)) / 1000 < getShippingRunSeconds(shipping);
        if (busy != (vendaro->getTag() == kBusyTag)) showShippingLook(busy);
        shippingTimer = kCheckPeriod;
    }
    if (shippingPopup && !shippingPopup->isRunning()) shippingPopup = nullptr;
    if (shippingPopup) refreshShippingStatus();
}

void MainScene::refreshShippingStatus()
{
    anvil::KeyValueStore& store = anvil::store();
    const UpgradeItem& shipping = *db->summonItems[0];
    const std::int64_t now = Util::getCurrentTime();
    const std::int64_t start = shippingStart(now);
    std::int64_t shipped = store.getInt(areaKey(kShippedKey));
    const std::int64_t counted = saturating::toInt64(store.getDouble(areaKey(kCountedKey)));

    const std::int64_t run = getShippingRunSeconds(shipping);
    const std::int64_t elapsed = std::min(saturating::subtract(now, start) / 1000, run);

    // Only whole steps are counted, and their seconds recorded: the rest of a step is counted next time,
    // so however often the status opens, a run ships its length divided by the step, times the rate.
    const ShippingPace pace = paceOf(shipping);
    if (pace.step != 0) {
        const std::int64_t steps = saturating::subtract(elapsed, counted) / pace.step;
        if (steps > 0) {
            shipped = saturating::add(shipped, saturating::multiply(steps, pace.rate));
            store.setInt(areaKey(kShippedKey), saturating::toInt(shipped));
            store.setDouble(areaKey(kCountedKey), static_cast<double>(counted + steps * pace.step));
        }
    }
    const ShippingShown shown{shipped, run - elapsed};
    if (shown.shipped == shippingShown.shipped && shown.secondsLeft == shippingShown.secondsLeft) return;
    shippingShown = shown;
    const std::string remaining = shown.secondsLeft > 0 ? Util::formatTime(shown.secondsLeft) : "00:00:00";
    shippingPopup->updateContentLabel(
        Util::string_format(stringLang->getText(kStatusSlot), countText(shipped).c_str(), remaining.c_str()));
}

void MainScene::sendShipment()
{
    shippingPopup = nullptr;
    playSound(kWinSound);
    anvil::KeyValueStore& store = anvil::store();
    const std::int64_t stored = store.getInt(areaKey(kShippedKey));
    const std::int64_t count = stored < 0 ? -stored : stored;
    // Counted in 64 bits and held at the end of the range: a large shipment never wraps into a debt.
    const double coins = static_cast<double>(saturating::multiply(count, db->getZibbetPrice()));
    const double paid = coins < 0.0 ? -coins : coins;
    db->collectGold(paid);

    shippingStartTime = Util::getCurrentTime();
    store.setDouble(areaKey(kStartKey), static_cast<double>(shippingStartTime));
    store.setInt(areaKey(kShippedKey), 0);
    store.setDouble(areaKey(kCountedKey), 0.0);
    // The coins and the emptied counter reach the save file together, before anything can stop the app.
    db->savePurchase();

    const std::int64_t hours = getShippingRunSeconds(*db->summonItems[0]) / 3600;
    const std::string report = Util::string_format(stringLang->getText(kReportSlot), countText(count).c_str(),
                                                   Util::formatMoney(paid).c_str(), std::to_string(hours).c_str());
    showPopup(
        "Vendaro/banner2.png", stringLang->getText(kReportTitleSlot), report, stringLang->getText(kHooraySlot),
        [this] { updateUI(); }, [] {}, false);
}

void MainScene::offerShipping(UpgradeItem* shipping)
{
    if (!isBought(*shipping)) {
        showPopup(
            "Vendaro/ic_vendaro2.png", kTitle, stringLang->getText(kOfferSlot), stringLang->getText(kBuySlot),
            [this, shipping] { buyShipping(shipping); }, [] {}, true);
        return;
    }
    db->upgradeItem(shipping, [this, shipping] { showNotEnoughGoldPopup(shipping); });
    updateUI();
}

void MainScene::buyShipping(UpgradeItem* shipping)
{
    // Tested at the answer: the coins may have changed while the offer was open.
    if (shipping->getCurrentUpgradeCost() > db->currentGold) {
        showNotEnoughGoldPopup(shipping);
        return;
    }
    // The run's start is set before the purchase, so that it reaches the save file in the same commit as the
    // payment and the item's row: a stop at any moment keeps both or neither.
    anvil::KeyValueStore& store = anvil::store();
    const AreaKey startKey = areaKey(kStartKey);
    const bool hadStart = store.has(startKey);
    const double startBefore = store.getDouble(startKey);
    const std::int64_t start = Util::getCurrentTime();
    store.setDouble(startKey, static_cast<double>(start));
    if (!db->upgradeItem(shipping, [this, shipping] { showNotEnoughGoldPopup(shipping); })) {
        // A purchase the item file could not take was given back whole: nothing starts then.
        if (hadStart) store.setDouble(startKey, startBefore);
        else store.remove(startKey);
        store.commit();
        return;
    }
    shippingStartTime = start;
    flashScreen(kTitle, stringLang->getText(kBoughtSlot));
    playSound("Assets/Music/sfx/sfxvendaro.mp3");
    setupVendaro(true);
    updateUI();
}
