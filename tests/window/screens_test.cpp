// Scripted window runs of the vantor executable: --screenshot writes the frame asked for, and
// each screen draws something where it should (never compared pixel by pixel).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Luminance in [0, 1] at a point given in fractions of the picture (origin top left).
    float Luminance(float fx, float fy) const {
        int x = std::min(width - 1, static_cast<int>(fx * static_cast<float>(width)));
        int y = std::min(height - 1, static_cast<int>(fy * static_cast<float>(height)));
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x)) *
                                       4];
        return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
    }
    // Distinct luminance levels along a row between two fractions: text and shapes make many.
    int LevelsAlongRow(float fy, float from, float to) const {
        std::array<bool, 32> seen{};
        int levels = 0;
        for (float fx = from; fx < to; fx += 0.005f) {
            int level = std::min(31, static_cast<int>(Luminance(fx, fy) * 32));
            if (!seen[static_cast<std::size_t>(level)]) ++levels;
            seen[static_cast<std::size_t>(level)] = true;
        }
        return levels;
    }
    // Share of the pixels between two heights (fractions) with a channel at its top value.
    float ClippedShare(float fromY, float toY) const {
        int clipped = 0, total = 0;
        for (int y = static_cast<int>(fromY * static_cast<float>(height));
             y < static_cast<int>(toY * static_cast<float>(height)); ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p =
                    &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4];
                clipped += std::max({p[0], p[1], p[2]}) >= 253 ? 1 : 0;
                ++total;
            }
        return total ? static_cast<float>(clipped) / static_cast<float>(total) : 1.0f;
    }
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vantor";
        ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
        dataDir = std::filesystem::temp_directory_path() /
                  ("vantor-screens-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Runs the game in the window for `frames` frames and loads the screenshot of the last one.
    Picture Shot(const std::string& arguments, int frames) {
        std::filesystem::path file = dataDir / "shot.png";
        // The single quotes keep paths with spaces in one piece for the shell.
        std::string command = "'" + binary.string() + "' --data-dir '" + dataDir.string() +
                              "' --screenshot '" + file.string() + "' --frames " + std::to_string(frames) +
                              " " + arguments + " >/dev/null 2>&1";
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and cannot
        // be used in a function that returns a Picture.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Picture picture;
        int channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which the four-byte indexing in
        // Luminance relies on; channels receives the file's own count and is not used.
        unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
        if (!data) return picture;
        picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
        return picture;
    }

    std::filesystem::path binary;
    std::filesystem::path dataDir;
};

TEST_F(ScreensTest, ConsentWindowOnAFreshInstall) {
    // No flags and an empty data directory: the consent window has to appear by itself within 90
    // frames.
    Picture picture = Shot("", 90);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    EXPECT_GT(picture.Luminance(0.5f, 0.5f), 0.8f) << "the consent panel fills the middle";
    EXPECT_GE(picture.LevelsAlongRow(0.245f, 0.2f, 0.8f), 4) << "its title is written across the top";
}

TEST_F(ScreensTest, MainScreenAndSettingsWindow) {
    Picture main = Shot("--consent-flow off --shoot-when Gui/Canvas/MainScreen", 3000);
    ASSERT_EQ(main.width, 540);
    EXPECT_GE(main.LevelsAlongRow(0.33f, 0.25f, 0.75f), 3) << "the title across the upper third";
    EXPECT_GE(main.LevelsAlongRow(0.86f, 0.02f, 0.3f), 3) << "the cars button at the bottom left";

    Picture settings = Shot(
        "--consent-flow off --tap Gui/Canvas/MainScreen/Content/SettingsButton --shoot-when "
        "Gui/Canvas/SettingsWindow",
        3000);
    ASSERT_EQ(settings.width, 540);
    EXPECT_GE(settings.LevelsAlongRow(0.24f, 0.3f, 0.7f), 3) << "the window's title";
    EXPECT_GE(settings.LevelsAlongRow(0.435f, 0.2f, 0.85f), 3) << "a switch row in the middle";
    EXPECT_LT(settings.Luminance(0.5f, 0.05f), main.Luminance(0.5f, 0.05f))
        << "the window dims what lies under it";
}

