// The item file through SQLite: create, seed, read and update with prepared statements only.
#include "game/economy/ItemTable.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/FaultPoint.h"
#include "game/economy/SeedRows.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/Util.h"

namespace {

/// Another connection to the same file (a second copy of the game) waits this long before it gives up.
constexpr int kBusyTimeoutMs = 2000;

/// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    // A null connection or a failed prepare leaves the handle null; callers have to ask isValid
    // before they bind or step.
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

    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's
    // string may end before the step.
    bool bindText(int index, const std::string& text)
    {
        return sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    bool bindInt(int index, int value) { return sqlite3_bind_int(statement_, index, value) == SQLITE_OK; }
    int step() { return sqlite3_step(statement_); }
    // sqlite3_reset readies the statement for another run but keeps the bound values, so they are
    // cleared separately; a parameter left unbound then goes in as NULL, not as the last row's
    // value.
    void reset()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// There is no "if not exists": on a file that has a table, its create fails and leaves the rows
// alone. The keys bind the seed rows: upgrade_items is unique by title while its ids may repeat,
// promo_items is unique by id.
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

// One placeholder per column, in the order of the create statement; a new column has to be added
// there, here and in the seed rows together.
constexpr const char* kInsertUpgradeItem = "insert into upgrade_items values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kInsertPromoItem = "insert into promo_items values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

constexpr const char* kSelectCave =
    "select * from upgrade_items where menuIndex = 0 and cityId = ? order by id asc";
constexpr const char* kSelectForge =
    "select * from upgrade_items where menuIndex = 1 and cityId = ? order by id asc";
constexpr const char* kSelectSummon = "select * from promo_items where menuIndex = 2 and cityId = ? order by id asc";
constexpr const char* kSelectShop = "select * from upgrade_items where menuIndex = 3 order by id asc";

// writeRow binds by position: parameters 1 to 8 are the same columns in both updates, 9 is the
// row's key and 10 the area.
constexpr const char* kUpdateUpgradeItem =
    "update upgrade_items set desc=?,effectDesc=?,curLevel=?,curProgressLv=?,maxProgressLv=?,curUpgradeCost=?,"
    "effectValue=?,costPerLv=?  where title=? AND cityId=?";
constexpr const char* kUpdatePromoItem =
    "update promo_items set desc=?,effectDesc=?,curLevel=?,curProgressLv=?,maxProgressLv=?,curUpgradeCost=?,"
    "effectValue=?,costPerLv=?  where id=? AND cityId=?";

/// Appends a field as its length, ':' and its bytes, so any text survives.
void appendField(std::string& out, std::string_view field)
{
    // The text "a:b" becomes "3:a:b" and an empty one "0:"; the reader skips by length, so a colon
    // inside a field needs no escape.
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

/// Reads one field written by appendField; false on text that is not one.
bool takeField(std::string_view& in, std::string& field)
{
    const auto colon = in.find(':');
    if (colon == std::string_view::npos) return false;
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(in.data(), in.data() + colon, length);
    // Refuses a length that is empty, not a number, too large for size_t or past the end: "5:abc"
    // fails because only 3 bytes follow the colon. The colon lies inside the text, so the
    // subtraction cannot wrap.
    if (error != std::errc() || end != in.data() + colon || length > in.size() - colon - 1) return false;
    field.assign(in.substr(colon + 1, length));
    in.remove_prefix(colon + 1 + length);
    return true;
}

// The number is a field of its own, so -12 arrives as "3:-12". It must fill the whole field: "12x"
// is refused, as is a value outside int.
bool takeInt(std::string_view& in, int& value)
{
    std::string field;
    if (!takeField(in, field)) return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

sqlite3* openConnection(const char* path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Values are bound as text, and the column's affinity turns "25" into the integer 25. A row whose
// key exists fails to insert and leaves the stored row as it is; the reset readies the statement
// for the next row.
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

// The width comes from setColumns: missing cells become null and cells beyond it are dropped, so
// the arithmetic of rowStart holds for each row.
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
    // A deque does not move its elements when it grows at the end, so pointers taken earlier stay
    // valid; a growing vector could move short strings and leave them dangling.
    storage_.emplace_back(text);
    pointers_.push_back(storage_.back().c_str());
}

ItemTable::~ItemTable() { close(); }

bool ItemTable::open(const std::string& path)
{
    close();
    sqlite3* db = nullptr;
    int result = sqlite3_open(path.c_str(), &db);
    if (db != nullptr) sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A file that is not a database (or a folder) opens lazily: reading it shows it; a damaged one fails the check.
    if (result == SQLITE_OK) result = checkDatabase(db);
    if (result != SQLITE_OK) {
        std::printf("open database failed,  number%d\n", result);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

int ItemTable::checkDatabase(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(db, "pragma quick_check", -1, &check, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(check);
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (result == SQLITE_ROW) result = answer != nullptr && std::string_view(answer) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(check);
    return result;
}

bool ItemTable::openInMemory()
{
    close();
    db_ = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return db_ != nullptr;
}

// The file is opened read-only, copied through SQLite's backup interface and closed, so later
// writes reach only memory. The step size -1 asks for all pages at once, and only SQLITE_DONE
// means a complete copy; anything less is discarded and the table stays closed.
bool ItemTable::openCopyInMemory(const std::string& path)
{
    if (!openInMemory()) return false;
    sqlite3* file = openConnection(path.c_str(), SQLITE_OPEN_READONLY);
    sqlite3_backup* copy = file != nullptr ? sqlite3_backup_init(db_, "main", file, "main") : nullptr;
    const bool copied = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
    // The backup has to finish before its source connection closes; both calls accept null.
    sqlite3_backup_finish(copy);
    sqlite3_close(file);
    if (!copied) close();
    return copied;
}

bool ItemTable::isReadOnly() const { return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1; }

void ItemTable::close()
{
    sqlite3_close(db_);
    db_ = nullptr;
}

bool ItemTable::createAndSeed()
{
    // Without a transaction the create statements still run, so their failures are printed, but no
    // rows are seeded.
    if (db_ == nullptr || sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
        createTables();
        return false;
    }
    // A create or insert refused because the table or key exists undoes only itself and the
    // transaction goes on, so a partly filled file gets its missing rows.
    createTables();
    seed();
    // Nothing is committed yet: a process that ends here leaves the file as it was before the
    // begin.
    anvil::faultPoint("item-file-seeded");
    // A failed commit, for instance on a busy file, can leave the transaction open; the rollback
    // ends it so that the connection can begin another.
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
    // Preparing needs the tables to exist, so createTables has to come first; rows of an absent
    // table are skipped.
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
    // Any index other than 0, 1 and 2 reads the shop list.
    const char* sql = menuIndex == 0 ? kSelectCave : menuIndex == 1 ? kSelectForge
                                                   : menuIndex == 2 ? kSelectSummon
                                                                    : kSelectShop;
    Statement select(db_, sql);
    if (!select.isValid()) {
        table.setIncomplete();
        return table;
    }
    if (menuIndex != 3) select.bindInt(1, cityId);

    // The columns are known before the first step, so an empty list still gets its header cells.
    const int columns = sqlite3_column_count(select.get());
    std::vector<std::string> names;
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(select.get(), column);
        names.emplace_back(name != nullptr ? name : "");
    }
    table.setColumns(std::move(names));

    std::vector<const char*> row(static_cast<std::size_t>(columns));
    int result = SQLITE_ROW;
    // The texts from sqlite3_column_text last only until the next step; addRow copies them before
    // that, which lets one row vector serve the whole loop.
    while ((result = select.step()) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column)
            row[static_cast<std::size_t>(column)] =
                reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column));
        table.addRow(row);
    }
    if (result != SQLITE_DONE) table.setIncomplete();
    return table;
}

bool ItemTable::updateRow(const UpgradeItem& item, int cityId)
{
    const std::optional<ItemRowUpdate> row = ItemRowUpdate::of(item, cityId);
    return row && writeRow(*row);
}

bool ItemTable::writeRow(const ItemRowUpdate& row)
{
    // byTitle picks the table as well as the key. On a closed table the statement is invalid and
    // the result false.
    Statement update(db_, row.byTitle ? kUpdateUpgradeItem : kUpdatePromoItem);
    if (!update.isValid()) return false;
    update.bindText(1, row.desc);
    update.bindText(2, row.effectDesc);
    update.bindInt(3, row.level);
    update.bindInt(4, row.progress);
    update.bindInt(5, row.maxProgress);
    update.bindText(6, row.cost);
    update.bindText(7, row.value);
    update.bindText(8, row.factor);
    if (row.byTitle) update.bindText(9, row.title);
    else update.bindInt(9, row.itemId);
    update.bindInt(10, row.cityId);
    // An update that matches no row also ends in SQLITE_DONE, so the change count decides. SQLite
    // counts a matched row even when its values stay the same, so repeating a write still returns
    // true.
    return update.step() == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

std::optional<ItemRowUpdate> ItemRowUpdate::of(const UpgradeItem& item, int cityId)
{
    // Numbers go in as the game writes them (six significant digits), so the column affinity stores
    // what a statement with the numbers written into it would; a number that text cannot hold is refused.
    if (!std::isfinite(item.getCurrentUpgradeCost()) || !std::isfinite(item.getEffectValue()) ||
        !std::isfinite(item.getCostPerLv()))
        return std::nullopt;
    ItemRowUpdate row;
    row.byTitle = item.getMenuIndex() == UpgradeItem::kCaveMenu || item.getMenuIndex() == UpgradeItem::kForgeMenu;
    row.desc = item.getDesc();
    row.effectDesc = item.getEffectDesc();
    row.level = item.getCurrentLevel();
    row.progress = item.getCurrentProgressLv();
    row.maxProgress = item.getMaxProgressLv();
    row.cost = to_string(item.getCurrentUpgradeCost());
    row.value = to_string(item.getEffectValue());
    row.factor = to_string(item.getCostPerLv());
    row.title = item.getTitle();
    row.itemId = item.getItemId();
    row.cityId = cityId;
    return row;
}

std::string ItemRowUpdate::encode() const
{
    // decode reads by position, so this order is the format: the key word, six texts, then five
    // numbers. A row found by title starts with "5:title", and level 3 is written "1:3".
    std::string out;
    for (const std::string_view field : {std::string_view(byTitle ? "title" : "id"), std::string_view(desc),
                                         std::string_view(effectDesc), std::string_view(cost), std::string_view(value),
                                         std::string_view(factor), std::string_view(title)})
        appendField(out, field);
    for (const int number : {level, progress, maxProgress, itemId, cityId}) appendField(out, std::to_string(number));
    return out;
}

// All or nothing: an unknown key word, a malformed field or bytes left after the last number give
// nullopt, so the caller gets no half-filled row.
std::optional<ItemRowUpdate> ItemRowUpdate::decode(std::string_view text)
{
    ItemRowUpdate row;
    std::string key;
    if (!takeField(text, key) || (key != "title" && key != "id")) return std::nullopt;
    row.byTitle = key == "title";
    for (std::string* field : {&row.desc, &row.effectDesc, &row.cost, &row.value, &row.factor, &row.title})
        if (!takeField(text, *field)) return std::nullopt;
    for (int* number : {&row.level, &row.progress, &row.maxProgress, &row.itemId, &row.cityId})
        if (!takeInt(text, *number)) return std::nullopt;
    if (!text.empty()) return std::nullopt;
    return row;
}
