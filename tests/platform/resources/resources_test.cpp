/*
 * Builds a real folder tree with symbolic links in a temporary directory, makes it the resource
 * root, and checks what can be read through it. Paths are judged by where they really lead, so a
 * link is followed when it stays inside the root and refused when it leaves. A refused or failed
 * load gives an empty result and one logged error, so most tests check the return value and the
 * captured log together. The root and the JSON cache are shared static state, which is why the
 * fixture puts the root back. The last test covers how the root itself is chosen, using the
 * process environment.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "platform/log/debug.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk when this
// returns. An existing file is overwritten, which the cache test relies on.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A bundle reached through a linked root, with links inside it that stay in or lead out.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path bundle = _dir.Path() / "bundle";
        WriteFile(bundle / "text" / "hello.txt", "hello");
        WriteFile(bundle / "settings" / "layers.json", R"({"layers": ["Default", "Map", "Ramps"]})");
        // The stray bracket is the eighth character of the third line, which is the position the
        // error message has to give.
        WriteFile(bundle / "broken.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n");
        // 1e400 is well-formed JSON but beyond the range of a double, about 1.8e308, so it fails
        // as a number and not as syntax.
        WriteFile(bundle / "huge.json", R"({"a": 1e400})");
        WriteFile(_dir.Path() / "outside" / "secret.txt", "secret");
        fs::create_directory_symlink(bundle / "settings", bundle / "settings_link");
        fs::create_directory_symlink(_dir.Path() / "outside", bundle / "outside_link");
        fs::create_symlink(_dir.Path() / "outside" / "secret.txt", bundle / "secret_link.txt");
        fs::create_directory_symlink(bundle, _dir.Path() / "bundle_link");
        // The root is given through a link, so a check that compared unresolved paths with this
        // one would misjudge the files inside.
        Resources::SetRoot(_dir.Path() / "bundle_link");
    }
    // The root is static and would otherwise keep pointing into this test's temporary folder.
    void TearDown() override { Resources::SetRoot(Resources::FindRoot().root); }

    TempDir _dir;
    LogCapture _log;
};

// An empty error means that loading must succeed without logging anything.
struct PathCase {
    std::string path;
    std::optional<std::string> text;  // what LoadText gives
    std::string error;                // a part of the one error line, which also names the path
};

TEST_F(ResourcesTest, LoadsTextOnlyFromInsideTheRoot) {
    const std::string secret = (_dir.Path() / "outside" / "secret.txt").string();
    // Any '..' is refused, even in "text/../text/hello.txt", which would end up inside the root.
    // The NUL case passes its length, 14 + 1 + 4 = 19, because a string built from the bare
    // literal would stop at the NUL and become the valid "text/hello.txt".
    const std::vector<PathCase> cases = {
        {"text/hello.txt", "hello", ""},
        {"./text//hello.txt", "hello", ""},
        {"settings_link/layers.json", R"({"layers": ["Default", "Map", "Ramps"]})", ""},
        {secret, std::nullopt, "absolute"},
        {"/etc/passwd", std::nullopt, "absolute"},
        {"../outside/secret.txt", std::nullopt, "'..'"},
        {"text/../../outside/secret.txt", std::nullopt, "'..'"},
        {"text/../text/hello.txt", std::nullopt, "'..'"},
        {"", std::nullopt, "empty"},
        {std::string("text/hello.txt\0.png", 19), std::nullopt, "NUL"},
        {"outside_link/secret.txt", std::nullopt, "symbolic link"},
        {"secret_link.txt", std::nullopt, "symbolic link"},
        {"text/missing.txt", std::nullopt, "missing file"},
        {"text", std::nullopt, "not a regular file"},
    };
    for (const PathCase& testCase : cases) {
        SCOPED_TRACE("path '" + testCase.path + "'");
        // Cleared for each case, so that exactly one error can be asked of each path.
        _log.Clear();
        EXPECT_EQ(Resources::LoadText(testCase.path), testCase.text);
        if (testCase.error.empty()) {
            EXPECT_TRUE(_log.Entries().empty());
        } else {
            // An ASSERT, because the lines below index the first entry.
            ASSERT_EQ(_log.Entries().size(), 1u);
            EXPECT_EQ(_log.Entries()[0].level, LogLevel::Error);
            EXPECT_NE(_log.Entries()[0].message.find(testCase.error), std::string::npos)
                << _log.Entries()[0].message;
            EXPECT_NE(_log.Entries()[0].message.find("'" + testCase.path + "'"), std::string::npos);
        }
    }
}

TEST_F(ResourcesTest, ResolvesToTheRealPlaceAndTellsWhatExists) {
    // The temporary folder may itself be reached through links, so the expected paths start from
    // its canonical form.
    const fs::path real = fs::canonical(_dir.Path() / "bundle");
    EXPECT_EQ(Resources::Root(), real);
    EXPECT_EQ(Resources::Resolve("settings_link/layers.json"), real / "settings" / "layers.json");
    // A file that does not exist yet still resolves, so a caller can get its place without an
    // error.
    EXPECT_EQ(Resources::Resolve("text/not_yet.txt"), real / "text" / "not_yet.txt");
    EXPECT_TRUE(Resources::Exists("text/hello.txt"));
    EXPECT_FALSE(Resources::Exists("text/not_yet.txt"));
    EXPECT_TRUE(_log.Entries().empty()) << "asking whether a file exists is not an error";
    // Unlike a file that is merely absent, a path leading out of the root is reported even when
    // only its existence is asked.
    EXPECT_FALSE(Resources::Exists("outside_link/secret.txt"));
    EXPECT_EQ(_log.Count(LogLevel::Error, "symbolic link"), 1u);
}

TEST_F(ResourcesTest, ParsesJsonOnceAndSharesIt) {
    // The name may omit ".json". The same pointer comes back for the full name below, so both
    // spellings share one cached document.
    const nlohmann::json* layers = Resources::LoadJson("settings/layers");
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ((*layers)["layers"][2], "Ramps");
    EXPECT_EQ(Resources::LoadJson("settings/layers.json"), layers);

    // The file now holds an empty list, but the cached three layers are still served until
    // ClearCache forces a new read.
    WriteFile(_dir.Path() / "bundle" / "settings" / "layers.json", R"({"layers": []})");
    EXPECT_EQ((*Resources::LoadJson("settings/layers"))["layers"].size(), 3u) << "served from the cache";
    Resources::ClearCache();
    EXPECT_EQ((*Resources::LoadJson("settings/layers"))["layers"].size(), 0u);
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(ResourcesTest, ReportsBadJsonFilesWithWhereTheyWentWrong) {
    struct JsonCase {
        const char* path;
        const char* error;
    };
    // Paths are given without the extension, while the messages name the file with ".json" added.
    const std::vector<JsonCase> cases = {
        {"broken", "malformed JSON in 'broken.json' at line 3, column 8"},
        {"huge", "malformed JSON in 'huge.json': number overflow parsing '1e400'"},
        {"settings/none", "missing file 'settings/none.json'"},
        {"../outside/secret", "refused path '../outside/secret.json'"},
    };
    for (const JsonCase& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        _log.Clear();
        EXPECT_EQ(Resources::LoadJson(testCase.path), nullptr);
        EXPECT_EQ(_log.Count(LogLevel::Error, testCase.error), 1u)
            << (_log.Entries().empty() ? "" : _log.Entries()[0].message);
    }
}

// One order for the app and the default root: the requested folder, then the environment, then
// the folder beside the executable (in a build tree, the link to the checkout's resources).
TEST(ResourceRootTest, ComesFromTheRequestThenTheEnvironmentThenBesideTheExecutable) {
    const char* saved = std::getenv("VANTOR_RESOURCES");
    // The value is copied because setenv may invalidate the pointer from getenv. After that, the
    // pointer only tells whether the variable was set at all.
    const std::string previous = saved ? saved : "";
    TempDir dir;
    const fs::path requested = dir.Path() / "requested";
    const fs::path fromEnvironment = dir.Path() / "environment";
    fs::create_directories(requested);
    fs::create_directories(fromEnvironment);
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "resources";
    struct Case {
        fs::path requested;
        const char* environment;  // null: unset
        fs::path root;
        std::string problem;
    };
    // An empty variable counts as unset. A requested or environment folder that does not exist
    // gives a problem and an empty root; it does not fall through to the next source, so a
    // mistyped folder is noticed.
    const std::vector<Case> cases = {
        {requested, fromEnvironment.c_str(), requested, ""},
        {{}, fromEnvironment.c_str(), fromEnvironment, ""},
        {{}, "", beside, ""},
        {{}, nullptr, beside, ""},
        {dir.Path() / "missing",
         fromEnvironment.c_str(),
         {},
         "'" + (dir.Path() / "missing").string() + "' (from --resources) does not exist"},
        {{}, "/no/such/folder", {}, "'/no/such/folder' (from VANTOR_RESOURCES) does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested.string() + " / " + (c.environment ? c.environment : "(unset)"));
        if (c.environment) {
            setenv("VANTOR_RESOURCES", c.environment, 1);
        } else {
            unsetenv("VANTOR_RESOURCES");
        }
        ResourceRootChoice choice = Resources::FindRoot(c.requested);
        EXPECT_EQ(choice.root, c.root);
        if (c.problem.empty()) {
            EXPECT_EQ(choice.problem, "");
        } else {
            EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << choice.problem;
        }
    }
    // Unset and set-but-empty are restored as they were, since the environment is shared by the
    // whole process.
    if (saved) {
        setenv("VANTOR_RESOURCES", previous.c_str(), 1);
    } else {
        unsetenv("VANTOR_RESOURCES");
    }
}

}  // namespace
}  // namespace platform
