// Every interface text comes from the localisation table: each offered language has every key,
// each label the scenes and templates are designed with is a key's English text (or the form a
// controller fills), and a German device shows the main screen, the consent window and the texts
// the code writes in German.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gui/gui_fixture.h"
#include "platform/device/device.h"
#include "platform/object/game_object.h"
#include "platform/resources/resources.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_gdpr_canvas.h"
#include "services/ombrix_localization.h"

namespace {

using nlohmann::json;

// Returns a null value when the table can't be loaded, so callers test is_object() before
// comparing. On a null table items() is empty, and HasAKey then finds no key for any label.
json Table(platform::SystemLanguage language) {
    const json* table = platform::Resources::LoadJson(
        "text/" + OmbrixLocalization::GetPathToLocalization(language) + ".json");
    return table ? *table : json();
}

TEST(InterfaceTextsTest, EveryOfferedLanguageHasEveryKey) {
    const json english = Table(platform::SystemLanguage::English);
    ASSERT_TRUE(english.is_object());
    const std::vector<platform::SystemLanguage> offered =
        OmbrixLocalization::LanguagesWithTexts(platform::Resources::Root());
    // A search that found one language or none would let the loop below pass with next to nothing
    // compared.
    ASSERT_GT(offered.size(), 1u);
    for (platform::SystemLanguage language : offered) {
        const json table = Table(language);
        SCOPED_TRACE(std::string(platform::SystemLanguageName(language)));
        ASSERT_TRUE(table.is_object());
        for (const auto& [key, text] : english.items()) {
            // This has to stop the test rather than just record a failure: the table is const, and
            // indexing a const json with a missing key is undefined.
            ASSERT_TRUE(table.contains(key)) << "no text for '" << key << "'";
            EXPECT_TRUE(table[key].is_string() && !table[key].get<std::string>().empty()) << key;
        }
        // The reverse direction: together with the loop above it makes each language's key set
        // equal to the English one, so a key added to a translation alone is caught too.
        for (const auto& [key, text] : table.items())
            EXPECT_TRUE(english.contains(key)) << "English lacks " << key;
    }
}

// Puts a backslash before each regex sign, so that a text is matched literally: "READY?" becomes
// "READY\?". In the replacement, $& stands for the matched character.
std::string Escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Whether `text` is a key's English text, or what a format key makes of it ("LEVEL {0}": "LEVEL 1").
bool HasAKey(const json& english, const std::string& text) {
    for (const auto& [key, value] : english.items()) {
        const std::string form = value.get<std::string>();
        if (form == text) return true;
        const std::size_t at = form.find("{0}");
        if (at == std::string::npos) continue;
        // The whole text must match, with at least one character in place of the first "{0}". For
        // "LEVEL {0}" the placeholder is at 6, so the pattern is "LEVEL " then ".+" then nothing:
        // "LEVEL 1" matches, "LEVEL " alone doesn't.
        if (std::regex_match(text,
                             std::regex(Escaped(form.substr(0, at)) + ".+" + Escaped(form.substr(at + 3)))))
            return true;
    }
    return false;
}

// Walks the node and its children depth first, adding a pair of path and text for each Text
// component. The path serves the failure message only. A Text without a text field is added as an
// empty string, which the caller's letter check drops.
void CollectLabels(const json& node, const std::string& path,
                   std::vector<std::pair<std::string, std::string>>& out) {
    const std::string here = path + "/" + node.value("name", std::string("?"));
    for (const json& component : node.value("components", json::array())) {
        if (component.value("type", std::string()) == "Text")
            out.emplace_back(here, component.value("text", std::string()));
    }
    for (const json& child : node.value("children", json::array())) CollectLabels(child, here, out);
}

TEST(InterfaceTextsTest, EveryDesignedLabelHasAKey) {
    const json english = Table(platform::SystemLanguage::English);
    const std::filesystem::path root = platform::Resources::Root();
    std::vector<std::pair<std::string, std::string>> labels;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            // The ad network's stand-ins draw the network's own test screens, not the game's.
            if (entry.path().extension() != ".json" || name.starts_with("fake_")) continue;
            // With exceptions turned off, a file that doesn't parse gives a discarded value, which
            // is no object and is passed over by the next check.
            const json file = json::parse(std::ifstream(entry.path()), nullptr, false);
            if (!file.is_object()) continue;
            // A file with an "objects" list is walked root by root; one without it is itself the
            // root node and is wrapped in an array so that both take the same loop.
            for (const json& node : file.contains("objects") ? file["objects"] : json::array({file}))
                CollectLabels(node, name, labels);
        }
    }
    // Keeps the test from passing on an almost empty search, for instance after the resource
    // layout has changed.
    ASSERT_GT(labels.size(), 100u);
    // The check wants two Latin letters in a row, so "250", "+5" and "x2" are passed over while
    // "OK" needs a key.
    for (const auto& [path, text] : labels) {
        // Numbers and signs need no words; the game's name is the same in every language.
        if (!std::regex_search(text, std::regex("[A-Za-z]{2,}")) || text == "VANTOR") continue;
        EXPECT_TRUE(HasAKey(english, text))
            << path << ": '" << text << "' has no key in the localisation table";
    }
}

TEST_F(GuiTest, AGermanDeviceShowsTheScreensAndTheWindowsInGerman) {
    // Replaces the constructor's English, and must come before LoadScene, which loads the texts
    // for the language set at that moment.
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::German);
    LoadScene();
    engine.Frame();
    EXPECT_EQ(TextOf("Canvas/MainScreen/Content/SkinsButton/Label"), "AUTOS");
    EXPECT_EQ(TextOf("Canvas/MainScreen/Content/FreeCoinsButton/Label"), "GRATIS MÜNZEN");
    // The settings window is never opened here; its label is read straight from the object.
    EXPECT_EQ(TextOf("Canvas/SettingsWindow/Content/Title"), "EINSTELLUNGEN");
    OmbrixGDPR::ShowGDPR();
    engine.Frame();
    platform::Transform& consent = OmbrixGDPR::Window()->transform();
    EXPECT_EQ(
        consent.Find("Content/Panel/PrivacyLink/Label")->gameObject().GetComponent<platform::Text>()->text,
        "Datenschutzerklärung");
    EXPECT_EQ(consent.Find("Content/Panel/AcceptLabel")->gameObject().GetComponent<platform::Text>()->text,
              "Ich stimme zu");
    // The consent window takes presses while it is up, so it is closed and given a second to go
    // before the level is started by a tap.
    OmbrixGDPR::Window()->ShowHide(false);
    RunSeconds(1.0f);
    StartLevel();
    WinLevel();
    EXPECT_EQ(TextOf("Canvas/ResultInfo/Content/AdditionalInfo"), "GESCHAFFT") << "a text the code writes";
    platform::Device::OverrideSystemLanguage(std::nullopt);
}

}  // namespace
