/*
 * Checks how locale strings and language names turn into SystemLanguage values, and which source
 * wins when the device is asked. A table of locales runs through SystemLanguageFromLocale, and
 * plain tests walk the names in both directions, set and clear the override on Device, and rank
 * the environment variables that LocaleFromEnvironment reads. The override and the environment
 * outlive a test body, so the tests that change them end by clearing the one and restoring the
 * other.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/device/system_language.h"
#include "support/param_names.h"

using platform::SystemLanguage;

namespace {

struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};

class SystemLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLocaleTest, MapsOntoTheLanguageList) {
    EXPECT_EQ(platform::SystemLanguageFromLocale(GetParam().locale), GetParam().language)
        << GetParam().locale;
}

// The rows vary case and separator (EN_gb, pt-BR) and add an encoding or modifier (de_DE.UTF-8,
// ca_ES@valencia). For Chinese, script or region picks the variant: zh-Hans-HK is simplified, bare
// zh stays Chinese. zhx must be Unknown, so matching its first two letters is not enough.
// GoogleTest restricts the characters in test names, hence the generator.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLocaleTest,
    ::testing::Values(
        LocaleCase{"de_DE.UTF-8", SystemLanguage::German}, LocaleCase{"en", SystemLanguage::English},
        LocaleCase{"pt-BR", SystemLanguage::Portuguese}, LocaleCase{"EN_gb", SystemLanguage::English},
        LocaleCase{"zh_CN", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh_TW", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh-Hant", SystemLanguage::ChineseTraditional}, LocaleCase{"zh", SystemLanguage::Chinese},
        LocaleCase{"nb_NO", SystemLanguage::Norwegian}, LocaleCase{"hr_HR", SystemLanguage::SerboCroatian},
        LocaleCase{"iw_IL", SystemLanguage::Hebrew}, LocaleCase{"fo", SystemLanguage::Faroese},
        LocaleCase{"ca_ES@valencia", SystemLanguage::Catalan}, LocaleCase{"C", SystemLanguage::Unknown},
        LocaleCase{"POSIX", SystemLanguage::Unknown}, LocaleCase{"", SystemLanguage::Unknown},
        LocaleCase{"xx_YY", SystemLanguage::Unknown}, LocaleCase{"zhx", SystemLanguage::Unknown}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return TestName(info.param.locale); });

TEST(SystemLanguageTest, NamesRoundTripInAnyCase) {
    // Unknown is the loop's upper bound, so a language numbered after it would go unchecked.
    for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value) {
        auto language = static_cast<SystemLanguage>(value);
        std::string name(platform::SystemLanguageName(language));
        EXPECT_EQ(platform::SystemLanguageFromName(name), language) << name;
        // toupper is undefined for negative values, which a plain char can hold.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(platform::SystemLanguageFromName(name), language) << name;
    }
    EXPECT_EQ(platform::SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(platform::SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
    // An unmatched name gives no value, which keeps it apart from the name "Unknown".
    EXPECT_EQ(platform::SystemLanguageFromName("Klingon"), std::nullopt);
}

TEST(SystemLanguageTest, OverrideWinsUntilCleared) {
    platform::Device::OverrideSystemLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(platform::Device::systemLanguage(), SystemLanguage::Japanese);
    platform::Device::OverrideSystemLanguage(std::nullopt);
    SystemLanguage fromLocale = platform::Device::systemLanguage();
    // The result depends on the machine's locale, so only its having a name is checked.
    EXPECT_NE(platform::SystemLanguageName(fromLocale), "");
}

// The variables a shell sets, in POSIX order: LC_ALL wins over LC_MESSAGES, which wins over LANG.
TEST(SystemLanguageTest, TheEnvironmentsLocaleRanksLcAllOverLcMessagesOverLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
    };
    // In the third row empty variables count as unset, so LANG decides.
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, "fr_FR.UTF-8", "de_DE.UTF-8"},
        {nullptr, "es_ES.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"},
        {"", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {nullptr, nullptr, nullptr, ""},
    };
    const char* variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // Kept beside the text because a variable set to "" must not come back as unset.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(variables[i]);
        had[i] = value != nullptr;
        if (value) saved[i] = value;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(variables[i], values[i], 1);
            else
                ::unsetenv(variables[i]);
        }
        EXPECT_EQ(platform::LocaleFromEnvironment(), c.locale);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(variables[i], saved[i].c_str(), 1);
        else
            ::unsetenv(variables[i]);
    }
}

}  // namespace
