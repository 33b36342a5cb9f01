// The balance lab end to end: `vantor lab` plays small labs as child processes, and the figures,
// report, recordings and refusals are read back from its folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/lab_figures.h"
#include "lab/lab_runner.h"
#include "lab/lab_slurm.h"
#include "platform/device/child_process.h"
#include "support/file_text.h"

namespace fs = std::filesystem;
using platform::ChildEnd;
using platform::ChildProcess;

namespace {

// Runs the real program as a child process. Each test gets its own empty folder under the system's
// temporary directory and reads the results back from the files written there.
class LabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program is expected beside the test's own executable. Without it the test stops here
        // with the path in the message, instead of failing later on missing files.
        _binary = ChildProcess::Self().parent_path() / "vantor";
        ASSERT_TRUE(fs::exists(_binary)) << _binary;
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        _root = fs::temp_directory_path() / ("vantor-lab-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    // Runs after a failed test as well, so the lab's files are gone by then; what is needed to
    // understand a failure has to be in the assertion's message.
    void TearDown() override { fs::remove_all(_root); }

    // Waits for the child to end and returns how it ended. The printed text is handed over only
    // when the caller passes `output`.
    ChildEnd Vantor(std::vector<std::string> args, std::string* output = nullptr) {
        std::string printed;
        ChildEnd end = ChildProcess::Run(_binary.string(), args, printed);
        if (output) *output = printed;
        return end;
    }
    // Two cohorts, one profile, two sessions of two levels each.
    ChildEnd SmallLab(const fs::path& dir, std::string* output = nullptr,
                      const std::string& cohorts = "control,variant_a") {
        // With the seed and the other options fixed, two calls with the same folder and cohorts
        // describe the same lab, which the tests on resuming rely on. Session ids are cohort,
        // profile and index, such as control-skilled-0.
        return Vantor({"lab", "--cohorts", cohorts, "--profiles", "skilled", "--levels", "2", "--sessions",
                       "2", "--seed", "4", "--jobs", "2", "--out", dir.string()},
                      output);
    }

    fs::path _binary;
    fs::path _root;
};

TEST(LabEstimateTest, MeanAndStudentInterval) {
    struct Case {
        std::vector<double> values;
        double mean;
        double halfWidth;
    };
    // For 1, 2, 3 the sample deviation is 1, and Student's 95% factor for two degrees of freedom
    // is 4.303, so the half width is 4.303 / sqrt(3), about 2.484. No values or a single one give
    // no spread to estimate, and the interval closes on the mean.
    const Case cases[] = {
        {{}, 0, 0},
        {{5}, 5, 0},
        {{1, 2, 3}, 2, 4.303 / std::sqrt(3.0)},
        {{1, 1, 1, 1}, 1, 0},
    };
    for (const Case& each : cases) {
        const LabEstimate estimate = Estimate(each.values);
        EXPECT_EQ(estimate.sessions, static_cast<int>(each.values.size()));
        EXPECT_NEAR(estimate.mean, each.mean, 1e-9);
        // Looser than the check of the mean, because the 4.303 in the table is itself rounded.
        EXPECT_NEAR(estimate.high - estimate.mean, each.halfWidth, 1e-3);
        EXPECT_NEAR(estimate.mean - estimate.low, each.halfWidth, 1e-3);
    }
}

TEST(LabSlurmTest, TheArrayHasATaskPerNodeEachPlayingANodesCpusAtATime) {
    struct Case {
        const char* sinfo;
        int sessions;
        SlurmLayout layout;
    };
    // Each sinfo line is CPUs per node, then nodes; the layout is tasks, then sessions at a time.
    // 16 4 and 8+ 2 give 4 + 2 = 6 tasks of 8, the smaller node's CPUs. Twelve sessions on ten
    // nodes of 4 need only 12 / 4 = 3 tasks, and five sessions on 8 CPUs run only 5 at a time.
    const Case cases[] = {
        {"8 1\n", 48, {1, 8}},  {"8 1\n", 5, {1, 5}}, {"16 4\n8+ 2\n", 300, {6, 8}},
        {"4 10\n", 12, {3, 4}}, {"2 1\n", 1, {1, 1}},
    };
    for (const Case& each : cases) {
        const std::optional<SlurmCluster> cluster = lab::ParseClusterShape(each.sinfo);
        ASSERT_TRUE(cluster) << each.sinfo;
        EXPECT_EQ(lab::LayoutFor(each.sessions, *cluster), each.layout) << each.sinfo << each.sessions;
    }
    // Empty output, an error message and nodes without CPUs all have to yield no cluster, so that
    // no layout is computed from them.
    for (const char* nothing : {"", "sinfo: error: unable to contact\n", "0 3\n"})
        EXPECT_FALSE(lab::ParseClusterShape(nothing)) << nothing;

    // The tasks' shares hold every session once, each share a mix of the cohorts.
    LabPlan plan;
    // Two cohorts of five sessions make ten, which three tasks cannot share evenly; a split that
    // drops or repeats the remainder would be caught.
    plan.cohorts = {"control", "variant_a"};
    plan.profiles = {"average"};
    plan.sessions = 5;
    std::vector<std::string> played;
    for (int task = 0; task < 3; ++task) {
        const std::vector<LabSession> share = lab::TaskSessions(plan, task, 3);
        // Sessions of one cohort at both ends would suggest that the plan was cut into consecutive
        // blocks, tying a cohort's results to the node it ran on.
        EXPECT_NE(share.front().cohort, share.back().cohort) << task;
        for (const LabSession& session : share) played.push_back(session.id);
    }
    std::vector<std::string> all;
    for (const LabSession& session : plan.Sessions()) all.push_back(session.id);
    // The shares come in a different order from the plan, so both lists are sorted first.
    // Duplicates are kept, so a session handed out twice fails the comparison just as a lost one
    // does.
    std::sort(played.begin(), played.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(played, all);
}

TEST_F(LabTest, ALabPlaysEverySessionAndReportsEachCohortPerLevel) {
    const fs::path dir = _root / "lab";
    std::string output;
    const ChildEnd end = SmallLab(dir, &output);
    ASSERT_TRUE(end.succeeded()) << end.Describe() << "\n" << output;
    for (const char* id :
         {"control-skilled-0", "control-skilled-1", "variant_a-skilled-0", "variant_a-skilled-1"})
        EXPECT_EQ(FileText(dir / "sessions" / id / "end"), "exit 0\n") << id;
    // The two cohorts were played as themselves, on the same seeds.
    EXPECT_NE(
        FileText(dir / "sessions/variant_a-skilled-1/data/analytics.jsonl").find("PlayerCohort:variant_a"),
        std::string::npos);
    const std::string summary = FileText(dir / "summary.csv");
    // The columns begin with figure, cohort, profile, level and number of sessions: here level 1
    // from 2 sessions. The interstitials row has an empty level because it is counted per session.
    EXPECT_NE(summary.find("winRate,control,skilled,1,2,"), std::string::npos) << summary;
    EXPECT_NE(summary.find("winRate,variant_a,skilled,1,2,"), std::string::npos) << summary;
    EXPECT_NE(summary.find("interstitials,control,skilled,,2,"), std::string::npos) << summary;
    EXPECT_TRUE(fs::exists(dir / "figures/seconds.csv"));
    // One chart per per-level figure, each with a series and its points per cohort, and no outside source.
    const std::string page = FileText(dir / "report.html");
    const std::regex chart("<figure class=\"chart\"");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), chart), std::sregex_iterator()),
              9);
    // Nine charts with two cohorts each make 18 series. A new per-level figure raises both
    // numbers, here to 10 and 20.
    const std::regex series("<g class=\"series\"");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), series), std::sregex_iterator()),
              18);
    EXPECT_EQ(page.find("src=\"http"), std::string::npos);
    EXPECT_NE(output.find("control"), std::string::npos);

    // The same lab again keeps what ended well and plays nothing.
    const auto stamp = fs::last_write_time(dir / "sessions/control-skilled-0/levels.jsonl");
    ASSERT_TRUE(SmallLab(dir).succeeded());
    // An unchanged write time shows that the session was skipped; playing it again would have
    // written the file anew, even with equal content.
    EXPECT_EQ(fs::last_write_time(dir / "sessions/control-skilled-0/levels.jsonl"), stamp);
}

