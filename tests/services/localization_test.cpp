/*
 * Checks how text lookups pick a language file, fall back to English and behave when nothing
 * usable can be loaded. Tests with files of their own write them into a temporary resource root
 * before the first Initialize or lookup, because a table that has loaded is kept. Results are read
 * in three places: the returned texts, the languages recorded by the callback and the captured
 * log. The last two tests look at the shipped files and at a controller that copies texts into
 * labels.
 */
#include <filesystem>
#include <fstream>

#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "platform/ui/graphic.h"
#include "services/ombrix_localization.h"
#include "services_fixture.h"
#include "support/param_names.h"

using platform::LogLevel;
using platform::SystemLanguage;

namespace {

// A resource root of the test's own whose text/ folder holds the given localisation files.
class LocalizationTest : public ServicesTest {
protected:
    // Each stream is a temporary, so every file is flushed and closed before SetRoot makes the
    // folder current. An empty list still gives a root with an empty text folder, which is how a
    // test asks for no localization at all. The base fixture's destructor puts the usual root back
    // and deletes the folder.
    void UseFiles(std::initializer_list<std::pair<const char*, const char*>> files) {
        std::filesystem::path root = dataDir / "bundle";
        std::filesystem::create_directories(root / "text");
        for (const auto& [name, content] : files)
            std::ofstream(root / "text" / (std::string(name) + ".json")) << content;
        platform::Resources::SetRoot(root);
    }
    // The override is process-wide; the base fixture sets English before and after each test, so a
    // test that does not call this runs in English.
    static void Speak(SystemLanguage language) { platform::Device::OverrideSystemLanguage(language); }

    std::vector<std::string> callbacks;
    // The callback captures this, so it must not be called once the fixture is gone. Calls are
    // appended, so an unwanted second one shows up in the size.
    OmbrixLocalization::LoadedCallback Record() {
        return [this](const std::string& language) { callbacks.push_back(language); };
    }
};

TEST_F(LocalizationTest, FileNamesFollowTheLanguageNamesInLowerCase) {
    EXPECT_EQ(OmbrixLocalization::GetPathToLocalization(SystemLanguage::English), "localization_english");
    // The words of a name are joined without a separator.
    EXPECT_EQ(OmbrixLocalization::GetPathToLocalization(SystemLanguage::ChineseSimplified),
              "localization_chinesesimplified");
    EXPECT_EQ(OmbrixLocalization::GetPathToLocalization(SystemLanguage::Unknown), "localization_unknown");
}

TEST_F(LocalizationTest, DeviceLanguageFileIsUsedWhenPresent) {
    UseFiles(
        {{"localization_english", R"({"tap": "TAP"})"}, {"localization_german", R"({"tap": "TIPPEN"})"}});
    Speak(SystemLanguage::German);
    OmbrixLocalization::Initialize(Record());
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), "TIPPEN");
    // The callback gets the language name with its capital letter, not the lower-case form used in
    // the file name.
    EXPECT_EQ(callbacks, std::vector<std::string>{"German"});
}

// One language without a file of its own: the path the log must name and the language the callback
// must receive.
struct FallbackCase {
    SystemLanguage language;
    const char* missingPath;
    const char* callbackName;
};

class LocalizationFallbackTest : public LocalizationTest,
                                 public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(LocalizationFallbackTest, MissingLanguageFallsBackToEnglish) {
    UseFiles({{"localization_english", R"({"tap": "TAP"})"}});
    Speak(GetParam().language);
    OmbrixLocalization::Initialize(Record());
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), "TAP");
    EXPECT_EQ(log.Count(LogLevel::Info, std::string("[Ombrix] Localization for path ") +
                                            GetParam().missingPath + " dont exist. Trying read English"),
              1u);
    // Although the English texts were loaded, the callback reports the device language, so a
    // Japanese device yields Japanese.
    EXPECT_EQ(callbacks, std::vector<std::string>{GetParam().callbackName});
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LocalizationFallbackTest,
    ::testing::Values(FallbackCase{SystemLanguage::Japanese, "localization_japanese", "Japanese"},
                      FallbackCase{SystemLanguage::Unknown, "localization_unknown", "Unknown"},
                      FallbackCase{SystemLanguage::ChineseTraditional, "localization_chinesetraditional",
                                   "ChineseTraditional"}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return TestName(info.param.callbackName); });

TEST_F(LocalizationTest, NoFilesLeaveEveryLookupEmptyAndRetried) {
    UseFiles({});
    OmbrixLocalization::Initialize(Record());
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Ombrix] [ERROR] Critical error: Localizations dont exist"), 1u);
    EXPECT_FALSE(OmbrixLocalization::Initialized());
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), std::nullopt);
    // A failed load is not remembered, so the same lookup starts another attempt and logs again.
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Try get text but localization not init. Start initialize"), 2u);
    // One failure from Initialize and one from each of the two lookups make three. Count matches
    // part of a message, so the prefix can be left out.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Critical error: Localizations dont exist"), 3u);
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(LocalizationTest, LookupBeforeInitializeLoadsOnTheSpot) {
    UseFiles({{"localization_english", R"({"best": "BEST: {0}"})"}});
    // No Initialize call comes first: the lookup itself loads the table. The {0} placeholder comes
    // back unfilled.
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("best"), "BEST: {0}");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Try get text but localization not init"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Ombrix localization loaded. Device lang -> English"), 1u);
}

