// Opening, checking, reading and writing the SQLite file of a key-value store.
#include "engine/storage/StoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace anvil {
namespace {

// Opens an SQLite file, decides whether it is a usable store, loads its rows and later writes
// batches of changes. open() tries read-write first and then falls back to read-only ways of
// opening; each attempt goes through openAs() and prepareAndLoad(), which check the file before
// changing it. A failure carries a status that tells the caller whether to move the file aside,
// use its values only or give it up. write() runs statements prepared at opening inside one
// transaction. The connection does no locking of its own, so callers must not use one StoreFile
// from two threads at once.
constexpr int busyTimeoutMs = 100;

// checkTables() accepts exactly these three column names, so a change here must be made there too,
// or the next start would set the store aside.
constexpr const char* createTableSql =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* selectAllSql = "SELECT key, type, value FROM entries";
// One statement serves new and existing keys: on a conflict the row keeps its key and takes the
// new type and value.
constexpr const char* upsertSql = "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* deleteSql = "DELETE FROM entries WHERE key = ?1";

bool meansNotAStore(int code)
{
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    // The text is asked for before its length, so that the byte count is that of the UTF-8 form.
    // Using the count keeps text with zero bytes inside whole.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

int textLength(std::string_view text)
{
    // SQLite takes the length as an int and reads a negative one as "up to the first zero byte",
    // so a huge size must not wrap around.
    return static_cast<int>(std::min<std::size_t>(text.size(), std::numeric_limits<int>::max()));
}

// Runs one fixed statement (no outside input reaches the text) and collects the first column of its rows.
int query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr)
{
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // When preparing fails the statement is null, so there is nothing to finalize.
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        if (rows) rows->push_back(columnText(raw, 0));
    }
    sqlite3_finalize(raw);
    // The normal end of the rows is SQLITE_DONE; turning it into SQLITE_OK lets callers test for
    // one success code.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

/// The file as a URI that SQLite reads as never changing: no lock, no write-ahead log, no shared memory.
std::string immutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        // These three characters have a meaning in a URI and would cut or change the path:
        // "a#1.db" becomes "file:a%231.db?immutable=1".
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* digits = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 0x0f];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

} // namespace

// sqlite3_close_v2 puts off the real close until the last statement is finalized, so the
// connection and its statements may be released in either order.
void StoreFile::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StoreFile::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

StoreFile::StoreFile(std::string path, Database db) : path_(std::move(path)), db_(std::move(db)) {}

StoreFile::~StoreFile() = default;

