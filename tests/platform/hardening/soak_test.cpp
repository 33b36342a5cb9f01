// Soak: consecutive headless levels in one process, the autoplay playing. At each level's start
// (its arena built, before play) the live objects, routines, event listeners, heap, resident memory
// and open files are measured; after a warm-up none may grow by more than 5 %: counts against
// the first start of the same arena after the warm-up, memory and files as the largest figure of
// the last stretch against that of the first. The log file stays within its rotation.
// VANTOR_SOAK_LEVELS sets the levels (default 30, 12 in sanitizer builds; scripts/soak plays 500).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

#include "core/game_manager.h"
#include "platform/event/event.h"
#include "platform/hardening/headless_game.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/store/temp_dir.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultLevels = 12;
#else
constexpr int kDefaultLevels = 30;
#endif
constexpr double kAllowedGrowth = 0.05;
// Counts may move by this many without counting as growth (the last level's routines winding down
// at a start).
constexpr double kCountSlack = 3;
constexpr std::uintmax_t kLogFileBytes = 1 << 20;

int SoakLevels() {
    const char* text = std::getenv("VANTOR_SOAK_LEVELS");
    return text ? std::max(4, std::atoi(text)) : kDefaultLevels;
}

std::size_t OpenFiles() {
    std::error_code error;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd", error), {}));
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double HeapMiB() {
#if defined(__SANITIZE_ADDRESS__)
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    const double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#endif
    return bytes / (1 << 20);
}

struct Metric {
    const char* name;
    bool count;  // compared per arena; otherwise over the whole run
    double (*measure)();
};

const Metric kMetrics[] = {
    {"live objects", true, [] { return static_cast<double>(platform::Object::LiveCount()); }},
    {"routines", true, [] { return static_cast<double>(platform::RoutineScheduler::Count()); }},
    {"listeners", true, [] { return static_cast<double>(platform::LiveListenerCount()); }},
    {"open files", false, [] { return static_cast<double>(OpenFiles()); }},
    {"heap MiB", false, HeapMiB},
#if !defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer the freed-memory quarantine fills the resident set by design.
    {"resident MiB", false, ResidentMiB},
#endif
};

struct Sample {
    std::string arena;
    std::array<double, std::size(kMetrics)> values;
};

double Largest(const std::vector<Sample>& samples, std::size_t from, std::size_t to, std::size_t metric) {
    double largest = 0;
    for (std::size_t i = from; i < to; ++i) largest = std::max(largest, samples[i].values[metric]);
    return largest;
}

// The metric's growth after the warm-up: its figures first and last (counts: at the first and the
// last start of the last level's arena), and the largest excess.
struct Growth {
    double first = 0;
    double last = 0;
    double worst = 0;  // fraction over the allowed base
};

Growth GrowthOf(const std::vector<Sample>& samples, std::size_t warmUp, std::size_t metric) {
    Growth growth;
    const std::size_t stretch = std::max<std::size_t>(3, (samples.size() - warmUp) / 4);
    if (!kMetrics[metric].count) {
        growth.first = Largest(samples, warmUp, warmUp + stretch, metric);
        growth.last = Largest(samples, samples.size() - stretch, samples.size(), metric);
        growth.worst = growth.last / std::max(growth.first, 1.0) - 1;
        return growth;
    }
    std::map<std::string, double> base;
    for (std::size_t i = warmUp; i < samples.size(); ++i) {
        const double value = samples[i].values[metric];
        auto [entry, fresh] = base.emplace(samples[i].arena, value);
        if (fresh) continue;
        const double excess = (value - entry->second - kCountSlack) / std::max(entry->second, 1.0);
        growth.worst = std::max(growth.worst, excess);
    }
    growth.first = base[samples.back().arena];
    growth.last = samples.back().values[metric];
    return growth;
}

GameManager& Manager() {
    return *GameManager::Instance();
}

TEST(SoakTest, LongRunsOfLevelsStayFlat) {
    const int levels = SoakLevels();
    const std::size_t warmUp = static_cast<std::size_t>(std::max(3, levels / 10));
    TempDir temp;
    const fs::path dataDir = temp.Path() / "data";
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(levels));
    std::size_t errors = 0;
    {
        platform::LogCapture quiet;
        HeadlessGame game(dataDir, 7);
        ASSERT_EQ(game.error(), "");
        for (int level = 0; level < levels; ++level) {
            ASSERT_TRUE(game.RunUntil([] { return GameManager::Instance() && !Manager().GameOver; }, 60000))
                << "level " << level << " did not start";
            Sample sample;
            if (platform::GameObject* arena = Manager().CurrentLevelGO.get()) sample.arena = arena->name;
            for (std::size_t metric = 0; metric < std::size(kMetrics); ++metric)
                sample.values[metric] = kMetrics[metric].measure();
            samples.push_back(std::move(sample));
            ASSERT_TRUE(game.PlayLevels(1)) << "level " << level << " did not end";
            // What the test keeps of a level (its log lines, its level line) must not look like growth.
            errors += quiet.Count(platform::LogLevel::Error, "");
            quiet.Clear();
            game.ClearLines();
        }
    }
    EXPECT_EQ(errors, 0u);
    std::printf("%d levels, warm-up %zu; growth after it (first -> last, worst excess over the base):\n",
                levels, warmUp);
    for (std::size_t metric = 0; metric < std::size(kMetrics); ++metric) {
        const Growth growth = GrowthOf(samples, warmUp, metric);
        std::printf("  %-13s %10.1f -> %10.1f   %+.1f %%\n", kMetrics[metric].name, growth.first, growth.last,
                    growth.worst * 100);
        EXPECT_LE(growth.worst, kAllowedGrowth) << kMetrics[metric].name;
    }
    // The log: vantor.log within its size, one rotated file beside it at most.
    std::error_code error;
    for (const auto& file : fs::directory_iterator(dataDir, error)) {
        const std::string name = file.path().filename().string();
        if (name.rfind("vantor.log", 0) != 0) continue;
        std::printf("  %-13s %10.1f KiB\n", name.c_str(), static_cast<double>(file.file_size()) / 1024);
        EXPECT_TRUE(name == "vantor.log" || name == "vantor.log.1") << name;
        EXPECT_LE(file.file_size(), kLogFileBytes + 4096) << name;
    }
}

}  // namespace
