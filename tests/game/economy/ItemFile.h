// Direct reads and writes of the item file for tests, through SQLite's C interface.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

/// A connection to an item file for checking what the game wrote.
class ItemFile {
public:
    explicit ItemFile(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~ItemFile() { sqlite3_close(db_); }
    ItemFile(const ItemFile&) = delete;
    ItemFile& operator=(const ItemFile&) = delete;

    /// Every cell of the query's rows, each written as "value:type", rows joined by '\n'.
    [[nodiscard]] std::string dump(const std::string& sql) const
    {
        std::string out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "error";
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                out += text != nullptr ? text : "NULL";
                out += ":";
                out += std::to_string(sqlite3_column_type(statement, c));
                out += "|";
            }
            out += "\n";
        }
        sqlite3_finalize(statement);
        return out;
    }

    [[nodiscard]] long long count(const std::string& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    /// Runs fixed statement text written by the test itself.
    bool exec(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};
