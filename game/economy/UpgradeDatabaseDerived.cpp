// The figures rebuilt from the item lists, and the weapons' skill lists.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/WeaponSkillTable.h"
#include "game/text/Util.h"

namespace {

// Rebuilds the weapon price, both delays and the tap multiplier from the levels and progress of
// the items, so that the figures follow the items and not an older save. Cave entries are found by
// the positions named here, weapons by positions 1 to 12 behind the fixed first forge entry. The
// four rebuilds read separate items and may run in any order, but each weapon needs its skill list
// first, as the price counts unlocked skills. The cave rebuilds also lower an item's level or
// progress that lies beyond its last step.
enum CaveEntry : std::size_t { kSkull = 0, kGrass, kDinoEgg, kCave, kSignpost, kTree, kMeatFire };
constexpr std::size_t kFirstWeapon = 1;
constexpr std::size_t kLastWeapon = 12;

void capLevel(UpgradeItem* item, int highest)
{
    // Changes the item itself, not just the value used in the sum, and does not raise a lower
    // level.
    if (item->getCurrentLevel() > highest) item->setCurrentLevel(highest);
}

/// The weapon's price factor from its bought price skills: each multiplies by value / 100.
std::int64_t skillFactor(const UpgradeItem* weapon)
{
    // Starts at 1, so a weapon without such skills keeps its plain share. Values 200 and 400 give
    // 2 x 4 = 8; the whole-number division makes 150 count as 1.
    std::int64_t factor = 1;
    for (const ItemUpgradeSkill* skill : weapon->skills) {
        if (skill->unlocked && skill->effectType == ItemUpgradeSkill::EffectType::PRICE_PERCENT)
            factor = saturating::multiply(factor, saturating::toInt(skill->effectValue) / 100);
    }
    return factor;
}

/// A weapon's share of the price: u per purchase up to progress 10, 2u to 25, 4u to 40, 16u beyond.
std::int64_t weaponShare(const UpgradeItem* weapon)
{
    using saturating::add;
    using saturating::multiply;
    const std::int64_t p = weapon->getCurrentProgressLv();
    // Progress starts at 1, so progress 1 means nothing bought yet and no share.
    if (p < 2) return 0;
    const std::int64_t u = multiply(skillFactor(weapon), saturating::toInt(weapon->coinStep));
    if (p <= 9) return multiply(u, p - 1);
    // The 9u are the nine purchases up to progress 10. With u = 5, progress 12 gives 45 + 2 x 10 =
    // 65.
    if (p <= 24) return add(multiply(9, u), multiply(multiply(2, u), p - 10));
    // 39u is 9u plus fifteen steps of 2u. With u = 5, progress 30 gives 195 + 5 x 20 = 295.
    if (p <= 40) return add(multiply(39, u), multiply(multiply(4, u), p - 25));
    // 99u is 39u plus fifteen steps of 4u. With u = 5, progress 42 gives 495 + 2 x 80 = 655. The
    // bases must change with the step sizes, or the price would jump at a boundary.
    return add(multiply(99, u), multiply(multiply(16, u), p - 40));
}

} // namespace

// Each rebuild needs every list entry it reads; a list cut short (an item file that lost rows) leaves
// the figure as it was loaded.

void UpgradeDatabase::recalculateWeaponPrice()
{
    // Needs 13 entries, the fixed first one and twelve weapons.
    if (forgeItems.size() <= kLastWeapon) return;
    std::int64_t sum = 0;
    for (std::size_t position = kFirstWeapon; position <= kLastWeapon; ++position)
        sum = saturating::add(sum, weaponShare(forgeItems[position]));
    zibbetPrice = saturating::toInt(sum);
}

