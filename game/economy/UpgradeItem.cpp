// Upgrade item records: creation and the item number; the row side lives in UpgradeItemRow.cpp.
#include "game/economy/UpgradeItem.h"

#include "engine/ui/Button.h"

UpgradeItem* UpgradeItem::create() { return anvil::create<UpgradeItem>(); }

UpgradeItem::~UpgradeItem() = default;

int UpgradeItem::getShortItemId() const { return menuIndex == kForgeMenu ? itemId % 100 : itemId % 10; }
