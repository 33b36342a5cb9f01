// Direct SQLite access for tests that look at or forge the store's files behind its back.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) _error = sqlite3_errmsg(_db);
    }
    ~RawDatabase() { sqlite3_close(_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const std::string& sql) {
        char* message = nullptr;
        bool ok = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok) _error = message ? message : sqlite3_errmsg(_db);
        sqlite3_free(message);
        return ok;
    }

    // Every row as its columns joined by '|', NULL shown as "NULL" (the sqlite3 tool's list mode).
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            _error = sqlite3_errmsg(_db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0) row += '|';
                const unsigned char* text = sqlite3_column_text(statement, column);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    std::string IntegrityCheck() {
        auto rows = Rows("PRAGMA integrity_check");
        return rows.empty() ? "no answer: " + _error : rows[0];
    }

    // Leaves the -wal file in place at close, as a crashed writer would.
    void KeepJournalOnClose() { sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

    const std::string& Error() const { return _error; }

private:
    sqlite3* _db = nullptr;
    std::string _error;
};
