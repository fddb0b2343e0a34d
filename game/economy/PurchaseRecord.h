// The record that keeps a purchase whole across the save and the item file, whatever moment the app stops.
#pragma once

#include <string>

#include "game/economy/ItemTable.h"

namespace purchase {

/// The save's key for the row of a purchase that is paid in the save but maybe not yet in the item file.
inline constexpr const char* kPendingRowKey = "pending_item_row";

/// Sets the pending row beside the purchase's other sets and commits them all in one transaction: from
/// then on the purchase is kept. False (nothing written) when the save could not be written.
bool commitWithPendingRow(const ItemRowUpdate& row);
/// Drops the record once its row is in the item file, and commits.
void clearPendingRow();
/// At start: writes a row left pending by a stopped process into the item file, then drops the record.
void finishPendingRow(ItemTable& table);

} // namespace purchase
