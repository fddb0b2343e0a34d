// Upgrade item records: creation, the item number and the parts of the row that the rules touch.
#include "game/economy/UpgradeItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

UpgradeItem* UpgradeItem::create() { return anvil::create<UpgradeItem>(); }

UpgradeItem::~UpgradeItem() = default;

int UpgradeItem::getShortItemId() const { return menuIndex == kForgeMenu ? itemId % 100 : itemId % 10; }

void UpgradeItem::updateUI()
{
    // The row is drawn from the record once it has been built; before that there is nothing to refresh.
    if (titleText == nullptr) return;
}

void UpgradeItem::hideEffectDesc()
{
    if (effectText == nullptr) return;
    effectText->setString("");
    effectText->setVisible(false);
}
