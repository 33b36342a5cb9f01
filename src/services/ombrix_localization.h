// OmbrixLocalization: the localised texts of the device language, loaded once per run from the
// bundle's text/localization_<language>.json (one JSON object of key to text), with English as
// the fallback. Every interface text has a key: a label designed with a key's English text is
// written in the device language by LocalizeLabels, so adding a text is adding its key to every
// language's table. Lookups are by exact key and give nothing for a missing table or key. While no
// table could be loaded, every lookup tries the whole load again. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/system_language.h"

namespace platform {
class GameObject;
}  // namespace platform

class OmbrixLocalization {
public:
    using LoadedCallback = std::function<void(const std::string& languageName)>;

    // Loads the table unless one is loaded; after a successful parse runs `callback` (may be
    // empty) with the device language's name, also when the English fallback was loaded.
    static void Initialize(const LoadedCallback& callback);
    // Loads first when needed; nothing when there is no table or no such key.
    static std::optional<std::string> GetLocalizationText(std::string_view key);
    static platform::SystemLanguage GetCurrentSystemLang();
    // "localization_" + the language's name in lower case.
    static std::string GetPathToLocalization(platform::SystemLanguage lang);
    // The languages whose table is in the bundle at `resourceRoot` (text/<path>.json), in list order.
    static std::vector<platform::SystemLanguage> LanguagesWithTexts(
        const std::filesystem::path& resourceRoot);
    // A table was parsed in this run.
    static bool Initialized();
    // The key whose English text is exactly `english`; nothing when no key has it.
    static std::optional<std::string> KeyOfEnglishText(std::string_view english);
    // Writes the device language's text into every label under `root` (inactive ones too) whose
    // designed text is a key's English text; other labels (numbers, texts code fills) are left.
    static void LocalizeLabels(const platform::GameObject& root);

private:
    static void LoadLocalization(const std::string& path, const LoadedCallback& callback);
    static void ParseContent(const LoadedCallback& callback, const std::string& source,
                             const std::string& content);
};

// The key names of the localised texts.
namespace LocalizationKeys {
inline constexpr const char* LEVEL = "level";
inline constexpr const char* TAP_AND_HOLD = "tap_and_hold";
inline constexpr const char* TAP = "tap";
inline constexpr const char* BEST_SCORE_FORMAT = "best";
inline constexpr const char* LEVEL_PASSED_FORMAT = "cleared";
inline constexpr const char* LEVEL_PERCENT_FORMAT = "percent_completed";
inline constexpr const char* REWARD_TEXT_FORMAT = "reward_text_format";
inline constexpr const char* GDPR_TITLE_FORMAT = "gdpr_title_text";
inline constexpr const char* GDPR_UPPER_TEXT_FORMAT = "gdpr_upper_text";
inline constexpr const char* AMAZING = "amazing";
inline constexpr const char* PERFECT = "perfect";
inline constexpr const char* GREAT = "great";
inline constexpr const char* PAUSED = "paused";
inline constexpr const char* COMPLETED = "completed";
}  // namespace LocalizationKeys
