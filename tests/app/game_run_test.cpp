// Whole runs of the vantor executable, headless: the autoplay's level lines against what the store
// holds afterwards, and a remotely assigned cohort kept for the next launch.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/store/sqlite_store.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

class GameRunTest : public ::testing::Test {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        // The executable sits beside the test programs in the build folder.
        const char* binary = std::getenv("VANTOR_BINARY");
        _binary = binary
                      ? binary
                      : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vantor").string();
        ASSERT_TRUE(std::filesystem::exists(_binary)) << _binary;
        dataDir = std::filesystem::temp_directory_path() /
                  ("vantor-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    RunResult Run(const std::string& arguments) {
        return RunAs("", "--data-dir '" + dataDir.string() + "' " + arguments);
    }

    // `prefix` goes before the executable (another user, for instance).
    RunResult RunAs(const std::string& prefix, const std::string& arguments) {
        std::filesystem::path errors = dataDir.string() + ".stderr";
        std::string command = prefix + " '" + _binary + "' " + arguments + " 2>'" + errors.string() + "'";
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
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

    nlohmann::json Prefs() { return nlohmann::json::parse(Run("prefs dump").output); }

private:
    std::string _binary;
};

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
    RunResult run = Run("--headless --autoplay --levels 12 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<nlohmann::json> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 12u);
    int expectedLevel = 1;
    int best = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line["level"].get<int>(), expectedLevel) << line;
        EXPECT_EQ(line["entry"].get<int>(), (expectedLevel - 1) % 5) << line;
        EXPECT_GT(line["duration"].get<double>(), 0.0);
        const std::string result = line["result"];
        ASSERT_TRUE(result == "win" || result == "lose");
        if (result == "win") ++expectedLevel;
        best = std::max(best, line["best"].get<int>());
    }
    const nlohmann::json& last = lines.back();
    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["clevel"].get<int>(), expectedLevel);
    EXPECT_EQ(prefs.value("bscore", 0), best);
    EXPECT_EQ(prefs.value("cscore", 0), last["result"] == "win" ? last["score"].get<int>() : 0);
    EXPECT_GT(prefs.value("coins", 0), 0);

    // The same seed replays the same levels.
    std::filesystem::remove_all(dataDir);
    EXPECT_EQ(Run("--headless --autoplay --levels 12 --seed 1").output, run.output);
}

TEST_F(GameRunTest, ARemoteCohortIsStoredAndTakenFromTheStoreNextLaunch) {
    RunResult first = Run("--headless --autoplay --levels 1 --remote-cohort variant_a --remote-delay 0");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(Prefs()["cohort"], "variant_a");
    RunResult second = Run("--headless --autoplay --levels 1 --remote-cohort variant_b --remote-delay 0");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(second.errors.find("Player already in cohort -> variant_a"), std::string::npos);
    EXPECT_EQ(Prefs()["cohort"], "variant_a");
}

TEST_F(GameRunTest, ToolsPrintOnlyWhatWasAskedAndFailLoudly) {
    EXPECT_EQ(Run("prefs set coins 42").exitCode, 0);
    RunResult get = Run("prefs get coins");
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "42\n");
    RunResult profile = Run("profile");
    EXPECT_EQ(nlohmann::json::parse(profile.output)["CoinsCount"], 42);
    EXPECT_NE(Run("prefs get no_such_key").exitCode, 0);
    EXPECT_NE(Run("--frames -3").exitCode, 0);
}

// Two copies of the game on one save: the second one and the editing tools are refused while the
// first holds the folder; reading still works.
TEST_F(GameRunTest, ARunningGameHoldsItsDataFolder) {
    auto game = platform::SqliteStore::Open(dataDir);
    ASSERT_NE(game, nullptr);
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
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << tool;
    }
}

TEST_F(GameRunTest, AFolderThatCannotHoldProgressStopsTheGameBeforePlay) {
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
        RunResult run = RunAs("", testCase.arguments);
        EXPECT_NE(run.exitCode, 0) << testCase.arguments;
        EXPECT_NE(run.errors.find(testCase.message), std::string::npos) << run.errors;
    }
    std::filesystem::remove(dataDir.string() + ".file");
}

// The store belongs to another user; this one may read it but not write the folder.
TEST_F(GameRunTest, AStoreTheUserMayOnlyReadIsReadButNotPlayedOn) {
    platform::SqliteStore::Open(dataDir)->SetInt("coins", 42);
    std::string asReader;
    if (geteuid() == 0) {
        asReader = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    } else {
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    const std::string folder = "--data-dir '" + dataDir.string() + "' ";
    RunResult dump = RunAs(asReader, folder + "prefs get coins");
    EXPECT_EQ(dump.exitCode, 0) << dump.errors;
    EXPECT_EQ(dump.output, "42\n");
    RunResult play = RunAs(asReader, folder + "--headless --frames 5");
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_NE(play.errors.find("it cannot be written"), std::string::npos) << play.errors;
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

TEST_F(GameRunTest, BakeNavWritesMissingFilesLeavesCurrentOnesAndRefusesLevelsWithoutASurface) {
    // A bundle of its own: the layer names, one level with a surface naming its file, one without.
    const std::filesystem::path bundle = dataDir / "bundle";
    std::filesystem::create_directories(bundle / "levels");
    std::filesystem::create_directories(bundle / "settings");
    const char* resources = std::getenv("VANTOR_RESOURCES");
    std::filesystem::copy_file(
        std::filesystem::path(resources ? resources : "resources") / "settings/layers.json",
        bundle / "settings/layers.json");
    std::ofstream(bundle / "levels/yard.json") << R"({"name": "Yard",
        "components": [{"type": "NavMeshSurface", "collectObjects": "Children", "settings": "",
                        "bakedFile": "levels/yard.nav"}],
        "children": [{"name": "Ground", "layer": "Map", "position": [0, -0.5, 0],
                      "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})";
    std::ofstream(bundle / "levels/bare.json") << R"({"name": "Bare"})";
    const std::string tool = "--resources '" + bundle.string() + "' bake-nav";

    RunResult first = Run(tool);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.output, "levels/yard: baked levels/yard.nav (it is missing)\n");
    EXPECT_GT(std::filesystem::file_size(bundle / "levels/yard.nav"), 100u);
    EXPECT_EQ(Run(tool).output, "levels/yard: levels/yard.nav is current\n");

    RunResult bare = Run(tool + " levels/bare");
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_NE(bare.errors.find("levels/bare has no NavMeshSurface naming a baked file"), std::string::npos);
}

}  // namespace
