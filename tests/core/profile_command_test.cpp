/*
 * Runs the profile command against temporary data folders and checks its exit code, its output and
 * its log. A test first puts a store into the folder, or leaves it out, and then lets the command
 * print the profile to a string stream. Success gives code 0 and JSON on the stream; the failures
 * tested give 1 or 2, an error in the log and an empty stream.
 */
#include "app/profile_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

// Parsing throws when the output is not valid JSON, so a wrong exit code with an empty stream also
// ends the calling test.
nlohmann::json RunProfile(const std::filesystem::path& dataDir, int expectedCode = 0) {
    std::ostringstream out;
    EXPECT_EQ(RunProfileCommand({}, dataDir, out), expectedCode);
    return nlohmann::json::parse(out.str());
}

TEST(ProfileCommandTest, FirstLaunchProfileInTheIssuesKeyOrder) {
    TempDir dir;
    // Opening creates the empty store that the command needs; a folder without one gives code 1.
    platform::SqliteStore::Open(dir.Path());
    LogCapture capture;
    std::ostringstream out;
    ASSERT_EQ(RunProfileCommand({}, dir.Path(), out), 0);
    // The raw text is compared because nlohmann::json sorts its keys when it parses, which would
    // hide a change in their order.
    EXPECT_EQ(out.str(),
              "{\n"
              "  \"CurrentLevel\": 1,\n"
              "  \"CurrentScore\": 0,\n"
              "  \"BestScore\": 0,\n"
              "  \"CoinsCount\": 0,\n"
              "  \"KeysCount\": 0,\n"
              "  \"CurrentSkin\": 10,\n"
              "  \"SecondarySkin\": 100,\n"
              "  \"UnlockedSkins\": [\n    10\n  ],\n"
              "  \"CurrentAccumulationProgress\": 0,\n"
              "  \"CurrentDay\": 1,\n"
              "  \"LastDailyReward\": \"01/01/0001 00:00:00\",\n"
              "  \"VibrationMuted\": false,\n"
              "  \"SoundsMuted\": false,\n"
              "  \"MusicMuted\": false,\n"
              "  \"NoAds\": false\n"
              "}\n");
}

TEST(ProfileCommandTest, ShowsTheProfileAsTheGameReadsItAndWritesNothing) {
    TempDir dir;
    {
        // The inner block lets go of this handle before the command opens the same folder.
        auto store = platform::SqliteStore::Open(dir.Path());
        ASSERT_TRUE(store);
        store->SetInt("clevel", 12);
        store->SetInt("coins", 480);
        store->SetString("skins", "10-1-1-0-0,12-2-1-1-0");
        // Muting takes a stored 1: the 2 here reads as not muted, while the 1 for music reads as
        // muted.
        store->SetInt("vibration", 2);
        store->SetInt("music", 1);
        store->SetString("lreward", "not a date");
        store->SetInt("noads", 1);
    }
    LogCapture capture;
    nlohmann::json profile = RunProfile(dir.Path());
    EXPECT_EQ(profile["CurrentLevel"], 12);
    EXPECT_EQ(profile["CoinsCount"], 480);
    EXPECT_EQ(profile["UnlockedSkins"], nlohmann::json::array({10, 12}));
    EXPECT_EQ(profile["VibrationMuted"], false);
    EXPECT_EQ(profile["MusicMuted"], true);
    EXPECT_EQ(profile["LastDailyReward"], "01/01/0001 00:00:00");
    EXPECT_EQ(profile["NoAds"], true);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'lreward' is unreadable"), 1u);

    // The unreadable date is shown as the earliest date but stays in the store as it was. Seven
    // entries were written above, so a count of seven shows that no default, such as a best score,
    // was added.
    auto store = platform::SqliteStore::Open(dir.Path());
    EXPECT_EQ(store->GetString("lreward"), "not a date");
    EXPECT_EQ(store->All().size(), 7u);
}

TEST(ProfileCommandTest, WithoutAStoreFailsAndCreatesNothing) {
    TempDir dir;
    LogCapture capture;
    std::ostringstream out;
    // The first call names a folder that does not exist, the second an existing folder without a
    // store; both give 1 but log different errors.
    EXPECT_EQ(RunProfileCommand({}, dir.Path() / "missing", out), 1);
    EXPECT_EQ(RunProfileCommand({}, dir.Path(), out), 1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error, "there is no data folder"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "there is no saved data in"), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ProfileCommandTest, RefusesArguments) {
    TempDir dir;
    LogCapture capture;
    std::ostringstream out;
    // This folder has no store either, yet the code is 2 and not 1, so the arguments are checked
    // before the store.
    EXPECT_EQ(RunProfileCommand({"extra"}, dir.Path(), out), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error, "profile: takes no arguments"), 1u);
}

}  // namespace
