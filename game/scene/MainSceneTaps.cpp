// The main scene's tap band and sales: multipliers, the walking buyers and the fever bar.
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Buyer.h"
#include "game/scene/Car.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/Util.h"

namespace {

// Manual and automatic taps both end in onTap, which turns one tap into one sale. It builds a
// multiplier from the area, fever, sales and critical bonuses, passes the sale to the car, sends
// out a matching buyer and collects the gold. A running summon visit replaces the usual buyers and
// keeps its own totals. Only manual taps fill the fever bar and raise the tap counts.
constexpr int kAutomaticDoubleArea = 5;
constexpr int kManualBonusArea = 4;
constexpr float kCriticalFactor = 5.0f;
constexpr int kFriendWeapons = 10;

constexpr const char* kCustomerIcons[] = {"c2_", "c3_", "zk_anak"};
constexpr const char* kFriendIcons[] = {"qv_sorvi", "qv_glimb"};

/// A friend buys ten weapons; a price near the int limit must not overflow the int the cart takes.
int friendPrice(int price)
{
    constexpr int kLimit = std::numeric_limits<int>::max();
    // Dividing first keeps the test itself from overflowing. A price of 214,748,364 gives
    // 2,147,483,640, which still fits; one more gives the limit itself.
    return price > kLimit / kFriendWeapons ? kLimit : price * kFriendWeapons;
}

} // namespace

// May be called repeatedly: a registered listener is left alone, and one that was removed is
// registered again without being rebuilt.
void MainScene::setupTouchHandling()
{
    if (tapListener && tapListener->isRegistered()) return;
    if (!tapListener) {
        tapListener = anvil::TouchListener::create();
        if (!tapListener) return;
        tapListener->onTouchBegan = [this](anvil::Touch* touch) {
            const anvil::Vec2 point = convertToNodeSpace(touch->getLocation());
            const float height = getContentSize().height;
            // The band is a share of the scene's height, so it scales with the scene. Its two
            // edges do not count as inside.
            if (point.y > kTapBandLow * height && point.y < kTapBandHigh * height) onTap(false, false);
            // The touch is claimed even outside the band, where it makes no sale.
            return true;
        };
    }
    anvil::events().addEventListenerWithSceneGraphPriority(tapListener.get(), this);
}

void MainScene::onTap(bool automatic, bool friendVisit)
{
    if (!db) return;
    const int cityId = currentCityId();
    const bool manual = !automatic;
    // Changes the factor in place. Automatic taps gain only in area 5 and manual taps only in area
    // 4, so at most one of the bonuses applies.
    const auto addAreaBonus = [&](float& factor) {
        if (automatic && cityId == kAutomaticDoubleArea) factor = factor + factor;
        if (manual && cityId == kManualBonusArea) factor = factor * 1.5f;
    };

    float m = db->getTapMultiplier();
    bool critical = false;
    if (visitWarrior != nullptr) {
        // Summoned warriors buy in numbers; fever does not raise their purchases.
        m = m * static_cast<float>(visitWarrior->getBuyNumber()) * static_cast<float>(salesMultiplier);
        critical = rollCriticalSale(m);
        addAreaBonus(m);
    } else {
        // A manual tap in area 4 with a base of 2, fever 3, sales multiplier 2 and a critical sale
        // gives 2 x 1.5 x 3 x 2 x 5 = 90.
        addAreaBonus(m);
        if (feverTimeLeft > 0.0f) m = m * db->getCurrentFeverMultiplier();
        m = m * static_cast<float>(salesMultiplier);
        critical = rollCriticalSale(m);
    }

    // A running summon visit takes precedence: a friend arriving then counts as a sale to the
    // warrior, at the normal price.
    const bool friendSale = friendVisit && visitWarrior == nullptr;
    const int price = db->getZibbetPrice();
    const int salePrice = friendSale ? friendPrice(price) : price;
    if (car != nullptr) car->onTap(salePrice, m, isDay, automatic, friendSale ? 2.0f : 1.0f, critical);
    if (visitWarrior != nullptr) {
        createBuyer(visitWarrior->getBuyerIcon(), 1);
    } else if (friendSale) {
        createMurrowFriend();
    } else {
        createDefaultBuyer();
    }
    // Multiplied as floating point, so a large price cannot overflow an int here.
    const auto amount = static_cast<double>(static_cast<float>(salePrice) * m);
    db->collectGold(amount);
    if (visitWarrior != nullptr) {
        visitEarnings = static_cast<std::int64_t>(static_cast<double>(visitEarnings) + amount);
        // Automatic taps count too, so the visit's report covers all sales made during it.
        visitTaps = visitTaps + 1;
    }

    // The bar stands still during fever and during a summon visit.
    if (feverTimeLeft == 0.0f && visitTimeLeft == -1.0f && manual) fillFeverBar();
    if (manual) {
        db->tapCount = db->tapCount + 1;
        ++manualTaps;
        std::printf("num of tap %ld\n", db->tapCount);
    }
    if (textCollectedGold != nullptr) textCollectedGold->setString(Util::formatMainMoney(db->currentGold));
}

// Draws an even chance and, on a hit, multiplies the caller's value by 5 in place. The result only
// tells the car that the sale was critical.
bool MainScene::rollCriticalSale(float& multiplier) const
{
    // No number is drawn unless the critical-sale skill runs.
    if (!critActive || anvil::random().randomInt(0, 1) != 1) return false;
    multiplier = multiplier * kCriticalFactor;
    return true;
}

void MainScene::fillFeverBar()
{
    // Also keeps a zero tapsPerFever out of the division below. With 50 taps per fever, each tap
    // adds 2 percent.
    if (tapProgressBar == nullptr || db->tapsPerFever <= 0) return;
    tapProgressBar->setPercent(tapProgressBar->getPercent() + 100.0f / static_cast<float>(db->tapsPerFever));
}

void MainScene::createDefaultBuyer()
{
    // The 3 must match the number of entries in kCustomerIcons.
    const int pick = anvil::random().rand() % 3;
    createBuyer(kCustomerIcons[pick], 1);
}

void MainScene::createMurrowFriend()
{
    const int pick = anvil::random().rand() % 2;
    // The 2 must match the number of entries in kFriendIcons.
    createBuyer(kFriendIcons[pick], 2);
}

// walkFactor sets both the drawing order and the animation, so friends, with 2, are drawn above
// ordinary buyers, with 1. If no buyer can be created, the sale still counts, because onTap
// collects the gold itself.
void MainScene::createBuyer(const std::string& icon, int walkFactor)
{
    Buyer* buyer = Buyer::create();
    if (buyer == nullptr) return;
    buyer->setIcon(getBuyerIcon(icon, currentCityId()));
    buyer->setLocalZOrder(walkFactor);
    if (mainBackground != nullptr) {
        mainBackground->addChild(buyer);
    } else {
        addChild(buyer);
    }
    buyer->runAnimation(static_cast<float>(walkFactor));
}

std::string MainScene::getBuyerIcon(const std::string& icon, int /*cityId*/) { return icon; }
