// The upgrade rules: payment, effects, per-level item values, the row update and the purchase preview.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/base/FaultPoint.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/ItemTable.h"
#include "game/economy/PurchaseRecord.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Carries a purchase through: it checks the coins, changes item and economy in memory, commits the
// payment together with a note of the item's new row, writes that row to the item table and then
// drops the note. Copies taken at the start put everything back if a write fails. The step that
// advances an item also serves previews, where a flag keeps the economy out of it. The per-level
// rules run on loading, buying and previewing alike, so they set values outright from level and
// progress instead of adding to them.
constexpr float kFriendDelayStart = 60.0f;
// This and the customer value below replace a delay that has dropped under zero. They do not act
// as a minimum for positive delays.
constexpr float kFriendDelayFloor = 26.5f;
constexpr float kCustomerDelayFloor = 0.5f;

constexpr std::size_t kDelayTextSlot = 55;
constexpr std::size_t kWeaponPriceTextSlot = 56;
constexpr std::size_t kCoinTextSlot = 57;

constexpr int kWeaponCount = 12;
// Indexed by weapon number minus one, like the costs below: weapon 5 has coin step 10 and base
// cost 10000. The two tables must stay in step.
constexpr float kCoinSteps[kWeaponCount] = {1, 2, 3, 5, 10, 20, 45, 100, 250, 500, 750, 1000};
constexpr double kBaseCosts[kWeaponCount] = {100,    500,    2000,    5000,    10000,   50000,
                                             200000, 500000, 1500000, 3500000, 8000000, 15000000};

/// Everything a purchase may change in an item record, to put it back when the purchase cannot be kept.
struct ItemRecord {
    // Copies the values, so it has to be built before the item changes. Skills are left out
    // because they are rebuilt only once the purchase is certain.
    explicit ItemRecord(const UpgradeItem& item)
        : desc(item.getDesc()), effectDesc(item.getEffectDesc()), confirmMessage(item.getConfirmMessage()),
          confirmTitle(item.getConfirmTitle()), succeedMessage(item.getSucceedMessage()),
          currentUpgradeCost(item.getCurrentUpgradeCost()), baseCost(item.baseCost),
          currentLevel(item.getCurrentLevel()), currentProgressLv(item.getCurrentProgressLv()),
          maxProgressLv(item.getMaxProgressLv()), effectValue(item.getEffectValue()),
          costPerLv(item.getCostPerLv()), coinStep(item.coinStep), maxed(item.isMaxed()),
          needConfirm(item.isNeedConfirm()), murrowFriendIcon(item.isMurrowFriendIcon())
    {
    }

    // A new item field that the upgrade rules change must be added to the copy and here, or a
    // purchase taken back would leave it altered.
    void restore(UpgradeItem& item) const
    {
        item.setDesc(desc);
        item.setEffectDesc(effectDesc);
        item.setConfirmMessage(confirmMessage);
        item.setConfirmTitle(confirmTitle);
        item.setSucceedMessage(succeedMessage);
        item.setCurrentUpgradeCost(currentUpgradeCost);
        item.baseCost = baseCost;
        item.setCurrentLevel(currentLevel);
        item.setCurrentProgressLv(currentProgressLv);
        item.setMaxProgressLv(maxProgressLv);
        item.setEffectValue(effectValue);
        item.setCostPerLv(costPerLv);
        item.coinStep = coinStep;
        item.setMaxed(maxed);
        item.setNeedConfirm(needConfirm);
        item.setMurrowFriendIcon(murrowFriendIcon);
    }

    std::string desc;
    std::string effectDesc;
    std::string confirmMessage;
    std::string confirmTitle;
    std::string succeedMessage;
    double currentUpgradeCost;
    double baseCost;
    int currentLevel;
    int currentProgressLv;
    int maxProgressLv;
    float effectValue;
    float costPerLv;
    float coinStep;
    bool maxed;
    bool needConfirm;
    bool murrowFriendIcon;
};

