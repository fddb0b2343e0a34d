// The SQLite file behind a key-value store: opened and checked, read whole at open, written a frame at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/StringMap.h"
#include "engine/storage/StoredValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace anvil {

using StoreEntries = StringMap<StoredValue>;
/// Changes waiting for the next commit, by key: the value to write, or nullopt to delete the key.
using StoreChanges = StringMap<std::optional<StoredValue>>;

/// One store file: a SQLite database in WAL mode holding one table of key, type name and value text.
/// Every write is one transaction, so a process killed at any moment leaves the last finished write whole.
class StoreFile {
public:
    enum class Status {
        Ready,     ///< open, checked and read
        NotAStore, ///< the file is there but cannot be read as a store: not a database, damaged, other tables
        Unusable,  ///< the file cannot be opened for writing, nor read: folder missing, file locked, ...
        ReadOnly,  ///< the file is a sound store that can be read but not written: entries are read
    };
    struct Opened {
        Status status = Status::Unusable;
        std::unique_ptr<StoreFile> file; ///< set when Ready
        StoreEntries entries;            ///< every stored key, when Ready or ReadOnly
        std::vector<std::string> notFinite; ///< keys left out of entries: numbers that are not finite
        std::string reason;              ///< what went wrong, when not Ready
    };

    static Opened open(const std::string& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Writes all changes in one transaction. On failure nothing of them is written and error says why.
    bool write(const StoreChanges& changes, std::string& error);
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    struct Failure {
        Status status;
        std::string reason;
    };

    StoreFile(std::string path, Database db);
    /// Opens the file at path through the name SQLite is given (the path, or a URI), with these flags.
    static Opened openAs(const std::string& path, const std::string& name, int flags);
    std::optional<Failure> prepareAndLoad(StoreEntries& entries, std::vector<std::string>& notFinite);
    void keepCompanionsOnClose();
    std::optional<Failure> checkIntegrity();
    std::optional<Failure> checkTables(bool& hasTable);
    std::optional<Failure> enableWriteAheadLog();
    std::optional<Failure> prepareStatements();
    std::optional<Failure> load(StoreEntries& entries, std::vector<std::string>& notFinite);
    [[nodiscard]] Failure failure(int code, const std::string& doing) const;

    bool run(sqlite3_stmt* statement);
    bool writeValue(const std::string& key, const StoredValue& value);
    bool deleteKey(const std::string& key);
    void rollbackIfOpen();

    std::string path_;
    Database db_;
    // Declared after db_ so they are finalized before the connection closes.
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Statement delete_;
};

} // namespace anvil