TEST_F(LabTest, BadInputIsRefusedAndNothingWrittenIsLost) {
    const fs::path dir = _root / "lab";
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // Each case would write to a folder of its own, so none can fail because of what another left
    // behind. Code 2 stands for refused input, unlike the 1 of a merge that found bad sessions.
    const Case cases[] = {
        {{"lab", "--cohorts", "control,nonesuch", "--out", (_root / "a").string()}, "unknown cohort"},
        {{"lab", "--profiles", "reckless", "--out", (_root / "b").string()}, "unknown profile"},
        {{"lab", "merge", (_root / "nothing").string()}, "merge of a folder without a lab"},
        {{"lab", "--levels", "0", "--out", (_root / "c").string()}, "no levels"},
    };
    for (const Case& each : cases) EXPECT_EQ(Vantor(each.args).code, 2) << each.why;

    ASSERT_TRUE(SmallLab(dir, nullptr, "control").succeeded());
    const std::string plan = FileText(dir / "lab.json");
    // Only the cohort differs from the lab already in the folder. The run has to be refused before
    // it touches the plan or the recorded sessions, or results of two labs would mix.
    EXPECT_EQ(SmallLab(dir, nullptr, "variant_b").code, 2) << "a folder that holds another lab";
    EXPECT_EQ(FileText(dir / "lab.json"), plan);
    EXPECT_TRUE(fs::exists(dir / "sessions/control-skilled-0/levels.jsonl"));

    // A killed session and a session that never ended are named, left out, and fail the merge.
    std::ofstream(dir / "sessions/control-skilled-0/end", std::ios::trunc) << "signal 9\n";
    // With this, both sessions of the lab are unusable: one has a bad end, the other no end at
    // all. The merge still writes its report, although no session is left for the figures.
    fs::remove(dir / "sessions/control-skilled-1/end");
    std::string output;
    const ChildEnd merged = Vantor({"lab", "merge", dir.string()}, &output);
    EXPECT_EQ(merged.code, 1);
    EXPECT_NE(output.find("control-skilled-0: signal 9"), std::string::npos) << output;
    EXPECT_NE(output.find("control-skilled-1: missing"), std::string::npos) << output;
    EXPECT_NE(FileText(dir / "report.html").find("Left out of the figures"), std::string::npos);
}

