// Weapon skill records.
#include "game/economy/ItemUpgradeSkill.h"

// Fills a weapon skill's record: create passes its arguments on in the order init takes them, and
// init copies them into the public fields without checks, leaving greyed and unlocked alone.
ItemUpgradeSkill* ItemUpgradeSkill::create(int id, const std::string& name, const std::string& icon,
                                           EffectType effectType, float effectValue, double cost)
{
    return anvil::create<ItemUpgradeSkill>(id, name, icon, effectType, effectValue, cost);
}

bool ItemUpgradeSkill::init(int skillId, const std::string& skillName, const std::string& skillIcon, EffectType type,
                            float value, double price)
{
    id = skillId;
    name = skillName;
    icon = skillIcon;
    effectType = type;
    effectValue = value;
    cost = price;
    return true;
}
