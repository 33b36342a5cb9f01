#include "app/prefs_command.h"

#include <array>
#include <charconv>
#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/store/sqlite_store.h"

namespace {

using platform::Debug;
using platform::PrefValue;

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
    {"PLAYER_COHORT_SENDED", PrefKeyType::Int},
    {"skins", PrefKeyType::Text},
    {"lreward", PrefKeyType::Text},
    {"cohort", PrefKeyType::Text},
    {"skinstates", PrefKeyType::Text},
}};

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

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

int Usage(std::string_view problem) {
    Debug::LogError("prefs: " + std::string(problem) +
                    "; usage: prefs dump | prefs get KEY | prefs set KEY VALUE | prefs reset");
    return kExitUsage;
}

int Dump(const platform::KeyValueStore& store, std::ostream& out) {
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

int Set(platform::SqliteStore& store, const std::string& key, const std::string& text) {
    std::optional<int> number = ParseInt(text);
    std::optional<PrefKeyType> known = KnownPrefKeyType(key);
    if (known == PrefKeyType::Int && !number) {
        Debug::LogError("prefs: '" + key + "' holds an integer and '" + text + "' is not one (range " +
                        std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + "); nothing written");
        return kExitUsage;
    }
    if (number && known != PrefKeyType::Text) {
        store.SetInt(key, *number);
    } else {
        store.SetString(key, text);
    }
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
    const std::size_t expected = command == "get" ? 2 : command == "set" ? 3 : 1;
    if (command != "dump" && command != "get" && command != "set" && command != "reset") {
        return Usage("unknown command '" + command + "'");
    }
    if (args.size() != expected) return Usage("wrong number of arguments for '" + command + "'");

    auto store = platform::SqliteStore::Open(dataDir);
    if (!store) return kExitFailure;
    int code = 0;
    if (command == "dump") {
        code = Dump(*store, out);
    } else if (command == "get") {
        code = Get(*store, args[1], out);
    } else if (command == "set") {
        code = Set(*store, args[1], args[2]);
    } else {
        store->DeleteAll();
    }
    return code == 0 && store->FailedWrites() > 0 ? kExitFailure : code;
}