/// The economy's figures that a purchase may change.
struct EconomyFigures {
    // The lifetime coins and the diamonds are absent because a purchase of this kind does not
    // change them.
    explicit EconomyFigures(const UpgradeDatabase& db)
        : currentGold(db.currentGold), zibbetPrice(db.zibbetPrice), customerDelay(db.customerDelay),
          murrowFriendDelay(db.murrowFriendDelay), tapMultiplier(db.tapMultiplier)
    {
    }

    void restore(UpgradeDatabase& db) const
    {
        db.currentGold = currentGold;
        db.zibbetPrice = zibbetPrice;
        db.customerDelay = customerDelay;
        db.murrowFriendDelay = murrowFriendDelay;
        db.tapMultiplier = tapMultiplier;
    }

    double currentGold;
    int zibbetPrice;
    float customerDelay;
    float murrowFriendDelay;
    float tapMultiplier;
};

bool isDragonMeat(const UpgradeItem* item)
{
    // This forge entry has no weapon number, so the effect and the weapon values are skipped for
    // it.
    return item->getMenuIndex() == UpgradeItem::kForgeMenu && item->getShortItemId() == 0;
}

/// Twice (or four times) the whole part of a weapon's increment.
float multipliedIncrement(float value, int times)
{
    // Multiplied in 64 bits, so a large increment cannot overflow. An increment of 45 becomes 90
    // at progress 10, 180 at 25 and 720 at 40, the same 2, 4 and 16 times that the price rebuild
    // uses.
    return static_cast<float>(static_cast<std::int64_t>(saturating::toInt(value)) * times);
}

/// The Skull's multiplier before and after its next purchase, such as "1->1.1".
std::string skullEffectText(int progress, int level)
{
    const double levelBase = level == 2 ? 10.0 : level == 3 ? 20.0 : 0.0;
    // At level 2 and progress 5 this is 0.4 + 10 + 2 = 12.4, shown after the 12.3 that holds now.
    const double after = (progress - 1) * 0.1 + levelBase + level;
    return Util::formatNumber(static_cast<float>(after - 0.1)) + "->" + Util::formatNumber(static_cast<float>(after));
}

/// Moves a finished level on, or maxes the item at its last level.
void completeLevel(UpgradeItem* item)
{
    // The limit itself still belongs to the level: with limit 11 the item moves on at progress 12.
    if (item->getCurrentProgressLv() <= item->getMaxProgressLv()) return;
    if (item->getCurrentLevel() < item->getMaxLevel()) {
        item->setCurrentLevel(item->getCurrentLevel() + 1);
        // Back to 1, which the per-level rules take as the entry into a level, where new costs,
        // limits and messages are set.
        item->setCurrentProgressLv(1);
    } else {
        // Progress stays above the limit here, and that is how the load recognises a maxed item.
        item->setMaxed(true);
        item->hideEffectDesc();
    }
}

} // namespace

