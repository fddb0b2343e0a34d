// The weapon skills by weapon: prices, effects and thresholds.
#include "game/economy/WeaponSkillTable.h"

#include <array>
#include <climits>

namespace {

using Type = ItemUpgradeSkill::EffectType;
// Holds the skills of twelve weapons in one flat array and hands out each weapon's slice of it. A
// lookup turns the weapon number into two neighbouring entries of a list of start positions and
// returns the rows between them as a view, without copying. The rows and the start positions must
// therefore change together: adding a skill to one weapon moves the start of each weapon after it.
// All of it is constant, so there is no state to set up.
constexpr Type kPrice = Type::PRICE_PERCENT;
constexpr Type kActive = Type::ACTIVE_SKILL;
// The lowest int, so a test for progress at or above it passes for every value, negative ones
// included.
constexpr int kAlways = INT_MIN;

/// "present when p > n" is a minimum progress of n + 1.
constexpr int above(int progress) { return progress + 1; }

// Rows of one weapon must stay adjacent and in skill order, because callers receive them as one
// run. The id restarts at 1 for each weapon, so it identifies a skill only together with its
// weapon. Most thresholds go through above(): above(25) is stored as 26, while Glove 3 stores a
// plain 50 and is reached at exactly 50. Costs are doubles because the largest, 1e22, does not fit
// a 64-bit integer.
constexpr std::array<WeaponSkillRow, 49> kSkills{{
    {1, "Glove 1", "glove", kPrice, 2000, 1e5, kAlways},
    {2, "Glove 2", "glove", kPrice, 2000, 1e7, above(25)},
    {3, "Glove 3", "glove", kPrice, 1000, 1e9, 50},
    {1, "Backpack 1", "backpack", kPrice, 1000, 1e6, kAlways},
    {2, "Backpack 2", "backpack", kPrice, 1000, 1e8, above(10)},
    {3, "Backpack 3", "backpack", kActive, 1, 1e9, above(20)},
    {4, "Backpack 4", "backpack", kPrice, 1000, 1e11, above(35)},
    {5, "Backpack 5", "backpack", kPrice, 500, 1e13, above(50)},
    {1, "Potion 1", "potion", kPrice, 1000, 1e7, kAlways},
    {2, "Potion 2", "potion", kPrice, 1500, 1e9, above(10)},
    {3, "Potion 3", "potion", kPrice, 1000, 1e11, above(20)},
    {4, "Potion 4", "potion", kPrice, 1000, 1e13, above(35)},
    {5, "Potion 5", "potion", kPrice, 500, 1e15, above(50)},
    {1, "Scroll 1", "scroll", kPrice, 1500, 1e8, kAlways},
    {2, "Scroll 2", "scroll", kActive, 2, 1e10, above(15)},
    {3, "Scroll 3", "scroll", kPrice, 2000, 1e12, above(30)},
    {4, "Scroll 4", "scroll", kPrice, 2000, 1e14, above(50)},
    {1, "Boot 1", "boot", kPrice, 2000, 1e9, kAlways},
    {2, "Boot 2", "boot", kPrice, 5000, 1e12, above(25)},
    {1, "Shield 1", "shield", kPrice, 1000, 1e10, kAlways},
    {2, "Shield 2", "shield", kPrice, 1500, 1e12, above(15)},
    {3, "Shield 3", "shield", kPrice, 1000, 1e14, above(30)},
    {4, "Shield 4", "shield", kPrice, 1000, 1e16, above(50)},
    {1, "Helmet 1", "helmet", kPrice, 1000, 1e11, kAlways},
    {2, "Helmet 2", "helmet", kPrice, 500, 1e13, above(10)},
    {3, "Helmet 3", "helmet", kPrice, 1000, 1e15, above(20)},
    {4, "Helmet 4", "helmet", kActive, 3, 1e17, above(35)},
    {5, "Helmet 5", "helmet", kPrice, 1000, 1e19, above(50)},
    {1, "Armor 1", "armor", kPrice, 1000, 1e12, kAlways},
    {2, "Armor 2", "armor", kPrice, 500, 1e14, above(10)},
    {3, "Armor 3", "armor", kPrice, 1000, 1e16, above(20)},
    {4, "Armor 4", "armor", kPrice, 500, 1e18, above(35)},
    {5, "Armor 5", "armor", kPrice, 1000, 1e20, above(50)},
    {1, "Sword 1", "sword", kPrice, 1000, 1e13, kAlways},
    {2, "Sword 2", "sword", kPrice, 1000, 1e15, above(10)},
    {3, "Sword 3", "sword", kActive, 4, 1e17, above(20)},
    {4, "Sword 4", "sword", kPrice, 1000, 1e19, above(35)},
    {5, "Sword 5", "sword", kPrice, 500, 1e21, above(50)},
    {1, "Bow 1", "bow", kPrice, 1000, 1e14, kAlways},
    {2, "Bow 2", "bow", kPrice, 1000, 1e16, above(15)},
    {3, "Bow 3", "bow", kPrice, 500, 1e18, above(30)},
    {4, "Bow 4", "bow", kPrice, 1000, 1e20, above(45)},
    {1, "Ring 1", "ring", kPrice, 2000, 1e15, kAlways},
    {2, "Ring 2", "ring", kActive, 5, 1e17, above(25)},
    {3, "Ring 3", "ring", kPrice, 4000, 1e20, above(50)},
    {1, "Book 1", "book", kPrice, 1000, 1e16, kAlways},
    {2, "Book 2", "book", kPrice, 1000, 1e18, above(15)},
    {3, "Book 3", "book", kPrice, 1000, 1e20, above(30)},
    {4, "Book 4", "book", kPrice, 500, 1e22, above(50)},
}};

/// Where each weapon's skills start in the table, weapon 1 first, with the end as a last entry.
constexpr std::array<std::size_t, 13> kWeaponStarts{0, 3, 8, 13, 17, 19, 23, 28, 33, 38, 42, 45, 49};

} // namespace

std::span<const WeaponSkillRow> weaponSkillsOf(int weapon)
{
    // The check has to come before the casts: weapon 0 would give -1, which becomes a huge index
    // once unsigned.
    if (weapon < 1 || weapon > 12) return {};
    const std::size_t begin = kWeaponStarts[static_cast<std::size_t>(weapon - 1)];
    // The end is the next weapon's start. Weapon 12 reads the last entry, 49, which is why the
    // list has thirteen entries for twelve weapons.
    const std::size_t end = kWeaponStarts[static_cast<std::size_t>(weapon)];
    // Weapon 4 begins at 13 and ends at 17, giving the four scroll rows. The view points into
    // static storage, so it stays valid for the whole run.
    return std::span<const WeaponSkillRow>(kSkills).subspan(begin, end - begin);
}
