// What a data folder's prefs.db holds, read the way a tool would read it after a crash: opened
// read-only (its journal applied, nothing written), its integrity check and every row.
#pragma once

#include <filesystem>
#include <map>
#include <string>

struct StoreProbe {
    // "ok", SQLite's complaint, or why the file could not be opened.
    std::string integrity;
    // key -> "i:<integer>" or "t:<text>".
    std::map<std::string, std::string> values;

    bool Has(const std::string& key) const { return values.count(key) > 0; }
    // The integer under the key, or `missing`.
    long long Int(const std::string& key, long long missing = 0) const;
    std::string Text(const std::string& key) const;
};

StoreProbe ProbeStore(const std::filesystem::path& dataDir);
