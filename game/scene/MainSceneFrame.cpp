// The main scene's frame update: the reveal, buy buttons, visits, coin label, fever and the paced save.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Car.h"
#include "game/scene/MainScene.h"
#include "game/scene/MurrowVideo.h"
#include "game/scene/SceneHelpers.h"
#include "game/scene/ZibbetFever.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "game/ui/StatisticBoard.h"

namespace {

constexpr int kBuyerDoubleArea = 5;
constexpr float kFeverSeconds = 15.0f;
constexpr float kFeverRaise = 0.2f;
constexpr int kFeverTapsRaise = 40;
constexpr float kUiPeriod = 1.0f;
constexpr float kSavePeriod = 1.0f;
constexpr float kBoostPeriod = 1.0f;
constexpr float kUnsetTimer = -1.0f;

/// Counts a paced timer down; true when it ran out this frame (the caller acts and sets it back).
bool runsOut(float& timer, float dt)
{
    timer = timer - dt;
    return timer < 0.0f;
}

} // namespace

float MainScene::getBuyerInterval(const UpgradeItem& buyer)
{
    const int level = buyer.isMaxed() ? buyer.getMaxProgressLv() + 1 : buyer.getCurrentProgressLv();
    return buyer.getEffectValue() * static_cast<float>(12 - level);
}

void MainScene::update(float dt)
{
    anvil::Layer::update(dt);
    if (!CurrentCity || !db) return;
    // A new player earns by hand alone until the first area has brought 25 coins. Nothing else moves until
    // then, but those coins are saved like any others: left unsaved they were lost at every restart.
    if (CurrentCity->id == 1 && db->collectedGold < kRevealCoins) {
        saveHandEarnings(dt);
        return;
    }

    revealFirstArea();
    updateBuyButtons();
    updateFriendVisits(dt);
    updateSummonedBuyers(dt);
    updateCustomers(dt);
    updateCoinLabel(dt);
    updateActiveSkills(dt);
    updateFever(dt);
    updateSummonVisit(dt);
    if (vendaro != nullptr && vendaro->isVisible()) updateShipping(dt);
    updateBoosts(dt);
    if (statisticBoard) statisticBoard->updateStatistic(stringLang.get(), db.get());
    updateSave(dt);
    updateLeaderboardScores(dt);
}

void MainScene::revealFirstArea()
{
    if (currentCityId() != 1 || db->collectedGold < kRevealCoins || firstTimeWelcome) return;
    firstTimeWelcome = true;
    for (anvil::Button* button : skillButtons) button->setVisible(true);
    if (revealDone) return;
    revealDone = true;

    for (anvil::Node* node : {static_cast<anvil::Node*>(buttonCity), static_cast<anvil::Node*>(textCityDes),
                              static_cast<anvil::Node*>(textCityName)}) {
        if (node != nullptr) node->setVisible(true);
    }
    showSummonButton();
    if (murrowVideo != nullptr) murrowVideo->setVisible(true);
    if (layoutWelcome != nullptr) layoutWelcome->setVisible(false);
    for (anvil::Button* tab : menuButtons) tab->setVisible(true);
    removeWelcomePanel();
    anvil::store().setBool("first_time_welcome", true);
    showPopup(stringLang->getText(16), stringLang->getText(68), stringLang->getText(19), [this] { updateUI(); },
              true);
}

void MainScene::removeWelcomePanel()
{
    if (layoutWelcome == nullptr) return;
    layoutWelcome->removeFromParentAndCleanup(true);
    // The panel's texts went with it; a later language refresh must not reach them.
    layoutWelcome = nullptr;
    welcomePanel = nullptr;
    welcomeText = nullptr;
    welcomeTitle = nullptr;
}

void MainScene::updateBuyButtons()
{
    const double coins = db->currentGold;
    for (UpgradeItem* item : db->caveItems) item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
    for (UpgradeItem* item : db->forgeItems) {
        item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
        item->updateSkillUpgrade(coins);
    }
    for (UpgradeItem* item : db->summonItems) item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
}

