/*
 * Runs the prefs command in-process against throwaway data folders and checks its exit code,
 * printed output and logged errors and warnings. In these tests 0 means done, 1 means the store
 * was absent, lacked the key or could not be used, and 2 means the arguments or the value were
 * refused. One table-driven session covers the everyday commands, and the other tests set up a
 * state it cannot reach: an unusable folder, a reset, a store held open and a failed write. Checks
 * through a later read or a raw database show what really reached the store.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/store/file_size_limit.h"
#include "platform/store/raw_database.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

// One command and all it may produce: `out` is compared whole, while `error` and `warning` are
// substrings. An empty `error` or `warning` demands that nothing of that level is logged.
struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string error;         // a part of the logged error, when the step fails
    std::string warning = {};  // a part of the logged warning, when there is one
};

// One session against one data folder; each step sees what the earlier ones wrote.
TEST(PrefsCommandTest, EditsAndShowsTheSavedData) {
    // With the leading 'x' added in the table this makes 120 * 1024 + 1 = 122881 bytes, the size
    // the error must report in place of the whole value.
    const std::string huge(120 * 1024, '7');
    // Order matters: the first two rows need a folder without a store, and the first `set` creates
    // it. Later reads prove that refused edits left no trace, as `get coins` still prints 250
    // after "-50" was refused. A key the game does not read is stored with a warning, so `coin`
    // turns up in the dump, where numbers stay unquoted and the invalid byte \xff becomes the
    // replacement character.
    const std::vector<Step> steps = {
        {{"dump"}, 1, "", "there is no saved data in"},
        {{"get", "coins"}, 1, "", "there is no saved data in"},
        {{"set", "coins", "250"}, 0, "", ""},
        {{"get", "coins"}, 0, "250\n", ""},
        {{"set", "coins", "lots"}, 2, "", "'coins' holds an integer"},
        {{"set", "clevel", "99999999999"}, 2, "", "'clevel' holds an integer"},
        {{"set", "clevel", " 3"}, 2, "", "'clevel' holds an integer"},
        {{"set", "clevel", ""}, 2, "", "'clevel' holds an integer"},
        {{"set", "clevel", "x" + huge},
         2,
         "",
         "'x777777777777777777777777777777777777777...' (122881 bytes) is not"},
        {{"set", "PLAYER_COHORT_SENDED", "variant_a"}, 0, "", ""},
        {{"get", "PLAYER_COHORT_SENDED"}, 0, "variant_a\n", ""},
        {{"set", "coin", "500"},
         0,
         "",
         "",
         "the game does not read 'coin' (the nearest key it reads is 'coins')"},
        {{"get", "clevel"}, 1, "", "no key 'clevel'"},
        {{"get", "coins"}, 0, "250\n", ""},
        // Values the game would clamp or skip when it loads are refused, and nothing is written.
        {{"set", "coins", "-50"}, 2, "", "'coins' must be from 0 to 2147483647 and '-50' is not"},
        {{"set", "clevel", "0"}, 2, "", "'clevel' must be from 1 to"},
        {{"set", "accprogress", "101"}, 2, "", "'accprogress' must be from 0 to 100"},
        {{"set", "skins", "1,2,banana"}, 2, "", "'banana' is not a skin index"},
        {{"set", "skins", ""}, 2, "", "would not read '' as 'skins'"},
        {{"set", "skinstates", "12-2-1-1-0,12-1-1-0-0"}, 2, "", "skin 12 has two states"},
        {{"set", "lreward", "yesterday"}, 2, "", "it is not a date and time"},
        {{"get", "coins"}, 0, "250\n", ""},
        {{"set", "lreward", "03/04/2024 17:05:09"}, 0, "", ""},
        {{"set", "skins", "12"}, 0, "", ""},
        {{"set", "mystery", "-7"}, 0, "", "", "the game does not read 'mystery'"},
        {{"set", "motto", "go fast"}, 0, "", "", "the game does not read 'motto'"},
        {{"set", "bytes", "\xff"}, 0, "", "", "the game does not read 'bytes'"},
        {{"get", "motto"}, 0, "go fast\n", ""},
        {{"dump"},
         0,
         "{\n  \"PLAYER_COHORT_SENDED\": \"variant_a\",\n  \"bytes\": \"\xef\xbf\xbd\",\n  \"coin\": 500,\n"
         "  \"coins\": 250,\n  \"lreward\": \"03/04/2024 17:05:09\",\n  \"motto\": \"go fast\",\n"
         "  \"mystery\": -7,\n  \"skins\": \"12\"\n}\n",
         ""},
        {{}, 2, "", "missing a command"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"get"}, 2, "", "wrong number of arguments"},
        {{"set", "coins"}, 2, "", "wrong number of arguments"},
        {{"dump", "extra"}, 2, "", "wrong number of arguments"},
    };
    // Declared outside the loop so that the steps share one store; the log and the output are new
    // for each step, so their counts cover that step alone.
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
            // Exactly one match, so a failure that is reported twice fails the step too.
            EXPECT_EQ(log.Count(LogLevel::Error, step.error), 1u);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), step.warning.empty() ? 0u : 1u);
        if (!step.warning.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Warning, step.warning), 1u);
        }
        // Bounds every message, which catches an oversized value echoed in full, such as the
        // 122881-byte one.
        for (const platform::LogEntry& entry : log.Entries()) EXPECT_LT(entry.message.size(), 300u);
    }
}

TEST(PrefsCommandTest, FailsWhenTheDataFolderIsUnusable) {
    TempDir dir;
    // A regular file stands where the data folder should be, so no store can be opened or created
    // beneath it.
    std::ofstream(dir.Path() / "file") << "x";
    LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(RunPrefsCommand({"set", "coins", "1"}, dir.Path() / "file", out), 1);
    EXPECT_EQ(RunPrefsCommand({"dump"}, dir.Path() / "file", out), 1);
    EXPECT_EQ(out.str(), "");
}

TEST(PrefsCommandTest, ResetKeepsADatedCopyAndSaysWhere) {
    TempDir dir;
    // The store is a temporary that is released at the end of this statement. Kept open, it would
    // make the reset fail, as the test with a running game shows.
    platform::SqliteStore::Open(dir.Path())->SetInt("coins", 4158);
    LogCapture log;
    std::ostringstream out;
    ASSERT_EQ(RunPrefsCommand({"reset"}, dir.Path(), out), 0);
    std::smatch where;
    const std::string said = out.str();
    ASSERT_TRUE(std::regex_search(said, where, std::regex("kept in '(.*prefs\\.db\\.backup-\\d{8}-\\d{6})'")))
        << said;
    // The copy is opened as a plain database at the path the command printed, so both the message
    // and the content of the copy are proved.
    EXPECT_EQ(RawDatabase(where[1].str()).Rows("SELECT key, int_value FROM prefs"),
              std::vector<std::string>{"coins|4158"});
    EXPECT_TRUE(platform::SqliteStore::Open(dir.Path(), platform::StoreAccess::Read)->All().empty());
    // Emptied so that the prefix check below sees only what the second reset prints.
    out.str("");
    EXPECT_EQ(RunPrefsCommand({"reset"}, dir.Path(), out), 0);
    EXPECT_EQ(out.str().rfind("Nothing to reset", 0), 0u) << "an empty store needs no copy";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
}

TEST(PrefsCommandTest, EditsAreRefusedWhileAGameHoldsTheDataFolder) {
    TempDir dir;
    // Held in a variable to the end of the test, standing for a running game.
    auto game = platform::SqliteStore::Open(dir.Path());
    game->SetInt("coins", 153);
    LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(RunPrefsCommand({"set", "coins", "0"}, dir.Path(), out), 1);
    EXPECT_EQ(RunPrefsCommand({"reset"}, dir.Path(), out), 1);
    // One error from each refused command; `get` is still allowed and prints the only output.
    EXPECT_EQ(log.Count(LogLevel::Error, "is using it"), 2u);
    EXPECT_EQ(RunPrefsCommand({"get", "coins"}, dir.Path(), out), 0);
    EXPECT_EQ(out.str(), "153\n");
    EXPECT_EQ(game->GetInt("coins"), 153);
}

// A reader keeps the journal files in place, so the command opens the database without creating
// any file and its commit is the first write to hit the full disk.
TEST(PrefsCommandTest, ReportsAWriteThatDidNotReachTheDisk) {
    TempDir dir;
    platform::SqliteStore::Open(dir.Path())->SetInt("coins", 1);
    RawDatabase reader(dir.Path() / "prefs.db");
    // The read is also what makes this connection touch the database before the command runs.
    ASSERT_EQ(reader.Rows("SELECT int_value FROM prefs"), std::vector<std::string>{"1"});
    LogCapture log;
    std::ostringstream out;
    {
        // The limit lasts only for this block, so the `get` afterwards runs without it and shows
        // that the old value survived.
        FileSizeLimit full(1);
        EXPECT_EQ(RunPrefsCommand({"set", "coins", "2"}, dir.Path(), out), 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save 'coins'"), 1u);
    EXPECT_EQ(RunPrefsCommand({"get", "coins"}, dir.Path(), out), 0);
    EXPECT_EQ(out.str(), "1\n");
}

}  // namespace