bool UpgradeDatabase::upgradeItem(UpgradeItem* item, const std::function<void()>& notEnough)
{
    // Coins equal to the cost are enough. The callback may be empty, and nothing has been changed
    // yet when it runs.
    if (item->getCurrentUpgradeCost() > currentGold) {
        if (notEnough) notEnough();
        return false;
    }
    // Both copies must be taken before the payment, the first change.
    const ItemRecord itemBefore(*item);
    const EconomyFigures economyBefore(*this);

    // Paid before the item advances, because advancing replaces the cost with that of the next
    // purchase.
    currentGold -= item->getCurrentUpgradeCost();
    doUpgradeItem(item, false);
    // Has to follow the upgrade, which credits the old increment and names the raised one in the
    // description. With an increment of 5, reaching progress 10 adds 5 coins to the price, shows
    // 10 and then stores 10 for the next purchase.
    if (item->getMenuIndex() == UpgradeItem::kForgeMenu && item->getItemId() > 2) {
        const int progress = item->getCurrentProgressLv();
        if (progress == 10 || progress == 25) item->setEffectValue(multipliedIncrement(item->getEffectValue(), 2));
        else if (progress == 40) item->setEffectValue(multipliedIncrement(item->getEffectValue(), 4));
    }

    // A purchase that cannot be kept in both files is taken back whole, so the save and the file agree.
    const auto takeBack = [&] {
        // Restoring memory is not enough: the new figures may already be set in the save, so
        // saveToLocal writes the old ones over them. The result is false so that the caller can
        // return it directly.
        itemBefore.restore(*item);
        economyBefore.restore(*this);
        item->updateUI();
        saveToLocal();
        return false;
    };
    // Built after the increment was raised, so that the row holds the item's final values. Without
    // a row nothing has been set in the save yet.
    const std::optional<ItemRowUpdate> row = ItemRowUpdate::of(*item, CurrentCity->id);
    if (!row) return takeBack();

    // The payment and the row reach the save in one commit; from then on a restart finishes the row.
    saveToLocal();
    if (!purchase::commitWithPendingRow(*row)) {
        // The note must go as well; a later commit would otherwise carry it along, and the next
        // start would finish a purchase whose payment was undone.
        anvil::store().remove(purchase::kPendingRowKey);
        return takeBack();
    }
    anvil::faultPoint("purchase-paid");
    if (!writeItemRow(*row)) {
        // Here the payment is already stored. The note is removed and the old figures are set
        // before the commit below, so both changes reach the save together.
        anvil::store().remove(purchase::kPendingRowKey);
        takeBack();
        anvil::store().commit();
        return false;
    }
    anvil::faultPoint("purchase-row-written");
    // Dropped only after the row is written. In the reverse order, a stop in between would leave
    // the coins paid and the item unchanged.
    purchase::clearPendingRow();
    // The new progress may have reached another skill. This waits until nothing can be taken back,
    // as the item's copy holds no skills.
    updateItemSkills(item);
    item->updateUI();
    return true;
}

bool UpgradeDatabase::writeItemRow(const ItemRowUpdate& row)
{
    // Purchases go to the table the lists were read from, so a return to this area in the same run
    // finds them.
    if (memoryItems_ != nullptr) return memoryItems_->writeRow(row);
    ItemTable file;
    // Names the same file as loadItems. A failed open and a failed write both give false, and the
    // purchase is then taken back.
    return file.open(anvil::files().getWritablePath() + "gamedata.db3") && file.writeRow(row);
}

void UpgradeDatabase::doUpgradeItem(UpgradeItem* item, bool simulate)
{
    // The cost grows from the one just paid: 1000 with growth 1.5 becomes 1500. The per-level
    // rules below may replace the result.
    item->setCurrentUpgradeCost(item->getCurrentUpgradeCost() * static_cast<double>(item->getCostPerLv()));
    item->setCurrentProgressLv(item->getCurrentProgressLv() + 1);
    // Must run before the item values are updated, since those already describe the next purchase.
    // When Grass enters level 2, this purchase takes its old amount, and only then is 0.6 set for
    // the following one.
    if (!simulate) applyEffect(item);
    updateItemInfo(item, simulate);
}

