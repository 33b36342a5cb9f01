// Soak: consecutive headless levels in one process, the autoplay playing. At each level's start
// (its arena built, before play) the live objects, routines, event listeners, heap, resident memory
// and open files are measured; after a warm-up none may grow by more than 5 % from the first third
// of the levels left to the last: counts per arena, as the smallest figure of its starts in each
// (a start may still see the last level's routines winding down), memory and files as the largest
// figure of each. The log file stays within its rotation.
// VANTOR_SOAK_LEVELS sets the levels (60 in full, a sample of 16 otherwise, 8 in sanitizer builds;
// scripts/soak plays 500).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes in use (GCC ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "core/game_manager.h"
#include "platform/event/event.h"
#include "platform/hardening/hardening_depth.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/sdk/analytics_log.h"
#include "platform/store/temp_dir.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

constexpr double kAllowedGrowth = 0.05;
// Counts may move by this many without counting as growth.
constexpr double kCountSlack = 2;
constexpr std::uintmax_t kLogFileBytes = 1 << 20;

int SoakLevels() {
    const char* text = std::getenv("VANTOR_SOAK_LEVELS");
    return text ? std::max(4, std::atoi(text)) : hardening::Depth(60, 16, 8);
}

std::size_t OpenFiles() {
    std::error_code error;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd", error), {}));
}

#if !defined(__SANITIZE_ADDRESS__)
// Under the sanitizer the freed-memory quarantine fills the resident set by design.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
#endif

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
    {"resident MiB", false, ResidentMiB},
#endif
};

struct Sample {
    std::string arena;
    std::array<double, std::size(kMetrics)> values;
};

// The metric's figure over samples [from, to): the largest, or for counts the smallest at the
// starts of `arena` (infinite when it has none there).
double FigureOf(const std::vector<Sample>& samples, std::size_t from, std::size_t to, std::size_t metric,
                const std::string& arena) {
    const bool count = kMetrics[metric].count;
    double figure = count ? std::numeric_limits<double>::infinity() : 0;
    for (std::size_t i = from; i < to; ++i) {
        if (count && samples[i].arena != arena) continue;
        const double value = samples[i].values[metric];
        figure = count ? std::min(figure, value) : std::max(figure, value);
    }
    return figure;
}

// The metric's growth after the warm-up: its figures over the first and the last stretch of
// levels (for counts, those of the arena that grew most beyond the slack).
struct Growth {
    double first = 0;
    double last = 0;
    double slack = 0;
    double Fraction() const { return (last - first) / std::max(first, 1.0); }
    double Excess() const { return (last - first - slack) / std::max(first, 1.0); }
};

Growth GrowthOf(const std::vector<Sample>& samples, std::size_t warmUp, std::size_t metric) {
    const std::size_t stretch = std::max<std::size_t>(3, (samples.size() - warmUp) / 3);
    const std::size_t lastFrom = samples.size() - stretch;
    if (!kMetrics[metric].count) {
        const double first = FigureOf(samples, warmUp, warmUp + stretch, metric, "");
        const double last = FigureOf(samples, lastFrom, samples.size(), metric, "");
        return {first, last, 0};
    }
    std::optional<Growth> worst;
    std::set<std::string> arenas;
    for (std::size_t i = warmUp; i < samples.size(); ++i) {
        const std::string& arena = samples[i].arena;
        if (!arenas.insert(arena).second) continue;
        const double first = FigureOf(samples, warmUp, warmUp + stretch, metric, arena);
        const double last = FigureOf(samples, lastFrom, samples.size(), metric, arena);
        if (std::isinf(first) || std::isinf(last)) continue;
        const Growth growth{first, last, kCountSlack};
        if (!worst || growth.Excess() > worst->Excess()) worst = growth;
    }
    return worst.value_or(Growth{});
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
            // What is kept of a level for tests must not look like growth: its log lines, its level
            // line and the analytics stand-ins' copy of its events (bounded, but only after thousands).
            errors += quiet.Count(platform::LogLevel::Error, "");
            quiet.Clear();
            game.ClearLines();
            platform::AnalyticsLog::ClearMemory();
        }
    }
    EXPECT_EQ(errors, 0u);
    std::printf("%d levels, warm-up %zu; growth after it (first third -> last third):\n", levels, warmUp);
    for (std::size_t metric = 0; metric < std::size(kMetrics); ++metric) {
        const Growth growth = GrowthOf(samples, warmUp, metric);
        std::printf("  %-13s %10.1f -> %10.1f   %+.1f %%\n", kMetrics[metric].name, growth.first, growth.last,
                    growth.Fraction() * 100);
        EXPECT_LE(growth.Excess(), kAllowedGrowth) << kMetrics[metric].name;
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
