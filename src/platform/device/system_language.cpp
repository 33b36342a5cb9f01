/*
 * Translates between locale texts, language names and SystemLanguage values by scanning two
 * constant tables. A locale is stripped of its encoding, split at the first separator and looked
 * up by its lowercased language code; for Chinese the remaining subtags then choose the script.
 * Names go through kNames, where the position is the enum value. LocaleFromEnvironment only
 * supplies a text, which the caller passes on to SystemLanguageFromLocale.
 */
#include "platform/device/system_language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Must stay in the order of the enum, because the index is cast to SystemLanguage and back: German
// is 15 and kNames[15] is "German". "Unknown" must stay last, since back() serves as the fallback
// name.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// Codes are compared exactly with a lowercased text, so an entry must be written in lower case to
// match. Several codes may lead to the same language.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes, including the retired ones some systems still report (iw, in) and the
// languages the list folds together (Norwegian Bokmål and Nynorsk; Serbian, Croatian, Bosnian).
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF, which a plain char above 127 can become.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Simplified or traditional script from a script subtag (Hans, Hant) or a region (CN, TW, ...).
SystemLanguage ChineseVariant(std::string_view subtags) {
    // `subtags` still begins with its separator, as in "_TW", and is empty for a bare "zh".
    std::string lower = Lower(subtags);
    auto has = [&](std::string_view tag) {
        // Finds the tag as a whole subtag, not as part of a longer one. A hit with the wrong
        // neighbours moves the search on by one character, so a later proper match still counts.
        for (std::size_t at = lower.find(tag); at != std::string::npos; at = lower.find(tag, at + 1)) {
            // A tag needs a separator before it; testing `at > 0` first keeps the index from going
            // below zero.
            bool startOk = at > 0 && (lower[at - 1] == '_' || lower[at - 1] == '-');
            std::size_t end = at + tag.size();
            // After the tag comes either the end of the text or another separator. In "-hant-hk"
            // the tag "hant" starts at 1 and ends at 5, where the next '-' stands.
            bool endOk = end == lower.size() || lower[end] == '_' || lower[end] == '-';
            if (startOk && endOk) return true;
        }
        return false;
    };
    // Tested before the traditional tags, so "zh-Hans-HK" is simplified although "hk" is present
    // too.
    if (has("hans") || has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
    if (has("hant") || has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
    // With no telling script or region, the general value is kept.
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value turns into a huge unsigned one, so the single bound check below covers both
    // ends.
    auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : kNames.back();
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // Both sides are lowercased, so "german" matches at index 15. "Unknown" is itself in the table
    // and returns SystemLanguage::Unknown, not an empty result.
    std::string lower = Lower(name);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (Lower(kNames[i]) == lower) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Cuts the encoding and modifier, so "sr_RS.UTF-8@latin" becomes "sr_RS". Without either mark
    // find_first_of gives npos and the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::size_t split = locale.find_first_of("_-");
    // When there is no separator, `split` is npos and the whole text is the code. "C" becomes "c",
    // which no entry has, and so ends as Unknown.
    std::string code = Lower(locale.substr(0, split));
    // The separator stays at the front because ChineseVariant looks for one before each tag.
    // "zh_TW.UTF-8" gives code "zh" and subtags "_TW", hence ChineseTraditional.
    std::string_view subtags = split == std::string_view::npos ? std::string_view() : locale.substr(split);
    for (const LanguageCode& entry : kCodes) {
        if (entry.code != code) continue;
        // Only Chinese looks at the subtags; "pt-BR" and "pt-PT" both give Portuguese.
        return entry.language == SystemLanguage::Chinese ? ChineseVariant(subtags) : entry.language;
    }
    return SystemLanguage::Unknown;
}

std::string LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text is passed over like an unset one: with LC_ALL empty,
        // LC_MESSAGES unset and LANG "de_DE.UTF-8", the last is returned. The return copies the
        // text, so later changes to the environment do not touch it.
        if (value && *value) return value;
    }
    return {};
}

}  // namespace platform