void UpgradeDatabase::applyEffect(const UpgradeItem* item)
{
    if (isDragonMeat(item)) return;
    const float value = item->getEffectValue();
    switch (item->getEffectType()) {
    case UpgradeItem::EffectType::WEAPON_PRICE:
        // Added in 64 bits and then brought back to the int range, so a price near the limit stops
        // there and does not wrap.
        zibbetPrice = saturating::toInt(static_cast<std::int64_t>(zibbetPrice) + saturating::toInt(value));
        break;
    case UpgradeItem::EffectType::CUSTOMER_DELAY:
        customerDelay = customerDelay - value;
        // A delay of exactly zero passes; below zero it jumps to 0.5.
        if (customerDelay < 0.0f) customerDelay = kCustomerDelayFloor;
        break;
    case UpgradeItem::EffectType::TAP_MULTIPLIER:
        tapMultiplier = tapMultiplier + value;
        // A multiplier of 33.5 raised by 1.1 gives 34, not 34.6.
        if (tapMultiplier > kMaxTapMultiplier) tapMultiplier = kMaxTapMultiplier;
        break;
    case UpgradeItem::EffectType::MURROW_FRIEND_DELAY:
        // The first friend purchase turns "no friend" into a real delay: with an effect of 0.1, -1
        // becomes 60 and then 59.9.
        if (murrowFriendDelay == -1.0f) murrowFriendDelay = kFriendDelayStart;
        murrowFriendDelay = murrowFriendDelay - value;
        if (murrowFriendDelay < 0.0f) murrowFriendDelay = kFriendDelayFloor;
        break;
    default: break;
    }
}

void UpgradeDatabase::updateItemInfo(UpgradeItem* item, bool simulate)
{
    // The flag matters to weapons alone. Shop items and the fixed first forge entry have no
    // per-level values and pass through unchanged.
    switch (item->getMenuIndex()) {
    case UpgradeItem::kCaveMenu: updateCaveItemInfo(item); break;
    case UpgradeItem::kForgeMenu:
        if (!isDragonMeat(item)) updateForgeItemInfo(item, simulate);
        break;
    case UpgradeItem::kSummonMenu: updateSummonItemInfo(item); break;
    default: break;
    }
}

void UpgradeDatabase::setConfirm(UpgradeItem* item, std::size_t messageSlot) const
{
    item->setNeedConfirm(true);
    // The texts lie in threes: slot 95 is the message, 96 the title and 97 the success text, so
    // the next group starts at 98.
    item->setConfirmMessage(text(messageSlot));
    item->setConfirmTitle(text(messageSlot + 1));
    item->setSucceedMessage(text(messageSlot + 2));
}

void UpgradeDatabase::setDelayText(UpgradeItem* item, const char* amount) const
{
    item->setDesc(text(kDelayTextSlot) + amount);
}