void UpgradeDatabase::recalculateCustomerDelay()
{
    if (caveItems.size() <= kCave) return;
    // Each of the three items takes its share from the same 14 seconds. The amounts are totals for
    // the level and progress reached, not single steps.
    float d = 14.0f;
    {
        UpgradeItem* grass = caveItems[kGrass];
        capLevel(grass, 3);
        const int p = grass->getCurrentProgressLv();
        switch (grass->getCurrentLevel()) {
        // Grass counts its progress itself and the other two count progress minus one, so at
        // progress 1 Grass alone has already taken 0.1.
        case 1: d -= p * 0.1f; break;
        case 2:
            if (p == 1) {
                d -= 0.9f;
            } else {
                // The second step of level 2 is worth 0.6, from 0.9 to 1.5, and later ones 0.1:
                // progress 5 takes 1.5 + 0.3 = 1.8.
                d -= 1.5f;
                d -= (p - 2) * 0.1f;
            }
            break;
        case 3:
            if (p == 1) {
                d -= 1.5f;
                d -= 1.0f;
            } else {
                // Level 3 has two states; any progress other than 1 is set to 2 and takes 2.9 in
                // total.
                grass->setCurrentProgressLv(2);
                d -= 1.5f;
                d -= 1.4f;
            }
            break;
        default: break;
        }
    }
    {
        UpgradeItem* dinoEgg = caveItems[kDinoEgg];
        capLevel(dinoEgg, 4);
        const int p = dinoEgg->getCurrentProgressLv();
        switch (dinoEgg->getCurrentLevel()) {
        case 1: d -= (p - 1) * 0.1f; break;
        case 2:
            if (p == 1) {
                d -= 1.0f;
            } else {
                // Entering level 2 takes 1.0 in total and its first purchase 1.6 more; progress 4
                // takes 2.6 + 0.2 = 2.8.
                d -= 2.6f;
                d -= (p - 2) * 0.1f;
            }
            break;
        case 3:
            if (p == 1) {
                d -= 2.6f;
                d -= 1.0f;
            } else {
                d -= 4.1f;
                d -= (p - 2) * 0.1f;
            }
            break;
        case 4:
            if (p == 1) {
                d -= 4.1f;
                d -= 0.5f;
            } else {
                dinoEgg->setCurrentProgressLv(2);
                d -= 5.0f;
            }
            break;
        default: break;
        }
    }
    {
        UpgradeItem* cave = caveItems[kCave];
        capLevel(cave, 4);
        // Progress 10 is the last step of level 4, where the Cave takes 5.1 + 0.7 = 5.8.
        if (cave->getCurrentLevel() == 4 && cave->getCurrentProgressLv() > 10) cave->setCurrentProgressLv(10);
        const int p = cave->getCurrentProgressLv();
        switch (cave->getCurrentLevel()) {
        case 1: d -= (p - 1) * 0.1f; break;
        case 2:
            if (p == 1) {
                d -= 1.0f;
            } else {
                d -= 1.1f;
                d -= (p - 2) * 0.1f;
            }
            break;
        case 3:
            if (p == 1) {
                d -= 1.1f;
                d -= 1.0f;
            } else {
                d -= 3.1f;
                d -= (p - 2) * 0.1f;
            }
            break;
        case 4:
            if (p == 1) {
                d -= 3.1f;
                d -= 0.90000004f;
            } else {
                d -= 4.1f;
                d -= 1.0f;
                d -= (p - 3) * 0.1f;
            }
            break;
        default: break;
        }
    }
    // With all three items at their last step the result is 14 - 2.9 - 5.0 - 5.8, about 0.3
    // seconds.
    customerDelay = d;
}

