// The device's language, as the system locale names it, mapped onto the engine's fixed list of
// languages (Afrikaans ... ChineseTraditional, Unknown). A locale the list lacks is Unknown. The
// language can be overridden for the process (the --language flag, tests); the override wins
// over the locale until it is cleared. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The name as the list spells it ("English", "ChineseSimplified"); "Unknown" for a value off the list.
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a name, letter case ignored; nothing for a name off the list.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// The language of a POSIX or BCP 47 locale ("de_DE.UTF-8", "pt-BR", "zh_TW", "zh-Hans"); Unknown
// for "C", "POSIX", an empty text or a language the list lacks.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// The locale the environment names for the interface's texts, ranked as POSIX ranks them: LC_ALL,
// then LC_MESSAGES, then LANG (the first one set and not empty); empty when none is.
std::string LocaleFromEnvironment();

}  // namespace platform