void UpgradeDatabase::updateCaveItemInfo(UpgradeItem* item)
{
    // Comes first because the branches below choose by the new level and progress. Level and
    // progress are therefore read after it.
    completeLevel(item);
    const int level = item->getCurrentLevel();
    const int p = item->getCurrentProgressLv();
    // A cost set through this replaces the grown cost from doUpgradeItem. Where a branch sets no
    // cost, limit or growth, the item keeps the one it has.
    const auto cost = [item](double value) { item->setCurrentUpgradeCost(value); };
    const auto value = [item](float amount) { item->setEffectValue(amount); };
    const auto limit = [item](int progress) { item->setMaxProgressLv(progress); };
    const auto factor = [item](float growth) { item->setCostPerLv(growth); };
    const auto confirm = [this, item](std::size_t slot) { setConfirm(item, slot); };
    const auto noConfirm = [item] { item->setNeedConfirm(false); };
    const auto delayText = [this, item](const char* amount) { setDelayText(item, amount); };
    const auto effectText = [item](const std::string& text) { item->setEffectDesc(text); };

    // Progress 1 marks the entry into a level. Amounts and texts set for a progress describe the
    // purchase made from there, not the one that led to it.
    switch (item->getItemId()) {
    case 1: // Skull: the tap multiplier
        if (level == 1) {
            effectText(skullEffectText(p, level));
            if (p == 3) cost(110);
        } else if (level == 2) {
            if (p == 1) {
                cost(5000000);
                // The first purchase of level 2 adds 1.1, from 10.9 to 12. From progress 2 on each
                // adds 0.1.
                value(1.1f);
                effectText("10.9->12");
                confirm(95);
            } else {
                noConfirm();
                value(0.1f);
                effectText(skullEffectText(p, level));
            }
        } else if (level == 3) {
            if (p == 1) {
                cost(200000000000.0);
                value(1.1f);
                effectText("21.9->23");
                confirm(98);
            } else {
                noConfirm();
                value(0.1f);
                effectText(skullEffectText(p, level));
            }
        } else if (level == 4 && p == 1) {
            // One purchase is left: it raises progress to 2, past the limit, and maxes the item at
            // 32.9 + 1.1 = 34.
            limit(1);
            value(1.1f);
            cost(8000000000000000.0);
            effectText("32.9->34");
            confirm(101);
        }
        break;
    case 2: // Grass: the customer delay
        if (level == 2) {
            if (p == 1) {
                cost(1000);
                // Matches the rebuild, where Grass goes from 0.9 to 1.5 seconds on this step. The
                // two must be changed together, or the delay would shift at the next load.
                value(0.6f);
                factor(1.5f);
                limit(11);
                delayText("0.60s");
                confirm(89);
            } else {
                noConfirm();
                value(0.1f);
                delayText("0.10s");
            }
        } else if (level == 3 && p == 1) {
            confirm(92);
            cost(100000);
            value(0.4f);
            delayText("0.40s");
            // A limit of 1 makes this the last purchase, since progress 2 completes the final
            // level.
            limit(1);
        }
        break;
    case 3: // Dino Egg: the customer delay
        if (level == 2) {
            if (p == 1) {
                cost(2500);
                // Takes the Dino Egg's share from 1.0 to 2.6 seconds, as in the rebuild.
                value(1.6f);
                limit(11);
                factor(1.5f);
                delayText("1.60s");
                confirm(104);
            } else {
                noConfirm();
                value(0.1f);
                delayText("0.10s");
            }
        } else if (level == 3) {
            if (p == 1) {
                cost(250000);
                value(0.5f);
                delayText("0.50s");
                // Six purchases at this level: the first takes 0.5, the next four 0.1 each, and
                // the sixth opens level 4 with another 0.1.
                limit(6);
                factor(2.0f);
                confirm(107);
            } else {
                noConfirm();
                value(0.1f);
                delayText("0.10s");
            }
        } else if (level == 4 && p == 1) {
            confirm(110);
            cost(16000000);
            value(0.4f);
            delayText("0.40s");
            limit(1);
        }
        break;
    case 4: // Cave: the customer delay
        if (level == 2) {
            if (p == 1) {
                // No amount is set on this entry, so the first purchase of level 2 uses the one
                // the item already has.
                cost(450000);
                limit(11);
                factor(1.5f);
                confirm(113);
            } else {
                noConfirm();
                value(0.1f);
            }
        } else if (level == 3) {
            if (p == 1) {
                cost(100000000);
                // Takes the Cave's share from 2.1 to 3.1 seconds; the remaining purchases of the
                // level take 0.1 each.
                value(1.0f);
                limit(10);
                factor(1.8f);
                delayText("1.0s");
                confirm(116);
            } else {
                noConfirm();
                delayText("0.10s");
                value(0.1f);
            }
        } else if (level == 4) {
            // Set at each progress of level 4, not just on entry. The ninth purchase brings
            // progress to 10 and maxes the item, the same 10 at which the rebuild caps it.
            limit(9);
            if (p == 1) {
                cost(35000000000.0);
                confirm(119);
            } else if (p == 2) {
                noConfirm();
                // The costly step of this level comes at progress 2, not on entry; from progress 3
                // the cost grows from here by the level's factor.
                cost(800000000000.0);
                delayText("1.0s");
                value(1.0f);
            } else {
                delayText("0.10s");
                value(0.1f);
            }
        }
        break;
    case 5: // Signpost: the friends
        if (level == 1) {
            if (p == 1) {
                confirm(131);
                // Shown only while nothing has been bought, when the next purchase brings the
                // first visit of this friend; the first purchase turns it off.
                item->setMurrowFriendIcon(true);
            } else {
                noConfirm();
                item->setMurrowFriendIcon(false);
            }
            // The last purchase of level 1 costs more and takes a full second, from 1.0 to 2.0 in
            // the rebuild, where level 2 starts.
            if (p == 11) {
                cost(80000000);
                value(1.0f);
                delayText("1.0s");
            }
        } else if (level == 2) {
            if (p == 1) {
                confirm(134);
                cost(120000000);
            } else {
                noConfirm();
            }
            limit(10);
            if (p == 10) {
                // Progress 10 is the last of level 2. The step leads from 2.9 to the 5.0 seconds
                // with which level 3 begins.
                value(2.1f);
                cost(6000000000.0);
                delayText("2.10s");
            } else {
                value(0.1f);
                delayText("0.10s");
            }
        } else if (level == 3) {
            if (p == 1) {
                cost(9000000000.0);
                confirm(137);
            } else {
                noConfirm();
            }
            // The last purchase of level 3 takes 1.1, from 5.9 to the 7.0 seconds that the rebuild
            // gives above progress 10.
            if (p == 10) {
                value(1.1f);
                cost(500000000000.0);
                delayText("1.10s");
            } else {
                value(0.1f);
                delayText("0.10s");
            }
        }
        break;
    case 6: // Tree: the friends
        if (level == 1) {
            if (p == 1) {
                confirm(140);
                item->setMurrowFriendIcon(true);
            } else {
                noConfirm();
                item->setMurrowFriendIcon(false);
            }
            if (p == 11) {
                cost(800000000);
                // Leads from 2.0 seconds at progress 11 to the 5.0 of level 2.
                value(3.0f);
                delayText("3.0s");
            }
        } else if (level == 2) {
            if (p == 1) {
                cost(1200000000);
                // Puts the amount back to 0.2 after the single step of 3.0; without this each
                // purchase of level 2 would take 3 seconds.
                value(0.2f);
                delayText("0.20s");
                limit(10);
                confirm(143);
            } else {
                noConfirm();
            }
        } else if (level == 3) {
            if (p == 1) {
                cost(90000000000.0);
                delayText("3.20s");
                // Level 3 opens with one large step, from 7.0 to 10.2 seconds, and returns to 0.2
                // from progress 2.
                value(3.2f);
                confirm(146);
            } else {
                noConfirm();
                value(0.2f);
                delayText("0.20s");
            }
        }
        break;
    case 7: // Meat Fire: the friends
        if (level == 1) {
            if (p == 1) {
                confirm(149);
                item->setMurrowFriendIcon(true);
            } else {
                noConfirm();
                item->setMurrowFriendIcon(false);
            }
            if (p == 11) {
                cost(8000000000.0);
                value(3.0f);
                delayText("3.0s");
            }
        } else if (level == 2) {
            if (p == 1) {
                // No cost is set here, so it stays at the 8 billion of the step before, times the
                // item's cost growth.
                value(0.3f);
                delayText("0.30s");
                limit(10);
                confirm(152);
            } else {
                noConfirm();
            }
        } else if (level == 3) {
            if (p == 1) {
                limit(10);
                cost(900000000000.0);
                // Takes the share from 9.0 to 13.3 seconds, the level-three base in the rebuild.
                value(4.3f);
                delayText("4.3s");
                confirm(155);
            } else {
                noConfirm();
                value(0.3f);
                delayText("0.30s");
            }
        }
        break;
    default: break;
    }
}