// A Slurm array task plays only its share, and of it only what has not ended well.
TEST_F(LabTest, AnArrayTaskPlaysItsShareOfTheSessionsNotYetEndedWell) {
    const fs::path dir = _root / "lab";
    ASSERT_TRUE(SmallLab(dir).succeeded());
    const auto kept = fs::last_write_time(dir / "sessions/variant_a-skilled-1/levels.jsonl");
    // Removing the end file is enough to make a session count as unfinished, even though its other
    // results are still there.
    for (const char* id : {"control-skilled-0", "control-skilled-1"})
        fs::remove(dir / "sessions" / id / "end");
    // Of two tasks, task 1 holds control-skilled-1 and variant_a-skilled-1. The second has already
    // ended well, so only the first is played.
    EXPECT_EQ(Vantor({"lab", "task", dir.string(), "1", "--tasks", "2", "--jobs", "2"}).code, 0);
    EXPECT_EQ(FileText(dir / "sessions/control-skilled-1/end"), "exit 0\n");
    EXPECT_FALSE(fs::exists(dir / "sessions/control-skilled-0/end")) << "task 0's session";
    EXPECT_EQ(fs::last_write_time(dir / "sessions/variant_a-skilled-1/levels.jsonl"), kept);
    // Tasks are numbered from 0, so with two of them the index 2 is out of range and is refused.
    EXPECT_EQ(Vantor({"lab", "task", dir.string(), "2", "--tasks", "2"}).code, 2);
}

TEST_F(LabTest, AReplayPlaysTheRecordedInputAgainByteForByte) {
    const fs::path dir = _root / "lab";
    ASSERT_TRUE(SmallLab(dir, nullptr, "control").succeeded());
    const fs::path session = dir / "sessions/control-skilled-1";
    const fs::path lines = _root / "replayed.jsonl";
    // The replay gets a data folder of its own, apart from the recorded session's, and no seed or
    // level count: those come with the recording.
    const ChildEnd replayed =
        Vantor({"--headless", "--replay", (session / "recording.json").string(), "--data-dir",
                (_root / "replay-data").string(), "--report", lines.string()});
    ASSERT_TRUE(replayed.succeeded()) << replayed.Describe();
    EXPECT_EQ(FileText(lines), FileText(session / "levels.jsonl"));

    // Without its pointer events the same options play nothing: the presses came from the recording.
    nlohmann::json recording = nlohmann::json::parse(FileText(session / "recording.json"));
    // Guards the check that follows: if the recording held no events to begin with, emptying the
    // list would change nothing and prove nothing.
    ASSERT_FALSE(recording["events"].empty());
    recording["events"] = nlohmann::json::array();
    std::ofstream(_root / "silent.json") << recording.dump();
    // The frame limit ends the run, since without presses no level would be played to bring it to
    // a close.
    const ChildEnd silent = Vantor({"--headless", "--replay", (_root / "silent.json").string(), "--data-dir",
                                    (_root / "silent-data").string(), "--frames", "3000"});
    EXPECT_FALSE(silent.succeeded());

    // This is well-formed JSON, so the refusal has to come from checking the recording's content,
    // not from the parser.
    std::ofstream(_root / "damaged.json")
        << "{\"recording\":1,\"options\":[],\"screen\":[1080,1920],\"events\":[[5,9,0,0]]}";
    EXPECT_EQ(Vantor({"--headless", "--replay", (_root / "damaged.json").string()}).code, 2);
}

}  // namespace