TEST_F(ScreensTest, TheGarageShowsTheWornCarInItsPreview) {
    Picture garage = Shot(
        "--consent-flow off --tap Gui/Canvas/MainScreen/Content/SkinsButton --shoot-when "
        "Gui/Canvas/SkinsWindow",
        3000);
    ASSERT_EQ(garage.width, 540);
    EXPECT_GE(garage.LevelsAlongRow(0.27f, 0.2f, 0.8f), 5)
        << "a car on its turntable across the preview area";
}

// Sunlit ground and walls keep their colour: a bright palette under the sun must not clip to flat
// white or neon over the play area (between the counters at the top and the banner at the bottom;
// labels and smoke puffs may touch white).
TEST_F(ScreensTest, NoArenaClipsToFlatColourInPlay) {
    for (const char* arena :
         {"island_ring", "stepped_plateau", "city_block", "narrow_bridge", "open_field"}) {
        Picture picture =
            Shot(std::string("--consent-flow off --autoplay --debug-level levels/") + arena, 90);
        ASSERT_EQ(picture.width, 540) << arena;
        EXPECT_LT(picture.ClippedShare(0.14f, 0.9f), 0.05f) << arena;
    }
}

// In a window the privacy policy opens in the desktop's handler (xdg-open, started without a shell;
// a stand-in on PATH records what it was asked to open).
TEST_F(ScreensTest, ThePrivacyLinkOpensInTheDesktopsHandler) {
    const std::filesystem::path bin = dataDir / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path opened = dataDir / "opened";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << opened.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::filesystem::path log = dataDir / "run.log";
    std::string command = "PATH='" + bin.string() + "':\"$PATH\" '" + binary.string() + "' --data-dir '" +
                          dataDir.string() + "' --screenshot '" + (dataDir / "shot.png").string() +
                          "' --frames 240 --tap OmbrixGDPRCanvas/Content/Panel/PrivacyLink >/dev/null 2>'" +
                          log.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    for (int wait = 0; wait < 50 && !std::filesystem::exists(opened); ++wait) ::usleep(100000);
    std::ifstream openedFile(opened);
    std::string url;
    std::getline(openedFile, url);
    EXPECT_EQ(url.rfind("https://", 0), 0u) << "the handler was asked to open '" << url << "'";
    std::ifstream logFile(log);
    const std::string text((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Scripted tap on OmbrixGDPRCanvas/Content/Panel/PrivacyLink"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("link not opened"), std::string::npos) << text;
}

// The shot at the frame asked for is what the run was for, though the autoplay played no level yet.
TEST_F(ScreensTest, AnAutoplayRunStoppedAtItsShotSucceeds) {
    Picture picture = Shot("--consent-flow off --autoplay --levels 3", 60);
    EXPECT_EQ(picture.width, 540);
}

// A series of pictures on the game clock: one at each interval from its start, the frames between not drawn.
TEST_F(ScreensTest, ShotsArePicturesEveryIntervalOfGameTime) {
    const std::filesystem::path shots = dataDir / "shots";
    std::string command = "'" + binary.string() + "' --data-dir '" + dataDir.string() + "' --shots '" +
                          shots.string() +
                          "' --shot-every 0.5 --shots-from 0.2 --frames 100 --consent-flow off --autoplay "
                          "--debug-level levels/open_field >/dev/null 2>&1";
    std::system(command.c_str());
    // 100 steps are 2 s of game time: pictures at 0.2, 0.7, 1.2 and 1.7 s.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"shot-0000.png", "shot-0001.png", "shot-0002.png", "shot-0003.png"}));
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load((shots / "shot-0003.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    stbi_image_free(data);
    EXPECT_EQ(width, 540);
}

TEST_F(ScreensTest, ScreenshotNeedsAWindow) {
    // The variable is set in front of the command, so it applies to that one process. With a
    // driver name SDL does not know no window can open, and the run must fail with a non-zero code
    // and leave no picture behind.
    std::string command = "SDL_VIDEODRIVER=no-such-driver '" + binary.string() + "' --data-dir '" +
                          dataDir.string() + "' --screenshot '" + (dataDir / "x.png").string() +
                          "' --frames 2 >/dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "x.png"));
}

}  // namespace
