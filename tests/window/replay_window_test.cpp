// A headless recording replayed in the window: the window is smaller than the recorded screen, yet
// the game plays on the recorded screen, so the level lines come out as the recorded run's.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/device/child_process.h"
#include "support/file_text.h"

namespace fs = std::filesystem;
using platform::ChildEnd;
using platform::ChildProcess;

namespace {

TEST(ReplayWindowTest, AHeadlessRecordingReplaysInTheWindowByteForByte) {
    const std::string binary = (ChildProcess::Self().parent_path() / "vantor").string();
    const fs::path root = fs::temp_directory_path() / ("vantor-replay-window-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::string printed;
    const ChildEnd recorded = ChildProcess::Run(
        binary,
        {"--headless", "--autoplay", "--levels", "2", "--seed", "11", "--profile", "average",
         "--remote-cohort", "control", "--remote-delay", "0", "--data-dir", (root / "recorded").string(),
         "--report", (root / "recorded.jsonl").string(), "--record", (root / "recording.json").string()},
        printed);
    ASSERT_TRUE(recorded.succeeded()) << recorded.Describe();
    // The window's levels run unseen (not drawn) to keep the test short; they run in the window's
    // game all the same, on its screen, with its input.
    std::string error;
    const auto pid = ChildProcess::Start(
        binary,
        {"--replay", (root / "recording.json").string(), "--watch-level", "99", "--data-dir",
         (root / "replayed").string(), "--report", (root / "replayed.jsonl").string()},
        root / "replayed.out", root / "replayed.err", error);
    ASSERT_TRUE(pid) << error;
    const auto replayed = ChildProcess::WaitAny();
    ASSERT_TRUE(replayed && replayed->succeeded()) << FileText(root / "replayed.err");
    EXPECT_NE(FileText(root / "replayed.err").find("Window open"), std::string::npos) << "no window";
    EXPECT_EQ(FileText(root / "replayed.jsonl"), FileText(root / "recorded.jsonl"));
    fs::remove_all(root);
}

}  // namespace