void UpgradeDatabase::recalculateMurrowFriendDelay()
{
    struct FriendSteps {
        std::size_t position;
        float perPurchase;     // taken per purchase at levels 1 and 2
        float levelTwoEntry;   // taken on reaching level 2
        float levelThreeEntry; // taken, after the level-two entry, on reaching level 3
        float levelThreeBase;  // taken at level 3 from progress 2 on
    };
    // Signpost's zeros are not used: its level 3 has a branch of its own, because its last step is
    // larger than the others.
    static constexpr FriendSteps kFriends[] = {
        {kSignpost, 0.1f, 2.0f, 0.0f, 0.0f},
        {kTree, 0.2f, 5.0f, 2.0f, 10.2f},
        {kMeatFire, 0.3f, 6.0f, 3.0f, 13.3f},
    };

    if (caveItems.size() <= kMeatFire) return;
    float f = -1.0f;
    for (const FriendSteps& steps : kFriends) {
        UpgradeItem* item = caveItems[steps.position];
        capLevel(item, 3);
        if (item->getCurrentLevel() == 3 && item->getCurrentProgressLv() > 11) item->setCurrentProgressLv(11);
        const int level = item->getCurrentLevel();
        const int p = item->getCurrentProgressLv();
        // The first friend with a purchase starts the delay at 60, and later ones subtract from
        // what is left. Signpost at level 1, progress 3 takes 0.2 and Tree at level 2, progress 2
        // takes 5.2, leaving 54.6.
        if ((level > 1 || p > 1) && f == -1.0f) f = 60.0f;

        if (level == 1) {
            if (p > 1) f -= (p - 1) * steps.perPurchase;
        } else if (level == 2) {
            f -= steps.levelTwoEntry;
            f -= (p - 1) * steps.perPurchase;
        } else if (level == 3 && steps.position == kSignpost) {
            if (p == 1) {
                f -= 5.0f;
            } else if (p >= 2 && p <= 10) {
                // Progress 10 takes 5.9 in total, and the next purchase jumps to 7.0.
                f -= 5.0f;
                f -= (p - 1) * 0.1f;
            } else if (p > 10) {
                f -= 7.0f;
            }
        } else if (level == 3) {
            if (p == 1) {
                f -= steps.levelTwoEntry;
                f -= steps.levelThreeEntry;
            } else {
                // The base holds both entries and the large first step. Tree goes from 7.0 at
                // progress 1 to 10.2 at progress 2, then 0.2 per purchase.
                f -= steps.levelThreeBase;
                f -= (p - 2) * steps.perPurchase;
            }
        }
    }
    // Still -1 when no friend has been bought, which the getter passes on unchanged.
    murrowFriendDelay = f;
}

void UpgradeDatabase::recalculateTapMultiplier()
{
    if (caveItems.size() <= kSkull) return;
    UpgradeItem* skull = caveItems[kSkull];
    capLevel(skull, 4);
    // Progress 101 is the last step before a new level: level 1 reaches 1 + 99 x 0.1 = 10.9 there.
    if (skull->getCurrentProgressLv() > 101) skull->setCurrentProgressLv(101);
    const int level = skull->getCurrentLevel();
    const int p = skull->getCurrentProgressLv();

    float t = 1.0f;
    if (level == 1 && p >= 2) {
        t = 1.0f + (p - 2) * 0.1f;
    } else if (level == 2 && p >= 1) {
        // Level 2 starts where level 1 ends, at 10.9, jumps to 12 with its first purchase and then
        // grows by 0.1, so progress 5 gives 12.3. Level 3 follows the same pattern from 21.9.
        t = p == 1 ? 10.900001f : p == 2 ? 12.000001f : 12.000001f + (p - 2) * 0.1f;
    } else if (level == 3 && p >= 1) {
        t = p == 1 ? 21.900002f : p == 2 ? 23.000002f : 23.000002f + (p - 2) * 0.1f;
    } else if (level == 4 && p == 1) {
        t = 32.9f;
    } else if (level == 4 && p == 2) {
        t = 34.0f;
    }
    tapMultiplier = t;
}

void UpgradeDatabase::updateItemSkills(UpgradeItem* item)
{
    // Leaves other lists and the fixed first forge entry alone, including any skills they hold.
    if (item->getMenuIndex() != UpgradeItem::kForgeMenu || item->getShortItemId() == 0) return;
    // The list is built anew after each kept purchase; without clearing, the skills would pile up.
    item->skills.clear();
    const int weapon = item->getShortItemId();
    const int progress = item->getCurrentProgressLv();
    for (const WeaponSkillRow& row : weaponSkillsOf(weapon)) {
        // A skill joins the list once the weapon's progress reaches its minimum; being listed does
        // not yet mean that it is unlocked.
        if (progress < row.minProgress) continue;
        if (ItemUpgradeSkill* skill =
                ItemUpgradeSkill::create(row.id, row.name, row.icon, row.effectType, row.effectValue, row.cost))
            item->skills.pushBack(skill);
    }
    const std::string prefix = "unlock_item_skill_" + to_string(CurrentCity->id) + "_" + to_string(weapon) + "_";
    // The skill objects are new, so their unlocks have to be read again. Area 2, weapon 3, skill 7
    // uses the key "unlock_item_skill_2_3_7".
    for (ItemUpgradeSkill* skill : item->skills) skill->unlocked = anvil::store().getBool(prefix + to_string(skill->id));
}
