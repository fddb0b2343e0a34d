// The fixed table of the 49 weapon skills and the progress each needs before it is offered.
#pragma once

#include <span>

#include "game/economy/ItemUpgradeSkill.h"

/// One skill of the table: offered once the weapon's progress reaches minProgress.
struct WeaponSkillRow {
    int id;
    const char* name;
    const char* icon;
    ItemUpgradeSkill::EffectType effectType;
    float effectValue;
    double cost;
    int minProgress;
};

/// The skills of weapon number 1 to 12 in skill order; empty for any other number.
[[nodiscard]] std::span<const WeaponSkillRow> weaponSkillsOf(int weapon);
