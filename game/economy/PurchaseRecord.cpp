// The pending-row record of a purchase: committed with the payment, replayed at start, dropped when written.
#include "game/economy/PurchaseRecord.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace purchase {

bool commitWithPendingRow(const ItemRowUpdate& row)
{
    anvil::KeyValueStore& store = anvil::store();
    store.setString(kPendingRowKey, row.encode());
    return store.commit();
}

void clearPendingRow()
{
    anvil::KeyValueStore& store = anvil::store();
    store.remove(kPendingRowKey);
    store.commit();
}

void finishPendingRow(ItemTable& table)
{
    anvil::KeyValueStore& store = anvil::store();
    if (!store.has(kPendingRowKey)) return;
    // The row carries the values after the purchase, so writing it again is harmless.
    const auto row = ItemRowUpdate::decode(store.getString(kPendingRowKey));
    if (row && table.writeRow(*row)) {
        anvil::log("Finished a purchase that was paid before the game stopped: %s of area %d.",
                   row->byTitle ? row->title.c_str() : std::to_string(row->itemId).c_str(), row->cityId);
    } else {
        anvil::log("A purchase left by a stopped game names no row of the item file; it is dropped.");
    }
    clearPendingRow();
}

} // namespace purchase