StoreFile::Opened StoreFile::open(const std::string& path)
{
    Opened opened = openAs(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    std::error_code ignored;
    // Only an existing file that could not be used is worth a read-only try. A damaged file keeps
    // its NotAStore status, so that the caller can move it aside.
    if (opened.status != Status::Unusable || !std::filesystem::is_regular_file(path, ignored)) return opened;
    // A file that cannot be written in a folder that cannot be written either: SQLite cannot make the
    // shared-memory file its write-ahead log needs there, so the file is read as it is, without one. When a
    // log is left beside it, only a reader that takes the log in will do: the file alone may be older.
    Opened readOnly = openAs(path, path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (readOnly.status != Status::ReadOnly && !std::filesystem::exists(path + "-wal", ignored)) {
        readOnly = openAs(path, immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    }
    // When reading fails as well, the result of the first attempt is returned, so the reason tells
    // why the store could not be opened for writing.
    return readOnly.status == Status::ReadOnly ? std::move(readOnly) : std::move(opened);
}

// path is the name kept for the store, while name is what SQLite is given; they differ for the
// immutable URI.
StoreFile::Opened StoreFile::openAs(const std::string& path, const std::string& name, int flags)
{
    Opened opened;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // Owned before the code is checked, because SQLite usually hands out a connection even when
    // opening fails, and that must be closed too. It is null only when memory ran out, hence the
    // two sources of the message below.
    Database db(raw);
    if (code != SQLITE_OK) {
        opened.reason = std::string("cannot open it: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
        return opened;
    }
    std::unique_ptr<StoreFile> file(new StoreFile(path, std::move(db)));
    if (const auto failed = file->prepareAndLoad(opened.entries, opened.notFinite)) {
        opened.status = failed->status;
        opened.reason = failed->reason;
        // Loading may have stopped half way, and a partial set of values must not pass for the
        // store. A ReadOnly result comes only after a full load, so its entries stay.
        if (failed->status != Status::ReadOnly) opened.entries.clear();
        // A file set aside must take its write-ahead log along: closing would fold the log in and delete it.
        if (failed->status == Status::NotAStore) file->keepCompanionsOnClose();
        // Returning destroys file and so closes the database, which is why the companions had to
        // be dealt with first.
        return opened;
    }
    opened.status = Status::Ready;
    opened.file = std::move(file);
    return opened;
}

// Two settings are needed: the first stops the closing connection from copying the log into the
// database, the second stops it from deleting the log file.
void StoreFile::keepCompanionsOnClose()
{
    int keep = 1;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
}

std::optional<StoreFile::Failure> StoreFile::prepareAndLoad(StoreEntries& entries, std::vector<std::string>& notFinite)
{
    // Everything that may find the file unreadable only reads, so a file set aside keeps its bytes.
    sqlite3_busy_timeout(db_.get(), busyTimeoutMs);
    if (auto failed = checkIntegrity()) return failed;
    bool hasTable = false;
    if (auto failed = checkTables(hasTable)) return failed;
    // Asked of SQLite rather than taken from the flags, because a read-write open of a
    // write-protected file quietly yields a read-only connection.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        if (hasTable) {
            if (auto failed = load(entries, notFinite)) return failed;
        }
        // Returned as a failure even though the load went well, so that openAs() hands back the
        // entries without a file to write to.
        return Failure{Status::ReadOnly, "the file is read-only"};
    }
    // The first step that may change the file, so it has to stay behind the checks and the
    // read-only branch.
    if (auto failed = enableWriteAheadLog()) return failed;
    if (!hasTable) {
        if (const int code = query(db_.get(), createTableSql); code != SQLITE_OK) {
            return failure(code, "cannot create its table");
        }
    }
    // Must follow the creation of the table, since SQLite cannot compile the upsert or the delete
    // without it.
    if (auto failed = prepareStatements()) return failed;
    return load(entries, notFinite);
}

StoreFile::Failure StoreFile::failure(int code, const std::string& doing) const
{
    // Reads the connection's last error message, so it must be called before another SQLite call
    // replaces that message.
    return {meansNotAStore(code) ? Status::NotAStore : Status::Unusable, doing + ": " + sqlite3_errmsg(db_.get())};
}

std::optional<StoreFile::Failure> StoreFile::enableWriteAheadLog()
{
    std::vector<std::string> mode;
    if (const int code = query(db_.get(), "PRAGMA journal_mode = WAL", &mode); code != SQLITE_OK) {
        return failure(code, "cannot use it");
    }
    if (mode.empty() || mode.front() != "wal") {
        return Failure{Status::Unusable, "cannot keep a write-ahead log next to it (journal mode " +
                                             (mode.empty() ? std::string("unknown") : mode.front()) + ")"};
    }
    // In WAL mode NORMAL keeps every finished commit through a killed process; only a power cut may lose the
    // last ones, and never leaves a half-written one.
    if (const int code = query(db_.get(), "PRAGMA synchronous = NORMAL"); code != SQLITE_OK) {
        return failure(code, "cannot set it up");
    }
    return std::nullopt;
}

std::optional<StoreFile::Failure> StoreFile::checkIntegrity()
{
    std::vector<std::string> problems;
    // A file that is no database at all fails here with SQLITE_NOTADB, which failure() turns into
    // NotAStore.
    if (const int code = query(db_.get(), "PRAGMA quick_check", &problems); code != SQLITE_OK) {
        return failure(code, "cannot check it");
    }
    // A sound database answers with the single row "ok"; otherwise each row describes a problem,
    // and the first is enough for the log.
    if (problems.size() != 1 || problems.front() != "ok") {
        const std::string first = problems.empty() ? std::string("no answer") : problems.front();
        return Failure{Status::NotAStore, "it is damaged: " + first};
    }
    return std::nullopt;
}

std::optional<StoreFile::Failure> StoreFile::checkTables(bool& hasTable)
{
    hasTable = false;
    std::vector<std::string> tables;
    if (const int code = query(db_.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", &tables);
        code != SQLITE_OK) {
        return failure(code, "cannot read its tables");
    }
    // A database without tables is a new one, not a foreign one; hasTable stays false and the
    // table is created later.
    if (tables.empty()) return std::nullopt;
    if (std::find(tables.begin(), tables.end(), "entries") == tables.end()) {
        return Failure{Status::NotAStore, "it holds other tables and no table of entries"};
    }
    std::vector<std::string> columns;
    if (const int code = query(db_.get(), "SELECT name FROM pragma_table_info('entries')", &columns);
        code != SQLITE_OK) {
        return failure(code, "cannot read its table");
    }
    // Sorted so that the order of declaration does not matter; a missing or additional column
    // still makes the lists differ.
    std::sort(columns.begin(), columns.end());
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        return Failure{Status::NotAStore, "its table of entries has other columns"};
    }
    hasTable = true;
    return std::nullopt;
}

std::optional<StoreFile::Failure> StoreFile::prepareStatements()
{
    // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another process fails at
    // the start of a write and not in the middle.
    const std::pair<Statement*, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},   {&rollback_, "ROLLBACK"},
        {&upsert_, upsertSql},        {&delete_, deleteSql},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // Handed to its owner before the check; after a failed prepare it is simply null.
        statement->reset(raw);
        if (code != SQLITE_OK) {
            Failure failed = failure(code, "its table does not take the store's statements");
            // The table passed the column check, so a statement that does not compile means a foreign schema.
            if ((code & 0xff) == SQLITE_ERROR) failed.status = Status::NotAStore;
            return failed;
        }
    }
    return std::nullopt;
}

