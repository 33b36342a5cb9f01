// Whole runs of the vantor executable, headless: the autoplay's level lines against what the store
// holds afterwards, and a remotely assigned cohort kept for the next launch.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/profile_codec.h"
#include "platform/store/sqlite_store.h"

namespace {

// What one run of the executable left behind: stdout in output, stderr in errors. exitCode stays
// -1 when the command could not be started or did not exit normally, so such a run cannot pass for
// a success.
struct RunResult {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Gives each test a data folder path of its own and runs the executable on it through a shell.
// SetUp does not create the folder, because several tests check that a refused command has not
// created it either. Runs within one test share the folder, and so the saved progress, unless the
// test removes it in between.
class GameRunTest : public ::testing::Test {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        // The executable sits beside the test programs in the build folder.
        const char* binary = std::getenv("VANTOR_BINARY");
        // VANTOR_BINARY wins when it is set; otherwise the path comes from the link to the running
        // test program, so the working folder does not matter.
        _binary = binary
                      ? binary
                      : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vantor").string();
        ASSERT_TRUE(std::filesystem::exists(_binary)) << _binary;
        // Process id, random seed and test name together keep test programs that run side by side
        // out of each other's folders.
        dataDir = std::filesystem::temp_directory_path() /
                  ("vantor-run-" + std::to_string(::getpid()) + "-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise bring its saved
        // progress into this test.
        std::filesystem::remove_all(dataDir);
    }
    // Removes only the folder itself. Files named after it, such as ".stderr" and ".report", lie
    // beside it and are removed by the code that makes them.
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    RunResult Run(const std::string& arguments) {
        return RunAs("", "--data-dir '" + dataDir.string() + "' " + arguments);
    }

    // `prefix` goes before the executable (another user, for instance).
    RunResult RunAs(const std::string& prefix, const std::string& arguments) {
        // Lies beside the data folder, not in it: the shell could not open a file in a folder that
        // does not exist yet, and creating the folder here would spoil the tests that expect none.
        // The calling shell opens it, so it also works when the prefix switches to another user.
        std::filesystem::path errors = dataDir.string() + ".stderr";
        std::string command = prefix + " '" + _binary + "' " + arguments + " 2>'" + errors.string() + "'";
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        // A line longer than 4095 characters arrives in several pieces, which are simply appended
        // one after another.
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
        int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (FILE* file = std::fopen(errors.c_str(), "r")) {
            while (std::fgets(buffer.data(), buffer.size(), file)) result.errors += buffer.data();
            std::fclose(file);
        }
        std::filesystem::remove(errors);
        return result;
    }

