// The services layer: one analytics event appended to analytics.jsonl (the GameAnalytics-style
// service, file on the disk under the temp folder, line flushed), the whole level-end fan-out
// (GameAnalytics plus AppMetrica with its flush), and the boot from the loader scene to the main
// scene, headless, with the loading overlay's delay set to 0. Each operation is timed alone so
// the median and p99 are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/resources/resources.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/sdk_overrides.h"
#include "services/game_analytics_sdk_service.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_analytics.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "vantor-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~BenchDir() {
        std::error_code error;
        fs::remove_all(_path, error);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

double Percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0;
    auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void ReportMicros(benchmark::State& state, std::vector<double>& micros) {
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

platform::EngineOptions WithDataDir(const fs::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    return options;
}

void BM_AnalyticsEventAppended(benchmark::State& state) {
    BenchDir dir;
    platform::Engine engine(WithDataDir(dir.Path()));
    platform::GameAnalytics::Initialize();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        platform::GameAnalytics::NewDesignEvent("PlayerCohort:variant_a");
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportMicros(state, micros);
}
BENCHMARK(BM_AnalyticsEventAppended);

void BM_LevelEndFanOut(benchmark::State& state) {
    BenchDir dir;
    platform::LogCapture quiet;
    platform::Engine engine(WithDataDir(dir.Path()));
    GameAnalyticsSDKService::Initialize({});
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int level = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        OmbrixAnalytics::EndLevel(++level, 120, true, 47, 100, LevelResult::win);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        quiet.Clear();
    }
    ReportMicros(state, micros);
}
BENCHMARK(BM_LevelEndFanOut);

// A copy of the bundle whose loading overlay starts the load at once.
fs::path BundleWithoutOverlayDelay(const fs::path& under) {
    fs::path root = under / "bundle";
    fs::copy(platform::Resources::Root(), root, fs::copy_options::recursive);
    fs::path overlay = root / "prefabs" / "scene_loader_canvas.json";
    nlohmann::json description = nlohmann::json::parse(std::ifstream(overlay));
    for (auto& component : description["components"])
        if (component["type"] == "SceneLoaderCanvas") component["Delay"] = 0;
    std::ofstream(overlay) << description.dump();
    return root;
}

// From loading the loader scene to the first frame of the main scene: consent off, the remote
// configuration at once, a fresh install (no stored cohort), the bundle's own settings.
void BM_BootToMainScene(benchmark::State& state) {
    BenchDir dir;
    fs::path bundle = BundleWithoutOverlayDelay(dir.Path());
    platform::SdkOverrides overrides;
    overrides.consent = false;
    overrides.remoteDelaySeconds = 0;
    platform::SetSdkOverrides(overrides);
    platform::LogCapture quiet;
    std::vector<double> millis;
    int run = 0;
    for (auto _ : state) {
        platform::EngineOptions options = WithDataDir(dir.Path() / ("data" + std::to_string(++run)));
        options.resources = bundle;
        auto start = std::chrono::steady_clock::now();
        bool reached = false;
        {
            platform::Engine engine(options);
            ActiveCohort().reset();
            platform::SceneManager::LoadScene("preloader");
            reached = engine.RunUntil(
                [] { return platform::SceneManager::GetActiveScene().name() == "main_scene"; }, 600);
            if (reached) engine.Frame();
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        quiet.Clear();
        if (!reached) {
            state.SkipWithError("the main scene was not reached");
            break;
        }
    }
    platform::SetSdkOverrides({});
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["max_ms"] = Percentile(millis, 1.0);
}
BENCHMARK(BM_BootToMainScene)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