std::optional<StoreFile::Failure> StoreFile::load(StoreEntries& entries, std::vector<std::string>& notFinite)
{
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db_.get(), selectAllSql, -1, &raw, nullptr);
    // Declared before the first return, so the statement is finalized on every way out.
    const Statement select(raw);
    if (code != SQLITE_OK) return failure(code, "cannot read its entries");
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = columnText(raw, 0);
        const std::string type = columnText(raw, 1);
        const std::string value = columnText(raw, 2);
        StoredValue decoded = StoredValue::decode(type, value);
        // "nan" or "inf" under a balance would stay for good: such a key reads as missing.
        if (decoded.isNotFiniteNumber()) notFinite.push_back(std::move(key));
        else entries.insert_or_assign(std::move(key), std::move(decoded));
    }
    // The loop also ends on an error, so anything but SQLITE_DONE means that rows may be missing
    // and the load has failed.
    if (code != SQLITE_DONE) return failure(code, "cannot read its entries");
    return std::nullopt;
}

bool StoreFile::run(sqlite3_stmt* statement)
{
    const int code = sqlite3_step(statement);
    // Reset after success and failure alike, so the statement can run again and holds no lock; the
    // outcome is saved first. The statements run here return no rows, so SQLITE_DONE is the one
    // success.
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
}

bool StoreFile::writeValue(const std::string& key, const StoredValue& value)
{
    // Gives the encoded text a place to live. SQLITE_STATIC makes SQLite keep the pointer without
    // copying, so room, text and key must stay unchanged until run() is done.
    StoredValue::NumberText room;
    const std::string_view text = value.encode(room);
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, key.data(), textLength(key), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, value.typeName(), -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 3, text.data(), textLength(text), SQLITE_STATIC);
    const bool written = run(statement);
    // Drops the pointers to buffers that end with this call, as the statement itself lives on.
    sqlite3_clear_bindings(statement);
    return written;
}

bool StoreFile::deleteKey(const std::string& key)
{
    sqlite3_stmt* statement = delete_.get();
    sqlite3_bind_text(statement, 1, key.data(), textLength(key), SQLITE_STATIC);
    // Deleting a key that has no row also ends in SQLITE_DONE, so removing a key that was never
    // saved counts as success.
    const bool deleted = run(statement);
    sqlite3_clear_bindings(statement);
    return deleted;
}

void StoreFile::rollbackIfOpen()
{
    // SQLite ends the transaction by itself on some errors, such as a full disk; a ROLLBACK would
    // then fail, so it runs only while one is open.
    if (!sqlite3_get_autocommit(db_.get())) run(rollback_.get());
}

bool StoreFile::write(const StoreChanges& changes, std::string& error)
{
    if (changes.empty()) return true;
    // Waits up to busyTimeoutMs for another connection's lock before it gives up.
    if (!run(begin_.get())) {
        error = std::string("cannot start the write: ") + sqlite3_errmsg(db_.get());
        return false;
    }
    for (const auto& [key, change] : changes) {
        // A change with a value is upserted; an empty one deletes the key.
        if (!(change ? writeValue(key, *change) : deleteKey(key))) {
            // The message is taken before the rollback, which would replace it.
            error = "cannot write \"" + key + "\": " + sqlite3_errmsg(db_.get());
            rollbackIfOpen();
            return false;
        }
    }
    if (!run(commit_.get())) {
        error = std::string("cannot finish the write: ") + sqlite3_errmsg(db_.get());
        // A COMMIT that fails can leave the transaction open, and the next BEGIN would then be
        // refused; rolling back lets the caller try the same changes again.
        rollbackIfOpen();
        return false;
    }
    return true;
}

} // namespace anvil