    // Reads the store through the executable's own dump tool, so the game must have ended and let
    // go of the folder or at least allow reading. A failed dump gives an empty object, in which
    // every key counts as absent.
    nlohmann::json Prefs() {
        RunResult dump = Run("prefs dump");
        return dump.exitCode == 0 ? nlohmann::json::parse(dump.output) : nlohmann::json::object();
    }
    const std::string& Binary() const { return _binary; }

private:
    std::string _binary;
};

// Parses each non-empty line as JSON; a last line without a newline counts too. "{}\n\n{}" gives
// two values, as the empty line in the middle has end equal to start. Text that is not JSON throws
// and so fails the test, which keeps stray prints off stdout.
std::vector<nlohmann::json> Lines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (end > start) lines.push_back(nlohmann::json::parse(output.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

TEST_F(GameRunTest, AutoplayLinesMatchTheStoredProgress) {
    // Beside the data folder, because that folder does not exist yet and --report refuses a path
    // whose folder is missing.
    const std::filesystem::path report = dataDir.string() + ".report";
    RunResult run = Run("--headless --autoplay --levels 5 --seed 1 --report '" + report.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("differ from the profile"), std::string::npos)
        << "the store agrees at every line";
    std::vector<nlohmann::json> lines = Lines(run.output);
    // Five level lines and the closing session line.
    ASSERT_EQ(lines.size(), 6u);
    // A copy, not a reference: the next statement removes the element it comes from.
    const nlohmann::json closing = lines.back();
    lines.pop_back();
    EXPECT_EQ(closing["session"]["levels"], 5) << closing;
    const char* const arenas[] = {"island_ring", "stepped_plateau", "city_block", "narrow_bridge",
                                  "open_field"};
    // Goes up only on a win, so a lost level is expected again on the next line: win, lose, win
    // gives levels 1, 2, 2 and leaves 3 here. The entry and the arena follow from it, level 4
    // being entry 3, "narrow_bridge".
    int expectedLevel = 1;
    int best = 0;
    double playerSeconds = 0;
    double crowdSeconds = 0;
    for (const auto& line : lines) {
        playerSeconds += line["duration"].get<double>();
        // The upper bound for car time, as if no bot were ever destroyed; the 1 is the player's
        // car. A 20 s round with 5 bots adds 120 car-seconds.
        crowdSeconds += line["duration"].get<double>() * (line["bots"].get<double>() + 1);
        EXPECT_EQ(line["level"].get<int>(), expectedLevel) << line;
        EXPECT_EQ(line["entry"].get<int>(), (expectedLevel - 1) % 5) << line;
        EXPECT_GT(line["duration"].get<double>(), 0.0);
        const std::string result = line["result"];
        ASSERT_TRUE(result == "win" || result == "lose");
        // The round's figures: a real round on the entry's arena, decided by play.
        EXPECT_EQ(line["arena"], arenas[(expectedLevel - 1) % 5]) << line;
        const int bots = line["bots"].get<int>();
        EXPECT_GE(bots, 5) << line;  // the smallest crowd an arena fields
        // One count per cycle. Their sum must equal the number of bots on a win; a lost round may
        // end with bots still alive, so it is not checked there.
        const auto destroyed = line["destroyed"].get<std::vector<int>>();
        EXPECT_EQ(destroyed.size(), line["cycles"].get<std::size_t>()) << line;
        int gone = 0;
        for (int count : destroyed) gone += count;
        if (result == "win") {
            EXPECT_EQ(gone, bots) << line;
        }
        EXPECT_LE(line["botCyclesReached"].get<int>(), line["botCycles"].get<int>()) << line;
        // Every bot-cycle ends inside the zone or outside it for one cause.
        int missed = 0;
        for (const auto& [cause, count] : line["misses"].items()) missed += count.get<int>();
        // For example, 12 bot-cycles with 9 reached need misses that add up to 3, whatever their
        // causes.
        EXPECT_EQ(line["botCyclesReached"].get<int>() + missed, line["botCycles"].get<int>()) << line;
        EXPECT_GE(line["stillMax"].get<double>(), 0.0) << line;
        EXPECT_GE(line["coinsBanked"].get<int>(), 0) << line;
        EXPECT_GE(line["skinsOwned"].get<int>(), 1) << line;
        if (result == "win") ++expectedLevel;
        best = std::max(best, line["best"].get<int>());
    }
    // The cars alive: the player's car all round long, the bots until they are destroyed.
    const double carSeconds = closing["session"]["carSeconds"].get<double>();
    // The player's car alone would give about one times the played seconds, so the factor 1.5
    // shows that bots were counted as well. The upper bound below has one second of slack.
    EXPECT_GT(carSeconds, playerSeconds * 1.5) << closing;
    EXPECT_LE(carSeconds, crowdSeconds + 1.0) << closing;
    const nlohmann::json& last = lines.back();
    nlohmann::json prefs = Prefs();
    // Coins and scores may be absent from the store and then count as 0. The level must be there,
    // since reading a missing "clevel" as a number throws.
    EXPECT_EQ(prefs.value("coins", 0), closing["coinsBanked"].get<int>());
    // The store holds the level to play next, which is one more than the number of wins: five wins
    // leave 6.
    EXPECT_EQ(prefs["clevel"].get<int>(), expectedLevel);
    EXPECT_EQ(prefs.value("bscore", 0), best);
    // The current score outlives the last level only if that level was won; a loss puts it back to
    // 0.
    EXPECT_EQ(prefs.value("cscore", 0), last["result"] == "win" ? last["score"].get<int>() : 0);
    std::ifstream reportFile(report);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reportFile), std::istreambuf_iterator<char>()),
              run.output)
        << "the report holds the same lines";
    std::filesystem::remove(report);