void UpgradeDatabase::updateForgeItemInfo(UpgradeItem* item, bool simulate)
{
    const int number = item->getShortItemId();
    if (number >= 1 && number <= kWeaponCount) {
        const auto index = static_cast<std::size_t>(number - 1);
        // The price rebuild reads this step, so it is filled on loading too and not just after a
        // purchase.
        item->coinStep = kCoinSteps[index];
        item->baseCost = kBaseCosts[index];
        // Worked out from the base and not from the running cost, so rounding does not build up
        // and any stored cost is replaced. With base 2000 and growth 1.1, progress 3 costs 2000 x
        // 1.1 x 1.1 = 2420.
        item->setCurrentUpgradeCost(item->baseCost * std::pow(static_cast<double>(item->getCostPerLv()),
                                                              item->getCurrentProgressLv() - 1));
    }
    // The raised increment is named when a purchase reaches the step; a load finds the text in the row.
    if (!simulate && item->getItemId() > 2) {
        const int progress = item->getCurrentProgressLv();
        // The stored increment is still the old one here, because upgradeItem raises it later. The
        // text therefore multiplies it itself: 45 is shown as 90 at progress 10.
        const int times = (progress == 10 || progress == 25) ? 2 : progress == 40 ? 4 : 0;
        if (times != 0) {
            const auto increment = static_cast<std::int64_t>(saturating::toInt(item->getEffectValue())) * times;
            item->setDesc(text(kWeaponPriceTextSlot) + to_string(increment) + " " + text(kCoinTextSlot));
        }
    }
    completeLevel(item);
}

