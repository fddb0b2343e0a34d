// The seed rows of the item file: every area's cave, forge and summon items and the shared shop.
#pragma once

#include <string>
#include <vector>

/// The two item tables that hold seed rows.
enum class ItemTableKind { UpgradeItems, PromoItems };

/// One row to insert: its table and its values as the insert statement writes them.
struct SeedRow {
    ItemTableKind table;
    std::vector<std::string> values;
};

/// The 191 seed rows in insertion order: area 1's cave, forge, summon and shop rows, then areas 2 to 7.
[[nodiscard]] const std::vector<SeedRow>& seedRows();

/// The table's name in the file.
[[nodiscard]] const char* itemTableName(ItemTableKind table);
/// The number of columns of the table.
[[nodiscard]] int itemTableColumnCount(ItemTableKind table);
/// Whether the column holds text (written in quotes by the insert statement) rather than a number.
[[nodiscard]] bool isTextColumn(ItemTableKind table, int column);