    // The same seed replays the same levels, field for field.
    std::filesystem::remove_all(dataDir);
    // The folder has to be removed first, or the second run would go on from the saved level and
    // print other lines. Comparing the whole text also catches a change in field order or number
    // format.
    EXPECT_EQ(Run("--headless --autoplay --levels 5 --seed 1").output, run.output);
}

// Levels on the rewards cohort over launches a day apart (the clock moved on by a day each time):
// every launch claims its daily reward, the autoplay opens every reward window at some point and buys
// and wears a skin, and after each launch the store holds what its closing line says.
TEST_F(GameRunTest, TheRewardsCohortPlayedDayByDayOpensEveryWindowAndTheStoreAgrees) {
#ifdef __SANITIZE_ADDRESS__
    constexpr int kLaunches = 3;
    constexpr int kLevelsPerLaunch = 3;
#else
    constexpr int kLaunches = 6;
    constexpr int kLevelsPerLaunch = 5;
#endif
    // Summed over all launches, because a single launch need not open every window.
    std::map<std::string, int> openings;
    [[maybe_unused]] int bought = 0;  // checked only by the full-length run below
    [[maybe_unused]] int worn = 0;
    for (int launch = 0; launch < kLaunches; ++launch) {
        SCOPED_TRACE(launch);
        // The data folder is kept between launches, so coins, skins and the day count build up.
        // Each launch has its own seed and a clock 24 hours further on: the first runs at offset
        // 0, the third at 48.
        RunResult run = Run("--headless --autoplay --remote-cohort rewards --remote-delay 0 --levels " +
                            std::to_string(kLevelsPerLaunch) + " --seed " + std::to_string(launch + 1) +
                            " --clock-offset " + std::to_string(24 * launch));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors.find("differ from the profile"), std::string::npos)
            << "the store agrees at every line";
        std::vector<nlohmann::json> lines = Lines(run.output);
        ASSERT_EQ(lines.size(), kLevelsPerLaunch + 1u);
        const nlohmann::json& closing = lines.back();
        ASSERT_TRUE(closing.contains("session")) << closing;
        // Exactly one: the day's step in the clock makes a new reward due, and the levels of one
        // launch must not claim a second.
        EXPECT_EQ(closing["session"]["dailiesClaimed"], 1) << closing;
        for (const auto& [window, count] : closing["session"]["windowsOpened"].items())
            openings[window] += count.get<int>();
        bought += closing["session"]["skinsBought"].get<int>();
        worn += closing["session"]["skinsWorn"].get<int>();

        nlohmann::json prefs = Prefs();
        EXPECT_EQ(prefs.value("coins", 0), closing["coinsBanked"].get<int>());
        EXPECT_EQ(prefs.value("keys", 0), closing["keys"].get<int>());
        // The store keeps the skins as encoded text, so it is parsed and compared by count. With
        // no stored entry, "10" is parsed in its place.
        EXPECT_EQ(ParseSkinsList(prefs.value("skins", "10")).skins.size(),
                  closing["skinsOwned"].get<std::size_t>());
    }
    // One past the number of launches, so six launches leave 7.
    EXPECT_EQ(Prefs()["cday"].get<int>(), kLaunches + 1);
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer build's shorter run need not reach every window.
    for (const char* window : {"dailies", "adsChests", "prizeMachine", "customise"})
        EXPECT_GE(openings[window], 1) << window;
    EXPECT_GE(bought, 1);
    EXPECT_GE(worn, 1);
#endif
}

