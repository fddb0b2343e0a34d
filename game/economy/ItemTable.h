// Access to the item file "gamedata.db3": its tables, seed rows, list queries and row updates.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
class UpgradeItem;

/// The text cells of one query as a flat array: the column names first, then the rows one after the
/// other; a NULL cell is a null pointer.
class ResultTable {
public:
    ResultTable() = default;
    // The cells point into the table's own storage: moving keeps them, copying would not.
    ResultTable(const ResultTable&) = delete;
    ResultTable& operator=(const ResultTable&) = delete;
    ResultTable(ResultTable&&) noexcept = default;
    ResultTable& operator=(ResultTable&&) noexcept = default;

    [[nodiscard]] int getRowCount() const { return rows_; }
    /// False when the query stopped before its last row (a damaged file).
    [[nodiscard]] bool isComplete() const { return complete_; }
    void setIncomplete() { complete_ = false; }
    [[nodiscard]] int getColumnCount() const { return columns_; }
    [[nodiscard]] const char* const* cells() const { return pointers_.data(); }
    /// The index of a row's first cell in cells().
    [[nodiscard]] int rowStart(int row) const { return (row + 1) * columns_; }

    void setColumns(std::vector<std::string> names);
    /// Appends one row; cells missing from the end read as NULL.
    void addRow(const std::vector<const char*>& row);

private:
    void appendCell(const char* text);

    std::deque<std::string> storage_;
    std::vector<const char*> pointers_;
    int rows_ = 0;
    int columns_ = 0;
    bool complete_ = true;
};

/// The values a purchase writes into an item's row, as text that the save can hold until the row is written.
struct ItemRowUpdate {
    bool byTitle = true; ///< cave and forge rows are found by title, summon rows by id
    std::string desc;
    std::string effectDesc;
    int level = 0;
    int progress = 0;
    int maxProgress = 0;
    std::string cost;
    std::string value;
    std::string factor;
    std::string title;
    int itemId = 0;
    int cityId = 0;

    /// The item's row in the area; nullopt for a number that text cannot hold (not finite).
    static std::optional<ItemRowUpdate> of(const UpgradeItem& item, int cityId);
    /// One line of length-prefixed fields; decode gives back the same update, nullopt for other text.
    [[nodiscard]] std::string encode() const;
    static std::optional<ItemRowUpdate> decode(std::string_view text);
};

/// One connection to the item file, closed when the object goes. Every statement that carries a value
/// is prepared and has the value bound.
class ItemTable {
public:
    ItemTable() = default;
    ~ItemTable();
    ItemTable(const ItemTable&) = delete;
    ItemTable& operator=(const ItemTable&) = delete;

    /// Opens the file and checks that it reads as a sound database; on failure prints
    /// "open database failed,  number<code>" and stays closed.
    bool open(const std::string& path);
    /// A fresh, empty database in memory.
    bool openInMemory();
    /// A database in memory holding a copy of the file (one that can be read but not written).
    bool openCopyInMemory(const std::string& path);
    void close();
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    /// The open file can be read but not written.
    [[nodiscard]] bool isReadOnly() const;

    /// In one transaction: the three create statements, printing "create table <name> failed" for each
    /// that fails, then every seed row (rows whose key exists keep the player's progress). False when the
    /// transaction could not be written.
    bool createAndSeed();
    /// The three create statements alone, each failure printed.
    void createTables();
    /// The seed rows alone, each insert on its own unless a transaction is open.
    void seed();
    /// The rows of one list (0 cave, 1 forge, 2 summon, 3 shop) of the area in id order; the shop list is
    /// the same in every area. A failed query gives no rows.
    [[nodiscard]] ResultTable readList(int menuIndex, int cityId);
    /// Writes the item's texts, level, progress, limit, cost, value and factor into its row of the area.
    /// False when the row could not be written.
    [[nodiscard]] bool updateRow(const UpgradeItem& item, int cityId);
    /// Writes one row update; false when no row took it.
    [[nodiscard]] bool writeRow(const ItemRowUpdate& row);

private:
    /// SQLITE_OK when the file reads as a database and its pages pass the quick check.
    static int checkDatabase(sqlite3* db);

    sqlite3* db_ = nullptr;
};
