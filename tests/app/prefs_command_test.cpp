#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/store/file_size_limit.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string error;  // a part of the logged error, when the step fails
};

// One session against one data folder; each step sees what the earlier ones wrote.
TEST(PrefsCommandTest, EditsAndShowsTheSavedData) {
    const std::vector<Step> steps = {
        {{"dump"}, 0, "{}\n", ""},
        {{"set", "coins", "250"}, 0, "", ""},
        {{"get", "coins"}, 0, "250\n", ""},
        {{"set", "coins", "lots"}, 2, "", "'coins' holds an integer"},
        {{"set", "clevel", "99999999999"}, 2, "", "'clevel' holds an integer"},
        {{"set", "clevel", " 3"}, 2, "", "'clevel' holds an integer"},
        {{"set", "clevel", ""}, 2, "", "'clevel' holds an integer"},
        {{"get", "clevel"}, 1, "", "no key 'clevel'"},
        {{"get", "coins"}, 0, "250\n", ""},
        {{"set", "skins", "12"}, 0, "", ""},
        {{"set", "mystery", "-7"}, 0, "", ""},
        {{"set", "motto", "go fast"}, 0, "", ""},
        {{"set", "bytes", "\xff"}, 0, "", ""},
        {{"get", "motto"}, 0, "go fast\n", ""},
        {{"dump"},
         0,
         "{\n  \"bytes\": \"\xef\xbf\xbd\",\n  \"coins\": 250,\n  \"motto\": \"go fast\",\n  \"mystery\": "
         "-7,\n"
         "  \"skins\": \"12\"\n}\n",
         ""},
        {{"reset"}, 0, "", ""},
        {{"dump"}, 0, "{}\n", ""},
        {{}, 2, "", "missing a command"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"get"}, 2, "", "wrong number of arguments"},
        {{"set", "coins"}, 2, "", "wrong number of arguments"},
        {{"dump", "extra"}, 2, "", "wrong number of arguments"},
    };
    TempDir dir;
    for (const Step& step : steps) {
        std::string line;
        for (const std::string& arg : step.args) line += arg + " ";
        SCOPED_TRACE("prefs " + line);
        LogCapture log;
        std::ostringstream out;
        EXPECT_EQ(RunPrefsCommand(step.args, dir.Path(), out), step.code);
        EXPECT_EQ(out.str(), step.out);
        if (step.error.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error, step.error), 1u);
        }
    }
}

TEST(PrefsCommandTest, FailsWhenTheDataFolderIsUnusable) {
    TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(RunPrefsCommand({"set", "coins", "1"}, dir.Path() / "file", out), 1);
    EXPECT_EQ(RunPrefsCommand({"dump"}, dir.Path() / "file", out), 1);
    EXPECT_EQ(out.str(), "");
}

// The game holds the database open, so the command opens it without creating any file and its
// commit is the first write to hit the full disk.
TEST(PrefsCommandTest, ReportsAWriteThatDidNotReachTheDisk) {
    TempDir dir;
    auto game = platform::SqliteStore::Open(dir.Path());
    game->SetInt("coins", 1);
    LogCapture log;
    std::ostringstream out;
    {
        FileSizeLimit full(1);
        EXPECT_EQ(RunPrefsCommand({"set", "coins", "2"}, dir.Path(), out), 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save 'coins'"), 1u);
    EXPECT_EQ(RunPrefsCommand({"get", "coins"}, dir.Path(), out), 0);
    EXPECT_EQ(out.str(), "1\n");
}

}  // namespace
