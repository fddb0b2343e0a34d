// One purchasable skill of a forge weapon: a price raise or the unlock of an active skill.
#pragma once

#include <string>

#include "engine/base/Ref.h"

/// A weapon skill record; counted, owned by its weapon's skill list, never part of the node tree.
class ItemUpgradeSkill : public anvil::Ref {
public:
    enum class EffectType : int {
        PRICE_PERCENT = 0, ///< multiplies the weapon's share of the price by value / 100
        ACTIVE_SKILL = 2,  ///< unlocks the main screen's active skill numbered by the value
    };

    /// A new record, handed to deferred release: the skill list that takes it becomes its owner.
    [[nodiscard]] static ItemUpgradeSkill* create(int id, const std::string& name, const std::string& icon,
                                                  EffectType effectType, float effectValue, double cost);

    ItemUpgradeSkill() = default;
    ~ItemUpgradeSkill() override = default;

    bool init(int skillId, const std::string& skillName, const std::string& skillIcon, EffectType type,
              float value, double price);

    int id = 0;
    std::string name;
    std::string icon;
    bool greyed = false;
    EffectType effectType = EffectType::PRICE_PERCENT;
    float effectValue = 0.0f;
    double cost = 0.0;
    bool unlocked = false;
};