TEST_F(GameRunTest, FreshInstallsWithoutASeedDrawDifferentlyAndASeedDrawsTheSame) {
    // The first launch draws the player's nickname; each launch here is a fresh install.
    auto nickname = [&](const std::string& arguments) {
        std::filesystem::remove_all(dataDir);
        RunResult run = Run("--headless --autoplay --levels 1 " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return Prefs().value("player_nickname", nlohmann::json()).dump();
    };
    std::set<std::string> unseeded;
    for (int install = 0; install < 3; ++install) unseeded.insert(nickname(""));
    // Three installs must give at least two different names, which allows for two of them drawing
    // the same one by chance.
    EXPECT_GT(unseeded.size(), 1u) << *unseeded.begin();
    EXPECT_EQ(nickname("--seed 9"), nickname("--seed 9"));
}

TEST_F(GameRunTest, ARemoteCohortIsStoredAndTakenFromTheStoreNextLaunch) {
    RunResult first = Run("--headless --autoplay --levels 1 --remote-cohort variant_a --remote-delay 0");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(Prefs()["cohort"], "variant_a");
    // Same folder, other cohort: the stored variant_a must win although variant_b is offered
    // without delay.
    RunResult second = Run("--headless --autoplay --levels 1 --remote-cohort variant_b --remote-delay 0");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(second.errors.find("Player already in cohort -> variant_a"), std::string::npos);
    EXPECT_EQ(Prefs()["cohort"], "variant_a");
}

TEST_F(GameRunTest, ToolsPrintOnlyWhatWasAskedAndFailLoudly) {
    // Starts with no data folder, so this also shows that setting a value creates the store.
    EXPECT_EQ(Run("prefs set coins 42").exitCode, 0);
    RunResult get = Run("prefs get coins");
    EXPECT_EQ(get.exitCode, 0);
    // The value and a newline, nothing else, so a script can use the output as it is.
    EXPECT_EQ(get.output, "42\n");
    RunResult profile = Run("profile");
    EXPECT_EQ(nlohmann::json::parse(profile.output)["CoinsCount"], 42);
    EXPECT_NE(Run("prefs get no_such_key").exitCode, 0);
    EXPECT_NE(Run("--frames -3").exitCode, 0);
}

// Two copies of the game on one save: the second one and the editing tools are refused while the
// first holds the folder; reading still works.
TEST_F(GameRunTest, ARunningGameHoldsItsDataFolder) {
    // The test plays the part of the running game by opening the store in its own process. The
    // hold lasts until game.reset() below.
    auto game = platform::SqliteStore::Open(dataDir);
    ASSERT_NE(game, nullptr);
    // A value the refused commands would change: if "set coins 0" or "reset" got through, the read
    // further down would no longer print 4158.
    game->SetInt("coins", 4158);
    RunResult second = Run("--headless --frames 5");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("another copy of the game or a prefs tool is using it"), std::string::npos)
        << second.errors;
    EXPECT_NE(second.errors.find("Not starting"), std::string::npos) << second.errors;
    for (const char* edit : {"prefs set coins 0", "prefs reset"}) {
        RunResult refused = Run(edit);
        EXPECT_EQ(refused.exitCode, 1) << edit;
        EXPECT_NE(refused.errors.find("is using it"), std::string::npos) << edit << ": " << refused.errors;
    }
    EXPECT_EQ(Run("prefs get coins").output, "4158\n");
    // Letting go of the store must be enough for the next tool to write.
    game.reset();
    EXPECT_EQ(Run("prefs set coins 1").exitCode, 0);
}

TEST_F(GameRunTest, ReadingToolsNeedAStoreAndCreateNothing) {
    for (const char* tool : {"prefs dump", "prefs get coins", "profile"}) {
        RunResult run = Run(tool);
        EXPECT_EQ(run.exitCode, 1) << tool;
        EXPECT_EQ(run.output, "") << tool;
        EXPECT_NE(run.errors.find("there is no data folder"), std::string::npos)
            << tool << ": " << run.errors;
        // Checked after each tool, so that one creating the folder is named and does not hide
        // behind the next.
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << tool;
    }
}

