/*
 * Loads a table of texts by key for the device language, with English as the fallback, and puts
 * those texts into labels. LoadLocalization picks the file and ParseContent fills the table and
 * marks it as initialized; a lookup before that starts the loading itself. A second map leads from
 * English text back to its key, so LocalizeLabels can recognise a label by the English words it
 * holds. Both maps live in one shared LocalizationState and are filled on separate occasions.
 */
#include "services/ombrix_localization.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "core/sdk_logger.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/resources/resources.h"
#include "platform/sdk/run_state.h"
#include "platform/ui/graphic.h"

namespace {

// The std::less<> comparator lets both maps be searched with a string_view without building a
// string.
struct LocalizationState {
    std::map<std::string, std::string, std::less<>> table;
    // Set only after a JSON object has been parsed, so after a failed load the next lookup tries
    // again.
    bool initialized = false;
    // English text to key, read on first need.
    std::map<std::string, std::string, std::less<>> englishKeys;
    bool englishRead = false;
};

LocalizationState& State() {
    return platform::RunState<LocalizationState>();
}

// For example, localization_german becomes text/localization_german.json.
std::string ResourcePath(const std::string& path) {
    return "text/" + path + ".json";
}

}  // namespace

void OmbrixLocalization::Initialize(const LoadedCallback& callback) {
    // Once texts are loaded this returns without running the callback.
    if (State().initialized) return;
    LoadLocalization(GetPathToLocalization(GetCurrentSystemLang()), callback);
}

std::optional<std::string> OmbrixLocalization::GetLocalizationText(std::string_view key) {
    if (!State().initialized) {
        platform::Debug::LogWarning("Try get text but localization not init. Start initialize");
        Initialize([](const std::string& language) {
            platform::Debug::Log("Ombrix localization loaded. Device lang -> " + language);
        });
    }
    const auto& table = State().table;
    auto found = table.find(key);
    // An absent key gives nullopt, while a key with an empty text gives an empty string; callers
    // can tell the two apart.
    if (found == table.end()) return std::nullopt;
    return found->second;
}

platform::SystemLanguage OmbrixLocalization::GetCurrentSystemLang() {
    return platform::Device::systemLanguage();
}

std::string OmbrixLocalization::GetPathToLocalization(platform::SystemLanguage lang) {
    std::string name(platform::SystemLanguageName(lang));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "localization_" + name;
}

std::vector<platform::SystemLanguage> OmbrixLocalization::LanguagesWithTexts(
    const std::filesystem::path& resourceRoot) {
    std::vector<platform::SystemLanguage> languages;
    // Walks the enum by number, which needs its values to run without gaps from 0 up to Unknown,
    // itself left out.
    for (int index = 0; index < static_cast<int>(platform::SystemLanguage::Unknown); ++index) {
        const auto language = static_cast<platform::SystemLanguage>(index);
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(
                resourceRoot / "text" / (GetPathToLocalization(language) + ".json"), error))
            languages.push_back(language);
    }
    return languages;
}

std::optional<std::string> OmbrixLocalization::KeyOfEnglishText(std::string_view english) {
    LocalizationState& state = State();
    if (!state.englishRead) {
        // Set before loading, so a missing or malformed English file is not read again at each
        // label.
        state.englishRead = true;
        const nlohmann::json* table = platform::Resources::LoadJson(
            ResourcePath(GetPathToLocalization(platform::SystemLanguage::English)));
        if (table && table->is_object()) {
            for (const auto& [key, value] : table->items()) {
                // emplace keeps the first key when two share one English text. The JSON object
                // iterates in key order, so with "a_ok" and "b_ok" both holding "OK", the result
                // is "a_ok".
                if (value.is_string()) state.englishKeys.emplace(value.get<std::string>(), key);
            }
        }
    }
    auto found = state.englishKeys.find(english);
    if (found == state.englishKeys.end()) return std::nullopt;
    return found->second;
}

void OmbrixLocalization::LocalizeLabels(const platform::GameObject& root) {
    std::vector<platform::Text*> labels;
    root.GetComponentsInChildren<platform::Text>(labels, true);
    for (platform::Text* label : labels) {
        std::optional<std::string> key = KeyOfEnglishText(label->text);
        // A label whose text is not an exact English entry stays as it is, which includes labels
        // already translated into other words. An empty translation leaves the English in place
        // too.
        if (!key) continue;
        if (std::optional<std::string> text = GetLocalizationText(*key); text && !text->empty())
            label->text = *text;
    }
}

bool OmbrixLocalization::Initialized() {
    return State().initialized;
}

void OmbrixLocalization::LoadLocalization(const std::string& path, const LoadedCallback& callback) {
    State().table.clear();
    // The fallback depends on existence alone: if the device language's file exists but cannot be
    // loaded or parsed, English is not tried.
    if (platform::Resources::Exists(ResourcePath(path))) {
        if (auto content = platform::Resources::LoadText(ResourcePath(path)))
            ParseContent(callback, path, *content);
        return;
    }
    SdkLogger::Info("Localization for path " + path + " dont exist. Trying read English");
    std::string english = GetPathToLocalization(platform::SystemLanguage::English);
    if (platform::Resources::Exists(ResourcePath(english))) {
        if (auto content = platform::Resources::LoadText(ResourcePath(english)))
            ParseContent(callback, english, *content);
        return;
    }
    SdkLogger::Warning("Critical error: Localizations dont exist");
}

void OmbrixLocalization::ParseContent(const LoadedCallback& callback, const std::string& source,
                                      const std::string& content) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json parsed = nlohmann::json::parse(content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        platform::Debug::LogError("Localization " + source + " is not a JSON object; no texts loaded");
        return;
    }
    LocalizationState& state = State();
    // One value of the wrong type costs only its own key; the other texts are still loaded.
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) {
            platform::Debug::LogError("Localization " + source + ": the value of '" + key +
                                      "' is not a text; skipped");
            continue;
        }
        state.table[key] = value.get<std::string>();
    }
    // Set before the callback, so a callback that looks up a text finds the table ready and does
    // not start another load.
    state.initialized = true;
    // The name passed is the device language's, even when the texts came from the English file.
    if (callback) callback(std::string(platform::SystemLanguageName(GetCurrentSystemLang())));
}
