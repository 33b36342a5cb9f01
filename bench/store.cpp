// The durable store: one committed SetInt (WAL, synchronous=FULL, on the disk under the temp
// folder) and one cached GetInt. Each SetInt is timed alone so the median and p99 are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace {

// Gives one benchmark a fresh temporary directory and deletes it on scope exit. Declare it before
// the store, as locals are destroyed in reverse order and the store must go first.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer; on failure
        // _path stays empty.
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~BenchDir() {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Reorders the samples just enough to place the wanted rank. The index is truncated: for 5000
// samples, 0.99 * 4999 = 4949.01 picks index 4949. The vector must not be empty, since size() - 1
// would wrap.
double Percentile(std::vector<double>& samples, double fraction) {
    auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// A profile-sized store under `dir`: the keys the game keeps plus some. Null, with the benchmark
// skipped, when it cannot be opened.
std::unique_ptr<platform::SqliteStore> OpenProfileSizedStore(benchmark::State& state, const BenchDir& dir) {
    auto store = platform::SqliteStore::Open(dir.Path());
    if (!store) {
        state.SkipWithError("cannot open the store");
        return nullptr;
    }
    for (int i = 0; i < 40; ++i) store->SetInt("key" + std::to_string(i), i);
    return store;
}

void BM_DurableSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenProfileSizedStore(state, dir);
    if (!store) return;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store->SetInt("coins", ++value);
        auto elapsed = std::chrono::steady_clock::now() - start;
        micros.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
    }
    if (store->FailedWrites() > 0) state.SkipWithError("writes failed");
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}
BENCHMARK(BM_DurableSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_CachedGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenProfileSizedStore(state, dir);
    if (!store) return;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key17"));
}
BENCHMARK(BM_CachedGetInt);

}  // namespace

BENCHMARK_MAIN();
