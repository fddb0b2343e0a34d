// The item file through SQLite: create, seed, read and update with prepared statements only.
#include "game/economy/ItemTable.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

#include "game/economy/SeedRows.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/Util.h"

namespace {

/// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool isValid() const { return statement_ != nullptr; }
    [[nodiscard]] sqlite3_stmt* get() const { return statement_; }

    bool bindText(int index, const std::string& text)
    {
        return sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    bool bindInt(int index, int value) { return sqlite3_bind_int(statement_, index, value) == SQLITE_OK; }
    int step() { return sqlite3_step(statement_); }
    void reset()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

constexpr const char* kCreateStatements[][2] = {
    {"city", "create table city(id integer primary key, name text, icon text, desc text)"},
    {"upgrade_items",
     "create table upgrade_items(id integer, title text primary key,icon text, desc text, effectDesc text, "
     "curLevel integer, maxLevel integer, curProgressLv integer, maxProgressLv integer, curUpgradeCost integer, "
     "menuIndex integer, effectType integer, effectValue real, costPerLv real, initialUpgradeCost integer, "
     "cityId integer)"},
    {"promo_items",
     "create table promo_items(id integer primary key, title text ,icon text, desc text, effectDesc text, "
     "curLevel integer, maxLevel integer, curProgressLv integer, maxProgressLv integer, curUpgradeCost integer, "
     "menuIndex integer, effectType integer, effectValue real, costPerLv real, buyerIcon text, buyNumber integer, "
     "buyerName text, cityId integer)"},
};

constexpr const char* kInsertUpgradeItem = "insert into upgrade_items values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kInsertPromoItem = "insert into promo_items values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

constexpr const char* kSelectCave =
    "select * from upgrade_items where menuIndex = 0 and cityId = ? order by id asc";
constexpr const char* kSelectForge =
    "select * from upgrade_items where menuIndex = 1 and cityId = ? order by id asc";
constexpr const char* kSelectSummon = "select * from promo_items where menuIndex = 2 and cityId = ? order by id asc";
constexpr const char* kSelectShop = "select * from upgrade_items where menuIndex = 3 order by id asc";

constexpr const char* kUpdateUpgradeItem =
    "update upgrade_items set desc=?,effectDesc=?,curLevel=?,curProgressLv=?,maxProgressLv=?,curUpgradeCost=?,"
    "effectValue=?,costPerLv=?  where title=? AND cityId=?";
constexpr const char* kUpdatePromoItem =
    "update promo_items set desc=?,effectDesc=?,curLevel=?,curProgressLv=?,maxProgressLv=?,curUpgradeCost=?,"
    "effectValue=?,costPerLv=?  where id=? AND cityId=?";

bool insertRow(Statement& insert, const SeedRow& row)
{
    for (std::size_t column = 0; column < row.values.size(); ++column)
        insert.bindText(static_cast<int>(column) + 1, row.values[column]);
    const bool inserted = insert.step() == SQLITE_DONE;
    insert.reset();
    return inserted;
}

} // namespace

void ResultTable::setColumns(std::vector<std::string> names)
{
    storage_.clear();
    pointers_.clear();
    rows_ = 0;
    columns_ = static_cast<int>(names.size());
    for (std::string& name : names) appendCell(name.c_str());
}

void ResultTable::addRow(const std::vector<const char*>& row)
{
    for (int column = 0; column < columns_; ++column)
        appendCell(static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : nullptr);
    ++rows_;
}

void ResultTable::appendCell(const char* text)
{
    if (text == nullptr) {
        pointers_.push_back(nullptr);
        return;
    }
    storage_.emplace_back(text);
    pointers_.push_back(storage_.back().c_str());
}

ItemTable::~ItemTable() { close(); }

bool ItemTable::open(const std::string& path)
{
    close();
    sqlite3* db = nullptr;
    int result = sqlite3_open(path.c_str(), &db);
    // A file that is not a database (or a folder) opens lazily: reading the schema shows it.
    if (result == SQLITE_OK) result = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        std::printf("open database failed,  number%d\n", result);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

bool ItemTable::openInMemory()
{
    close();
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void ItemTable::close()
{
    sqlite3_close(db_);
    db_ = nullptr;
}

bool ItemTable::createAndSeed()
{
    if (db_ == nullptr || sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
        createTables();
        return false;
    }
    createTables();
    seed();
    if (sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
    return false;
}

void ItemTable::createTables()
{
    for (const auto& [name, sql] : kCreateStatements) {
        if (db_ == nullptr || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::printf("create table %s failed\n", name);
    }
}

void ItemTable::seed()
{
    if (db_ == nullptr) return;
    Statement insertUpgrade(db_, kInsertUpgradeItem);
    Statement insertPromo(db_, kInsertPromoItem);
    for (const SeedRow& row : seedRows()) {
        Statement& insert = row.table == ItemTableKind::UpgradeItems ? insertUpgrade : insertPromo;
        if (insert.isValid()) insertRow(insert, row);
    }
}

ResultTable ItemTable::readList(int menuIndex, int cityId)
{
    ResultTable table;
    const char* sql = menuIndex == 0 ? kSelectCave : menuIndex == 1 ? kSelectForge
                                                   : menuIndex == 2 ? kSelectSummon
                                                                    : kSelectShop;
    Statement select(db_, sql);
    if (!select.isValid()) return table;
    if (menuIndex != 3) select.bindInt(1, cityId);

    const int columns = sqlite3_column_count(select.get());
    std::vector<std::string> names;
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(select.get(), column);
        names.emplace_back(name != nullptr ? name : "");
    }
    table.setColumns(std::move(names));

    std::vector<const char*> row(static_cast<std::size_t>(columns));
    while (select.step() == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column)
            row[static_cast<std::size_t>(column)] =
                reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column));
        table.addRow(row);
    }
    return table;
}

bool ItemTable::updateRow(const UpgradeItem& item, int cityId)
{
    // Numbers go in as the game writes them (six significant digits), so the column affinity stores
    // what a statement with the numbers written into it would; a number that text cannot hold is refused.
    if (!std::isfinite(item.getCurrentUpgradeCost()) || !std::isfinite(item.getEffectValue()) ||
        !std::isfinite(item.getCostPerLv()))
        return false;

    const bool byTitle = item.getMenuIndex() == UpgradeItem::kCaveMenu || item.getMenuIndex() == UpgradeItem::kForgeMenu;
    Statement update(db_, byTitle ? kUpdateUpgradeItem : kUpdatePromoItem);
    if (!update.isValid()) return false;
    update.bindText(1, item.getDesc());
    update.bindText(2, item.getEffectDesc());
    update.bindInt(3, item.getCurrentLevel());
    update.bindInt(4, item.getCurrentProgressLv());
    update.bindInt(5, item.getMaxProgressLv());
    update.bindText(6, to_string(item.getCurrentUpgradeCost()));
    update.bindText(7, to_string(item.getEffectValue()));
    update.bindText(8, to_string(item.getCostPerLv()));
    if (byTitle) update.bindText(9, item.getTitle());
    else update.bindInt(9, item.getItemId());
    update.bindInt(10, cityId);
    return update.step() == SQLITE_DONE && sqlite3_changes(db_) > 0;
}
