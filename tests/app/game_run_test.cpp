// Whole runs of the vantor executable, headless: the autoplay's level lines against what the store
// holds afterwards, and a remotely assigned cohort kept for the next launch.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
        std::filesystem::path errors = dataDir.string() + ".stderr";
        std::string command = "'" + _binary + "' --data-dir '" + dataDir.string() + "' " + arguments +
                              " 2>'" + errors.string() + "'";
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

}  // namespace