void MainScene::updateFriendVisits(float dt)
{
    if (db->murrowFriendDelay == kUnsetTimer) return;
    const float delay = db->getMurrowFriendDelay();
    // A friend just bought, or a shorter delay after an upgrade, starts a full wait at once.
    if (friendTimer == kUnsetTimer || friendTimer > delay) {
        friendTimer = delay;
        return;
    }
    if (!runsOut(friendTimer, dt)) return;
    onTap(true, true);
    friendTimer = delay;
}

void MainScene::updateSummonedBuyers(float dt)
{
    // Entry k of the timers belongs to summon entry k + 1; entry 0 is the shipping service.
    const auto& summons = db->summonItems;
    for (std::size_t k = 0; k < warriorTimers.size() && k + 1 < summons.size(); ++k) {
        UpgradeItem* buyer = summons[k + 1];
        if (buyer->getCurrentProgressLv() <= 1) continue;
        const float interval = getBuyerInterval(*buyer);
        float& timer = warriorTimers[k];
        if (timer == kUnsetTimer || timer > interval) {
            timer = interval;
            continue;
        }
        if (!runsOut(timer, dt)) continue;
        sendSummonedBuyer(*buyer, interval);
        timer = interval;
    }
}

void MainScene::sendSummonedBuyer(const UpgradeItem& buyer, float interval)
{
    const int walk = std::max(1, saturating::toInt(interval / 3.0f));
    float m = db->getTapMultiplier() * static_cast<float>(buyer.getBuyNumber()) * static_cast<float>(salesMultiplier);
    if (feverTimeLeft > 0.0f) m = m * db->getCurrentFeverMultiplier();
    if (currentCityId() == kBuyerDoubleArea) m = m + m;
    const bool critical = rollCriticalSale(m);
    const int price = db->getZibbetPrice();
    if (car != nullptr) car->onTap(price, m, isDay, true, static_cast<float>(walk), critical);
    createBuyer(buyer.getBuyerIcon(), walk);
    db->collectGold(static_cast<double>(static_cast<float>(price) * m));
}

void MainScene::updateCustomers(float dt)
{
    if (!runsOut(customerTimer, dt)) return;
    onTap(true, false);
    customerTimer = db->getCustomerDelay();
}

void MainScene::updateCoinLabel(float dt)
{
    if (!runsOut(uiTimer, dt)) return;
    if (textCollectedGold != nullptr) textCollectedGold->setString(Util::formatMainMoney(db->currentGold));
    updateButtonSkills();
    uiTimer = kUiPeriod;
}

void MainScene::updateFever(float dt)
{
    if (feverTimeLeft != 0.0f) {
        feverTimeLeft = feverTimeLeft - dt;
        if (feverTimeLeft <= 0.0f) {
            feverTimeLeft = 0.0f;
            if (tapProgressBar != nullptr) tapProgressBar->setPercent(0.0f);
            if (zibbetFever != nullptr) zibbetFever->setVisible(false);
            feverBumped = false;
        } else if (tapProgressBar != nullptr) {
            tapProgressBar->setPercent(feverTimeLeft / kFeverSeconds * 100.0f);
        }
        return;
    }
    if (tapProgressBar == nullptr || tapProgressBar->getPercent() < 100.0f) return;
    feverTimeLeft = kFeverSeconds;
    // The banner tells the multiplier of before the raise; the raise applies to this fever already.
    if (zibbetFever != nullptr) zibbetFever->show(stringLang.get(), db->getCurrentFeverMultiplier());
    if (feverBumped) return;
    db->feverMultiplier = db->feverMultiplier + kFeverRaise;
    db->tapsPerFever = db->tapsPerFever + kFeverTapsRaise;
    feverBumped = true;
}

void MainScene::updateBoosts(float dt)
{
    if (!runsOut(boostTimer, dt)) return;
    if (!x2Forever) updateSalesDoubler();
    // Dragon Meat is checked in every case: a bonus bought beside a permanent doubler still ends.
    checkDragonMeat();
    boostTimer = kBoostPeriod;
}

void MainScene::saveHandEarnings(float dt)
{
    if (!runsOut(saveTimer, dt)) return;
    db->saveToLocal();
    saveTimer = kSavePeriod;
}

void MainScene::updateSave(float dt)
{
    if (!runsOut(saveTimer, dt)) return;
    db->saveToLocal();
    checkRewardVideoAd();
    saveTimer = kSavePeriod;
}
