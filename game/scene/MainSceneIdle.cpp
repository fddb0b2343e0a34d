// The main scene's idle earnings: the time away paid on return and at start, or the clock penalty.
#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

constexpr std::int64_t kShortestPaidAway = 30;
constexpr std::int64_t kClockSlack = -120;
constexpr double kClockPenalty = 1.5;
constexpr std::int64_t kVideoDoublerMs = kVideoDoublerSeconds * 1000;

/// The most a clock penalty takes: the coins in hand, but never the area's last lifetime coin, since an
/// area whose lifetime coins fall to 0 or below reads as locked and asks its price again.
double mostPenaltyTakes(const UpgradeDatabase& db)
{
    return std::max(0.0, std::min(db.currentGold, db.collectedGold - 1.0));
}

/// The earnings p of the span from leave to now, with the part under a video doubler that began inside it
/// counted twice, for at most four hours.
double weighForVideoDoubler(double p, std::int64_t leave, std::int64_t boost, std::int64_t now)
{
    if (!(leave < boost && boost < now)) return p;
    std::int64_t before = boost - leave;
    std::int64_t within = now - boost;
    std::int64_t after = 0;
    if (within > kVideoDoublerMs) {
        after = within - kVideoDoublerMs;
        within = kVideoDoublerMs;
    }
    before /= 1000;
    within /= 1000;
    after /= 1000;
    const std::int64_t span = before + after + within;
    if (span == 0) return p;
    return static_cast<double>(2 * within + before + after) * p / static_cast<double>(span);
}

} // namespace

double MainScene::getAwayEarnings(std::int64_t seconds) const
{
    return getProfitByTime(seconds, db->getCustomerDelay(), db->getMurrowFriendDelay(), db->tapMultiplier,
                           db->getZibbetPrice(), db->summonItems);
}

void MainScene::appResume()
{
    if (!CurrentCity) return;
    anvil::KeyValueStore& store = anvil::store();
    const std::int64_t leave = saturating::toInt64(store.getDouble(areaKey("enter_bg_time")));
    if (leave <= 0) return;
    // Coming back from a video advert pays nothing.
    if (adOnScreen) {
        adOnScreen = false;
        return;
    }
    if (!db || db->collectedGold < kRevealCoins || !stringLang) return;

    showSummonButton();
    anvil::log("enterBGTime != 0");

    const std::int64_t now = Util::getCurrentTime();
    const std::int64_t away = (now - leave) / 1000;
    const std::int64_t boost = saturating::toInt64(store.getDouble(areaKey("murrow_video")));
    const double p = weighForVideoDoubler(getAwayEarnings(away), leave, boost, now);

    if (p > 0.0 && away >= kShortestPaidAway) {
        settleAwayTime(p);
        showPopup(stringLang->getText(28), Util::string_format(stringLang->getText(29), Util::formatMoney(p).c_str()),
                  stringLang->getText(23), [] {}, false);
    } else if (away < kClockSlack) {
        // Setting the clock back costs one and a half times what the missing span would have earned, as
        // far as the coins in hand go: the balances never fall below 0.
        const double penalty = -std::min(-p * kClockPenalty, mostPenaltyTakes(*db));
        settleAwayTime(penalty);
        showPopup(stringLang->getText(69),
                  Util::string_format(stringLang->getText(70), Util::formatMoney(penalty).c_str()),
                  stringLang->getText(71), [] {}, false);
    }
}

void MainScene::settleAwayTime(double amount)
{
    db->collectGold(amount);
    // The save stamps the area with this moment, so a later return measures from here: the span just
    // settled is never paid twice, and a return before the next frame's save is still paid.
    db->saveToLocal();
    updateUI();
}

double MainScene::collectGoldByDay(int days)
{
    const double p = getAwayEarnings(static_cast<std::int64_t>(days) * 86400);
    db->collectGold(p);
    return p;
}

void MainScene::saveEconomy()
{
    if (db) db->saveToLocal();
}
