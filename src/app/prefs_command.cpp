/*
 * Runs one prefs subcommand against the SQLite store in the data folder and turns the outcome into
 * an exit code. RunPrefsCommand checks the command word and its argument count before it opens the
 * store, then hands the store to Dump, Get, Set or Reset. Set runs its checks ahead of its single
 * write, using the key table here and the range and text rules from core/stored_values.h. Failed
 * writes surface only at the end, where the store's count of them can turn a success into a
 * failure.
 */
#include "app/prefs_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/stored_values.h"
#include "platform/log/debug.h"
#include "platform/store/sqlite_store.h"

namespace {

using platform::Debug;
using platform::PrefValue;

// Names match exactly, case included. The size is part of the type: a 22nd entry would not compile
// without raising it, and a size larger than the list would leave empty names at the end that an
// empty key would match.
constexpr std::array<std::pair<std::string_view, PrefKeyType>, 21> kKnownKeys{{
    {"clevel", PrefKeyType::Int},
    {"cscore", PrefKeyType::Int},
    {"bscore", PrefKeyType::Int},
    {"coins", PrefKeyType::Int},
    {"keys", PrefKeyType::Int},
    {"cskin", PrefKeyType::Int},
    {"secskin", PrefKeyType::Int},
    {"accprogress", PrefKeyType::Int},
    {"cday", PrefKeyType::Int},
    {"vibration", PrefKeyType::Int},
    {"sound", PrefKeyType::Int},
    {"music", PrefKeyType::Int},
    {"player_nickname", PrefKeyType::Int},
    {"noads", PrefKeyType::Int},
    {"gdpr_status", PrefKeyType::Int},
    {"gdpr_target", PrefKeyType::Int},
    {"skins", PrefKeyType::Text},
    {"lreward", PrefKeyType::Text},
    {"cohort", PrefKeyType::Text},
    {"PLAYER_COHORT_SENDED", PrefKeyType::Text},
    {"skinstates", PrefKeyType::Text},
}};

// Failure is for a store that does not open, a missing key, a backup that was not made or a failed
// write; usage is for a malformed command line or a refused value.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// A refused value is echoed up to this many bytes.
constexpr std::size_t kShownValueBytes = 40;

// The whole text must be one decimal int: "-5" parses, while "12x" stops early, "+5" and " 5" do
// not start a number for from_chars, and "2147483648" is out of range for a 32-bit int.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

nlohmann::json ToJson(const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    return std::get<std::string>(value);
}

std::string ToText(const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

// The value as a message shows it: quoted, and cut when long.
std::string Shown(std::string_view value) {
    // Lengths are in bytes: a 41-byte value shows its first 40 and then "(41 bytes)".
    if (value.size() <= kShownValueBytes) return "'" + std::string(value) + "'";
    return "'" + std::string(value.substr(0, kShownValueBytes)) + "...' (" + std::to_string(value.size()) +
           " bytes)";
}

// Levenshtein distance, with insertion, deletion and substitution costing 1 each. One row is
// enough because a cell needs only its left neighbour, the cell above and the diagonal one; "coin"
// to "coins" gives 1.
std::size_t EditDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has already overwritten in row;
        // above saves the next one before it is lost.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

// The strict comparison keeps the earlier table entry on a tie. The result views a string literal,
// so it stays valid after the call.
std::string_view NearestKnownKey(std::string_view key) {
    std::string_view nearest = kKnownKeys.front().first;
    std::size_t best = EditDistance(key, nearest);
    for (const auto& [name, type] : kKnownKeys) {
        if (std::size_t distance = EditDistance(key, name); distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

int Usage(std::string_view problem) {
    Debug::LogError("prefs: " + std::string(problem) +
                    "; usage: prefs dump | prefs get KEY | prefs set KEY VALUE | prefs reset");
    return kExitUsage;
}

int Dump(const platform::KeyValueStore& store, std::ostream& out) {
    // Starting from an object makes an empty store print {} instead of null.
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [key, value] : store.All()) all[key] = ToJson(value);
    // Saved texts are not guaranteed to be UTF-8; a bad byte prints as U+FFFD instead of failing.
    out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int Get(const platform::KeyValueStore& store, const std::string& key, std::ostream& out) {
    auto value = store.Get(key);
    if (!value) {
        Debug::LogError("prefs: no key '" + key + "'");
        return kExitFailure;
    }
    out << ToText(*value) << '\n';
    return 0;
}

// Returns from each refusal before the store is touched, so a refused edit leaves the old value in
// place.
int Set(platform::SqliteStore& store, const std::string& key, const std::string& text) {
    std::optional<int> number = ParseInt(text);
    std::optional<PrefKeyType> known = KnownPrefKeyType(key);
    // An unknown key gives an empty optional, which equals no kind, so this check passes it on to
    // the warning below.
    if (known == PrefKeyType::Int && !number) {
        Debug::LogError("prefs: '" + key + "' holds an integer and " + Shown(text) + " is not one (range " +
                        std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + "); nothing written");
        return kExitUsage;
    }
    // A value the game would clamp or skip when it loads is refused, so the edit is what it plays.
    if (std::optional<StoredIntRange> range = StoredIntRangeOf(key);
        range && number && (*number < range->least || *number > range->most)) {
        Debug::LogError("prefs: '" + key + "' must be from " + std::to_string(range->least) + " to " +
                        std::to_string(range->most) + " and " + Shown(text) + " is not; nothing written");
        return kExitUsage;
    }
    // Called for integer keys as well as text ones; a returned string is the reason, and no string
    // means the text is accepted.
    if (std::optional<std::string> problem = StoredTextProblem(key, text)) {
        Debug::LogError("prefs: the game would not read " + Shown(text) + " as '" + key + "': " + *problem +
                        "; nothing written");
        return kExitUsage;
    }
    if (!known) {
        Debug::LogWarning("prefs: the game does not read '" + key + "' (the nearest key it reads is '" +
                          std::string(NearestKnownKey(key)) + "'); written all the same");
    }
    // The kind follows the table first and the value second: "5" for skins stays text, "5" for an
    // unknown key is stored as an int, and "abc" for an unknown key as text.
    if (number && known != PrefKeyType::Text) {
        store.SetInt(key, *number);
    } else {
        store.SetString(key, text);
    }
    return 0;
}

// Keeps a dated copy of everything before deleting it; nothing is deleted without the copy.
int Reset(platform::SqliteStore& store, std::ostream& out) {
    // Returns before the backup, so resetting an empty store leaves no empty copy behind.
    if (store.All().empty()) {
        out << "Nothing to reset: no saved values in '" << store.DatabasePath().string() << "'\n";
        return 0;
    }
    std::optional<std::filesystem::path> backup = store.BackUp();
    if (!backup) return kExitFailure;
    store.DeleteAll();
    out << "Reset the saved data; the old values are kept in '" << backup->string() << "'\n";
    return 0;
}

}  // namespace

std::optional<PrefKeyType> KnownPrefKeyType(std::string_view key) {
    for (const auto& [name, type] : kKnownKeys) {
        if (name == key) return type;
    }
    return std::nullopt;
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out) {
    if (args.empty()) return Usage("missing a command");
    const std::string& command = args[0];
    // The count includes the command word itself, so "set KEY VALUE" is 3. An unknown word also
    // gets 1 here, but the next check reports it first.
    const std::size_t expected = command == "get" ? 2 : command == "set" ? 3 : 1;
    if (command != "dump" && command != "get" && command != "set" && command != "reset") {
        return Usage("unknown command '" + command + "'");
    }
    // The unchecked args[1] and args[2] below rely on this test.
    if (args.size() != expected) return Usage("wrong number of arguments for '" + command + "'");

    const bool reading = command == "dump" || command == "get";
    auto store = platform::SqliteStore::Open(
        dataDir, reading ? platform::StoreAccess::Read : platform::StoreAccess::Write);
    if (!store) return kExitFailure;
    int code = 0;
    if (command == "dump") {
        code = Dump(*store, out);
    } else if (command == "get") {
        code = Get(*store, args[1], out);
    } else if (command == "set") {
        code = Set(*store, args[1], args[2]);
    } else {
        code = Reset(*store, out);
    }
    // Only a success is overridden, so a refused value still exits with 2.
    return code == 0 && store->FailedWrites() > 0 ? kExitFailure : code;
}
