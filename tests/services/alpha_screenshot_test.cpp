// The screenshot tool's files: names from the product and the local time, never a path out of the
// folder, and a second shot of the same second numbered instead of replacing the first. Headless
// runs have nothing to render: an error and no file.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "services/ombrix_alpha_screenshot.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder of its own, removed on both sides of the test, so files left by
// an aborted run cannot change the numbering of new ones.
class AlphaScreenshotTest : public EngineTest {
protected:
    // The process id keeps parallel runs apart and the test name keeps tests of one process apart.
    // The folder is only named and cleared here, not created.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vantor-shots-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder;
};

TEST_F(AlphaScreenshotTest, FileNamesAreTheProductAndTheSortableLocalTimeWithoutSeparators) {
    // The zone is copied before setenv, because the pointer from getenv may no longer be valid
    // once the variable changes.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* product;
        const char* expected;
    };
    // Only the separators and the newline go; the dots stay. "../../etc/Vantor" loses three
    // slashes and becomes "....etcVantor", a plain file name. An empty product leaves a name that
    // begins with the underscore.
    const Case cases[] = {
        {"Vantor", "Vantor_2021-03-14T09_26_53.png"},
        {"../../etc/Vantor", "....etcVantor_2021-03-14T09_26_53.png"},
        {"a\\b\nc", "abc_2021-03-14T09_26_53.png"},
        {"", "_2021-03-14T09_26_53.png"},
    };
    // 1615714013 is 18700 days and 34013 seconds after the epoch: 14 March 2021, 9 h 26 min 53 s
    // in UTC, hence the fixed zone above.
    for (const Case& c : cases)
        EXPECT_EQ(OmbrixAlphaScreenshot::FileName(c.product, 1615714013), c.expected) << c.product;
    // A variable that was unset is removed again, since an empty TZ is not the same as none.
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(AlphaScreenshotTest, ShotsOfTheSameSecondAreNumberedAndNoneIsReplaced) {
    const std::string name = "Vantor_2021-03-14T09_26_53.png";
    const fs::path first = OmbrixAlphaScreenshot::WriteNew(folder / "Screenshots", name, {'1'});
    const fs::path second = OmbrixAlphaScreenshot::WriteNew(folder / "Screenshots", name, {'2'});
    const fs::path third = OmbrixAlphaScreenshot::WriteNew(folder / "Screenshots", name, {'3'});
    EXPECT_EQ(first, folder / "Screenshots" / name) << "the folder is made";
    EXPECT_EQ(second.filename(), "Vantor_2021-03-14T09_26_53_2.png");
    EXPECT_EQ(third.filename(), "Vantor_2021-03-14T09_26_53_3.png");
    EXPECT_EQ(Read(first), "1");
    EXPECT_EQ(Read(second), "2");
    EXPECT_EQ(Read(third), "3");

    // A folder that cannot be made (a file stands in its place): an error, nothing written.
    std::ofstream(folder / "blocked") << "x";
    platform::LogCapture log;
    // The blocking file could be made only because the writes above had already created the parent
    // folder.
    EXPECT_TRUE(OmbrixAlphaScreenshot::WriteNew(folder / "blocked", name, {'4'}).empty());
    EXPECT_TRUE(log.Contains("could not be written"));
}

TEST_F(AlphaScreenshotTest, HeadlessRunsRenderNothingAndWriteNothing) {
    auto& tool = scene().CreateGameObject("Camera").AddComponent<OmbrixAlphaScreenshot>();
    tool.gameObject().AddComponent<platform::Camera>();
    fs::create_directories(folder);
    const fs::path working = fs::current_path();
    // A path relative to the working directory would now land in the test's folder, where the last
    // check looks for it.
    fs::current_path(folder);
    platform::LogCapture log;
    EXPECT_TRUE(tool.Screenshot().rgba.empty());
    tool.SaveScreenshot();
    // The working directory belongs to the whole process, so it is put back before TearDown
    // deletes the folder. The checks above are EXPECTs, which do not return early and skip this
    // line.
    fs::current_path(working);
    EXPECT_TRUE(log.Contains("nothing renders in this run"));
    EXPECT_FALSE(fs::exists(folder / "Screenshots"));
}

}  // namespace
