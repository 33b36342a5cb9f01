/*
 * Reads a prefs.db into strings tagged by type, so two probes can be compared key by key with
 * plain string equality. ProbeStore sends two queries through Each, first the integrity check and
 * then the rows, and puts SQLite's errors into the integrity text. Int and Text later strip the
 * tag, and treat a value of the other kind as absent.
 */
#include "platform/hardening/store_probe.h"

#include <sqlite3.h>

#include <string_view>

// The tag decides: "i:42" gives 42, while "t:42" gives `missing` although its text is a number.
long long StoreProbe::Int(const std::string& key, long long missing) const {
    auto entry = values.find(key);
    if (entry == values.end() || entry->second.rfind("i:", 0) != 0) return missing;
    return std::stoll(entry->second.substr(2));
}

std::string StoreProbe::Text(const std::string& key) const {
    auto entry = values.find(key);
    if (entry == values.end() || entry->second.rfind("t:", 0) != 0) return "";
    return entry->second.substr(2);
}

namespace {

std::string Column(sqlite3_stmt* statement, int column) {
    // The text is fetched before its byte count because the fetch may convert the value, which
    // changes the length.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs the query; each row's columns go to `row`. Empty, or SQLite's error.
template <class RowFunction>
std::string Each(sqlite3* db, const char* sql, RowFunction row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    // The message is copied before the statement is finalized, as later calls on the connection
    // may replace it.
    std::string error = code == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return error;
}

}  // namespace

StoreProbe ProbeStore(const std::filesystem::path& dataDir) {
    StoreProbe probe;
    const std::filesystem::path path = dataDir / "prefs.db";
    if (!std::filesystem::exists(path)) {
        probe.integrity = "no database";
        return probe;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        probe.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        sqlite3_close(db);
        return probe;
    }
    std::string error = Each(db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        // A damaged file can give several rows; the first one is kept.
        if (probe.integrity.empty()) probe.integrity = Column(row, 0);
    });
    if (!error.empty()) probe.integrity = error;
    error = Each(db, "SELECT key, int_value, text_value FROM prefs", [&](sqlite3_stmt* row) {
        probe.values[Column(row, 0)] =
            sqlite3_column_type(row, 1) == SQLITE_INTEGER ? "i:" + Column(row, 1) : "t:" + Column(row, 2);
    });
    // An earlier integrity complaint takes precedence over a failure to read the rows.
    if (!error.empty() && probe.integrity == "ok") probe.integrity = "cannot read the rows: " + error;
    sqlite3_close(db);
    return probe;
}