TEST_F(LocalizationTest, SecondInitializeNeitherLoadsNorCallsBack) {
    UseFiles({{"localization_english", R"({"tap": "TAP"})"}});
    OmbrixLocalization::Initialize(Record());
    // This callback is dropped because the table is already loaded, so the list keeps only the
    // entry from the first call.
    OmbrixLocalization::Initialize(Record());
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(LocalizationTest, KeysAreExactAndEmptyTextsAreKept) {
    UseFiles({{"localization_english", R"({"level": "LEVEL {0}", "blank": ""})"}});
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("level"), "LEVEL {0}");
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("Level"), std::nullopt);
    // An empty text is a found entry and differs from nullopt, which stands for an absent key.
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("blank"), "");
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("missing"), std::nullopt);
}

TEST_F(LocalizationTest, NonTextValuesAreLoggedAndSkipped) {
    // The number, the object and the null are each rejected on their own, giving three errors,
    // while the valid neighbour still loads and the service counts as initialized.
    UseFiles({{"localization_english", R"({"tap": "TAP", "count": 3, "nested": {"a": "b"}, "none": null})"}});
    OmbrixLocalization::Initialize(Record());
    EXPECT_TRUE(OmbrixLocalization::Initialized());
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), "TAP");
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("count"), std::nullopt);
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("nested"), std::nullopt);
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("none"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a text; skipped"), 3u);
}

struct MalformedCase {
    const char* name;
    const char* content;
};

class MalformedLocalizationTest : public LocalizationTest,
                                  public ::testing::WithParamInterface<MalformedCase> {};

// Covers valid JSON of the wrong kind as well as text that does not parse; both end in the same
// error, with no table and no callback.
TEST_P(MalformedLocalizationTest, FileThatIsNotAnObjectLoadsNothing) {
    UseFiles({{"localization_english", GetParam().content}});
    OmbrixLocalization::Initialize(Record());
    EXPECT_FALSE(OmbrixLocalization::Initialized());
    EXPECT_TRUE(callbacks.empty());
    // Counted before the lookup below, since a lookup without a loaded table starts another load,
    // which could log again.
    EXPECT_EQ(log.Count(LogLevel::Error, "localization_english is not a JSON object"), 1u);
    EXPECT_EQ(OmbrixLocalization::GetLocalizationText("tap"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLocalizationTest,
    ::testing::Values(MalformedCase{"Array", R"(["tap", "TAP"])"}, MalformedCase{"Text", R"("tap")"},
                      MalformedCase{"Truncated", R"({"tap": "TA)"}, MalformedCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// The shipped languages: each is an object of texts carrying both consent formats.
TEST_F(ServicesTest, ShippedLanguagesCarryTheConsentTexts) {
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::French, SystemLanguage::Spanish}) {
        std::string path = "text/" + OmbrixLocalization::GetPathToLocalization(language) + ".json";
        const nlohmann::json* table = platform::Resources::LoadJson(path);
        // Asserted, so that the test stops here instead of dereferencing null when a file cannot
        // be loaded.
        ASSERT_NE(table, nullptr) << path;
        ASSERT_TRUE(table->is_object()) << path;
        for (const char* key :
             {LocalizationKeys::GDPR_TITLE_FORMAT, LocalizationKeys::GDPR_UPPER_TEXT_FORMAT}) {
            ASSERT_TRUE(table->contains(key)) << path << " " << key;
            EXPECT_NE(table->at(key).get<std::string>().find("{0}"), std::string::npos) << path << " " << key;
        }
        for (const auto& [key, value] : table->items()) EXPECT_TRUE(value.is_string()) << path << " " << key;
    }
}

TEST_F(LocalizationTest, ControllerFillsItsLabelsBeforeItsFirstFrame) {
    UseFiles({{"localization_english", R"({"tap": "TAP TO PLAY", "blank": ""})"}});
    // The controller gets four entries: a usable text, an empty one, an unknown key and one with
    // no TextBox. The last has no label to fill and must not stop the others.
    platform::Template description("test/labels", nlohmann::json::parse(R"({
        "name": "Gui",
        "components": [{ "type": "LocalizationController", "LocalizationUiEntities": [
            { "LocalizationKey": "tap", "TextBox": "@Tap" },
            { "LocalizationKey": "blank", "TextBox": "@Blank" },
            { "LocalizationKey": "missing", "TextBox": "@Missing" },
            { "LocalizationKey": "tap" } ] }],
        "children": [
            { "name": "Tap", "components": [{ "type": "Text", "text": "designed" }] },
            { "name": "Blank", "components": [{ "type": "Text", "text": "designed" }] },
            { "name": "Missing", "components": [{ "type": "Text", "text": "designed" }] } ] })"));
    platform::GameObject* gui = platform::Instantiate(&description);
    ASSERT_NE(gui, nullptr);
    auto label = [gui](const char* name) {
        return gui->transform().Find(name)->gameObject().GetComponent<platform::Text>()->text;
    };
    // Instantiating alone changes nothing; the texts arrive during the first frame.
    EXPECT_EQ(label("Tap"), "designed");
    engine->Frame();
    EXPECT_EQ(label("Tap"), "TAP TO PLAY");
    // An empty text and a missing key both leave the designed text standing rather than blanking
    // the label.
    EXPECT_EQ(label("Blank"), "designed");
    EXPECT_EQ(label("Missing"), "designed");
}

}  // namespace