void UpgradeDatabase::updateSummonItemInfo(UpgradeItem* item)
{
    const int number = item->getShortItemId();
    // Differs from completeLevel in that only number 1 moves through levels; other buyers are
    // maxed as soon as they pass their first limit.
    if (item->getCurrentProgressLv() > item->getMaxProgressLv()) {
        if (number == 1 && item->getCurrentLevel() < item->getMaxLevel()) {
            item->setCurrentLevel(item->getCurrentLevel() + 1);
            item->setCurrentProgressLv(1);
        } else {
            item->setMaxed(true);
            item->hideEffectDesc();
        }
    }
    if (number != 1) return;
    // Read after the possible level change above, so that a new level gets its own values at once.
    const int level = item->getCurrentLevel();
    const bool firstOfLevel = item->getCurrentProgressLv() == 1;
    if (level == 1) {
        item->setEffectValue(5.0f);
    } else if (level == 2) {
        item->setEffectValue(10.0f);
        // Set only on entry into the level. At progress 2 the cost is 5 billion times the item's
        // growth, and setting it again would undo that.
        if (firstOfLevel) item->setCurrentUpgradeCost(5000000000.0);
    } else if (level == 3) {
        item->setEffectValue(20.0f);
        if (firstOfLevel) item->setCurrentUpgradeCost(600000000000.0);
    }
}

UpgradeItem* UpgradeDatabase::cloneItem(const UpgradeItem* item)
{
    UpgradeItem* clone = UpgradeItem::create();
    if (clone == nullptr) return nullptr;
    clone->setItemid(item->getItemId());
    clone->setCurrentLevel(item->getCurrentLevel());
    clone->setMaxLevel(item->getMaxLevel());
    clone->setCurrentProgressLv(item->getCurrentProgressLv());
    clone->setMaxProgressLv(item->getMaxProgressLv());
    clone->setCurrentUpgradeCost(item->getCurrentUpgradeCost());
    clone->setMaxed(item->isMaxed());
    clone->setEffectType(item->getEffectType());
    clone->setMenuIndex(item->getMenuIndex());
    clone->setEffectValue(item->getEffectValue());
    clone->setCostPerLv(item->getCostPerLv());
    // Brought into the int range because the setter takes a whole number. Base cost and coin step
    // are not copied; the weapon rules fill them in when the clone is advanced.
    clone->setInitialUpgradeCost(saturating::toInt(item->getInitialUpgradeCost()));
    clone->setBuyNumber(item->getBuyNumber());
    return clone;
}

UpgradeItem* UpgradeDatabase::simulateItemUpgrade(const UpgradeItem* item)
{
    UpgradeItem* clone = cloneItem(item);
    // The flag keeps coins, price and delays untouched, and a weapon's clone gets no new
    // description. A failed clone is passed on as null, so callers must check for it.
    if (clone != nullptr) doUpgradeItem(clone, true);
    return clone;
}