TEST_F(GameRunTest, AFolderThatCannotHoldProgressStopsTheGameBeforePlay) {
    // An ordinary file where the data folder should be.
    std::ofstream(dataDir.string() + ".file") << "x";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--data-dir '" + dataDir.string() + ".file' --headless --frames 5", "it is not a folder"},
        {"--data-dir '' --headless --frames 5", "--data-dir must name a folder"},
    };
    for (const Case& testCase : cases) {
        // RunAs and not Run, because Run would put the fixture's own --data-dir in front.
        RunResult run = RunAs("", testCase.arguments);
        EXPECT_NE(run.exitCode, 0) << testCase.arguments;
        EXPECT_NE(run.errors.find(testCase.message), std::string::npos) << run.errors;
    }
    std::filesystem::remove(dataDir.string() + ".file");
}

// The store belongs to another user; this one may read it but not write the folder.
TEST_F(GameRunTest, AStoreTheUserMayOnlyReadIsReadButNotPlayedOn) {
    // The store is closed again at the end of this statement; kept open, it would hold the folder
    // and the game would be refused for that reason instead.
    platform::SqliteStore::Open(dataDir)->SetInt("coins", 42);
    std::string asReader;
    // Root is not bound by permission bits, so taking the write bit away would not stop it. Then
    // the commands run as uid 65534, which does not own the folder; any other user just loses the
    // write bit on it.
    if (geteuid() == 0) {
        asReader = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // Another user must reach the executable, its resources and the data folder: a checkout
        // or a temporary folder inside a private folder (root's home, say) is out of its reach.
        const std::string reach =
            asReader + " sh -c \"test -x '" + Binary() + "' && test -r '" +
            (std::filesystem::path(Binary()).parent_path() / "resources/scenes/main_scene.json").string() +
            "' && test -r '" + (dataDir / "prefs.db").string() + "'\"";
        if (std::system(reach.c_str()) != 0)
            GTEST_SKIP()
                << "another user (uid 65534) cannot reach " << Binary() << ", its resources or " << dataDir
                << ": the checkout or the temporary folder sits inside a folder only its owner may enter";
    } else {
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    const std::string folder = "--data-dir '" + dataDir.string() + "' ";
    RunResult dump = RunAs(asReader, folder + "prefs get coins");
    EXPECT_EQ(dump.exitCode, 0) << dump.errors;
    EXPECT_EQ(dump.output, "42\n");
    // Reading worked above, but play has to save progress, so the game ends with code 1 before it
    // starts.
    RunResult play = RunAs(asReader, folder + "--headless --frames 5");
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_NE(play.errors.find("it cannot be written"), std::string::npos) << play.errors;
    // Gives the owner full rights again, without which TearDown could not delete what is in the
    // folder.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

TEST_F(GameRunTest, BakeNavWritesMissingFilesLeavesCurrentOnesAndRefusesLevelsWithoutASurface) {
    // A bundle of its own: the layer names, one level with a surface naming its file, one without.
    const std::filesystem::path bundle = dataDir / "bundle";
    // The bundle lies inside the data folder, so TearDown removes it as well.
    std::filesystem::create_directories(bundle / "levels");
    std::filesystem::create_directories(bundle / "settings");
    std::filesystem::copy_file(
        std::filesystem::path(Binary()).parent_path() / "resources/settings/layers.json",
        bundle / "settings/layers.json");
    // The ground box is 1 high and centred at -0.5, so its top is at height 0, a flat 40 by 40
    // area to bake. It is a child of the object with the surface, as "Children" asks for.
    std::ofstream(bundle / "levels/yard.json") << R"({"name": "Yard",
        "components": [{"type": "NavMeshSurface", "collectObjects": "Children", "settings": "",
                        "bakedFile": "levels/yard.nav"}],
        "children": [{"name": "Ground", "layer": "Map", "position": [0, -0.5, 0],
                      "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})";
    std::ofstream(bundle / "levels/bare.json") << R"({"name": "Bare"})";
    const std::string tool = "--resources '" + bundle.string() + "' bake-nav";

    RunResult first = Run(tool);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // With no level named, the tool goes over the bundle. The exact text and exit code 0 show that
    // the level without a surface is passed over silently.
    EXPECT_EQ(first.output, "levels/yard: baked levels/yard.nav (it is missing)\n");
    EXPECT_GT(std::filesystem::file_size(bundle / "levels/yard.nav"), 100u);
    // Nothing has changed since the first run, so the file must be kept and reported as current.
    EXPECT_EQ(Run(tool).output, "levels/yard: levels/yard.nav is current\n");

    // Asked for by name, the same level is an error and no longer passed over.
    RunResult bare = Run(tool + " levels/bare");
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_NE(bare.errors.find("levels/bare has no NavMeshSurface naming a baked file"), std::string::npos);
}

// Each bad value gets one short line of its own and the usage exit code, before anything runs.
TEST_F(GameRunTest, BadOptionValuesGetOneShortMessageEach) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Besides plain nonsense, the values probe the edges: "nan" and "1e9" read as numbers but lie
    // outside the range, 99999999999 does not fit 32 bits, and 18446744073709551616 is one more
    // than the largest 64-bit seed. The last entries are well formed but name a folder or an
    // object that does not exist.
    const Case cases[] = {
        {"--levels 0", "--levels must be a whole number ≥ 1"},
        {"--levels abc", "--levels must be a whole number ≥ 1"},
        {"--levels 99999999999", "--levels must be a whole number ≥ 1"},
        {"--frames -1", "--frames must be a whole number ≥ 0"},
        {"--frames 2.5", "--frames must be a whole number ≥ 0"},
        {"--ads-fill abc", "--ads-fill must be a number from 0 to 1"},
        {"--ads-fill nan", "--ads-fill must be a number from 0 to 1"},
        {"--ads-fill 1.5", "--ads-fill must be a number from 0 to 1"},
        {"--ads-latency -2", "--ads-latency must be a number ≥ 0"},
        {"--seed -1", "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed must be a whole number from 0 to 18446744073709551615"},
        {"--language Klingon", "--language: unknown language 'Klingon'"},
        {"--consent-flow maybe", "--consent-flow must be on or off"},
        {"--log-level loud", "--log-level must be error, warning, info or debug"},
        {"--clock-offset soon", "--clock-offset must be a number of hours from -878400 to 878400"},
        {"--clock-offset 1e9", "--clock-offset must be a number of hours from -878400 to 878400"},
        {"--resources /no/such/folder", "'/no/such/folder' (from --resources) does not exist"},
        {"--no-such-option", "--no-such-option"},
        {"--tap Gui/Canvas/NoSuchWindow", "--tap: no object 'Gui/Canvas/NoSuchWindow'"},
        {"--shoot-when Gui/Canvas/MainScreen/Nothing",
         "--shoot-when: no object 'Gui/Canvas/MainScreen/Nothing'"},
        {"--autoplay --report /no/such/folder/r.jsonl",
         "--report: the folder of '/no/such/folder/r.jsonl' does not exist"},
    };
    for (const Case& c : cases) {
        // A later repetition wins, so the bad value comes last.
        RunResult run = Run(std::string("--headless --frames 5 ") + c.arguments);
        // Bad usage gives 2, unlike the 1 of a data folder that is refused.
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << ": " << run.errors;
        // One newline means one line, with no usage text or second complaint after it. The limit
        // of 120 counts bytes, and the "≥" in some messages takes three.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_LT(run.errors.size(), 120u) << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir)) << "nothing ran";
}

// --version and --help answer at once; --help names only the languages that have texts.
TEST_F(GameRunTest, VersionAndHelpAnswerAndHelpNamesTheLanguagesWithTexts) {
    RunResult version = Run("--version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole output has to match, so a line before or after the version fails.
    EXPECT_TRUE(std::regex_match(version.output, std::regex(R"(vantor \d+\.\d+\.\d+\n)"))) << version.output;
    RunResult help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Languages with texts: English, French, German, Spanish. Any other language "
                               "--language names falls back to English."),
              std::string::npos)
        << help.output;
    EXPECT_EQ(help.output.find("Japanese"), std::string::npos) << "a language without texts is not offered";
}

TEST_F(GameRunTest, AMissingDebugLevelIsAnErrorAndPlaysNothing) {
    RunResult run = Run("--headless --autoplay --levels 1 --debug-level levels/no_such_level");
    // The option is well formed, but the missing template still counts as bad usage, and no level
    // line may be printed.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--debug-level: there is no level template 'levels/no_such_level'"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output, "");
    // Holds both when no store was made, as Prefs then gives an empty object, and when one was
    // made without a level in it.
    EXPECT_FALSE(Prefs().contains("clevel"));
}

TEST_F(GameRunTest, ALanguageIsTakenByNameCodeOrLocale) {
    // Full name in either case, bare code, code with region, and the form used in the LANG
    // variable must all lead to the same language.
    for (const char* language : {"German", "german", "de", "de-DE", "de_DE.UTF-8"}) {
        RunResult run = Run(std::string("--headless --frames 3 --language ") + language);
        EXPECT_EQ(run.exitCode, 0) << language << ": " << run.errors;
        EXPECT_NE(run.errors.find("Device lang -> German"), std::string::npos) << language;
    }
    EXPECT_NE(Run("--help").output.find("German"), std::string::npos) << "--help lists the languages";
}

// The old spelling of the consent switch still works.
TEST_F(GameRunTest, TheConsentFlowSwitchKeepsItsOldSpelling) {
    for (const char* option : {"--consent-flow", "--consent"}) {
        RunResult on = Run(std::string("--headless --frames 3 ") + option + " on");
        EXPECT_NE(on.errors.find("Check GDPR: need show"), std::string::npos) << option << ": " << on.errors;
        // Each run starts from a fresh install, so nothing one run has saved can decide whether
        // the next one asks.
        std::filesystem::remove_all(dataDir);
        RunResult off = Run(std::string("--headless --frames 3 ") + option + " off");
        EXPECT_EQ(off.errors.find("Check GDPR"), std::string::npos) << option << ": " << off.errors;
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(GameRunTest, TheLogLevelLeavesLowerLinesOutAndTheLogFileIsTimed) {
    RunResult quiet = Run("--headless --frames 3 --log-level warning");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
    // On stderr the level starts the message; in the log file it follows the time, hence the
    // spaces around it in the search below.
    EXPECT_EQ(quiet.errors.find("info:"), std::string::npos) << quiet.errors;
    std::ifstream quietFile(dataDir / "vantor.log");
    std::string line;
    while (std::getline(quietFile, line)) EXPECT_EQ(line.find(" info: "), std::string::npos) << line;
    // Removes the first run's log too, so the lines checked below come from the second run alone.
    std::filesystem::remove_all(dataDir);

    RunResult chatty = Run("--headless --frames 3");
    EXPECT_NE(chatty.errors.find("info: OmbrixSDK Initialization"), std::string::npos);
    std::ifstream file(dataDir / "vantor.log");
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        // Each line needs its own time and level, so a message that spreads over two lines in the
        // file fails here.
        EXPECT_TRUE(std::regex_search(
            line,
            std::regex(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (info|warning|error|exception): )")))
            << line;
    }
    // Without this, an absent or empty log would pass, since the loop would check nothing.
    EXPECT_GT(lines, 0);
}

// Run from another folder with no --resources and no VANTOR_RESOURCES, the game finds its
// resources beside itself; nothing in it names the checkout it was built from.
TEST_F(GameRunTest, TheExecutableFindsItsResourcesBesideItselfAndCarriesNoSourcePath) {
    // The prefix moves to the root folder and unsets the variable for this command alone, so
    // neither the working folder nor the environment can lead to the resources.
    RunResult run = RunAs("cd / && env -u VANTOR_RESOURCES",
                          "--data-dir '" + dataDir.string() + "' --headless --frames 3");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("error:"), std::string::npos) << run.errors;

#ifndef __SANITIZE_ADDRESS__
    // Sanitizer builds name their source files for their reports; a release build names none.
    const std::filesystem::path checkout =
        std::filesystem::canonical(std::filesystem::path(Binary()).parent_path() / "resources").parent_path();
    // The canonical path follows links, so where the resources folder beside the executable is a
    // link, its parent is that of the real folder. The file is read as raw bytes, zeros included,
    // and searched for that path.
    std::ifstream binary(Binary(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(binary)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(checkout.string()), std::string::npos) << checkout;
#endif
}

}  // namespace
