// The mixer's device callback as SDL's audio thread runs it: 512 stereo frames (11.6 ms of sound
// at 44.1 kHz) summed from the playing voices and limited. Typical: the music loop and two
// effects; Full: every one of the 24 voices busy (all looping, so the load stays). Reports the
// heap allocations per callback (target 0) and, since a 60 Hz frame needs 735 frames of sound,
// the mixing cost per game frame.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "support/allocation_counter.h"

namespace {

constexpr int kCallbackFrames = 512;
constexpr double kFramesPerGameFrame = 44100.0 / 60.0;

void RunCallbacks(benchmark::State& state, int voices) {
    platform::AudioMixer::StopAll();
    const char* names[] = {"music", "tap", "coin", "impact", "beep", "water"};
    for (int i = 0; i < voices; ++i)
        platform::AudioMixer::Play(platform::AudioClips::Synthesised(names[i % 6]), 0.5f, true);
    std::array<float, kCallbackFrames * 2> buffer{};
    platform::AudioMixer::Mix(buffer.data(), kCallbackFrames);
    const long long before = heap::allocations.load();
    for (auto _ : state) {
        platform::AudioMixer::Mix(buffer.data(), kCallbackFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double callbacks = static_cast<double>(state.iterations());
    state.counters["allocs_per_callback"] =
        static_cast<double>(heap::allocations.load() - before) / callbacks;
    state.counters["voices"] = voices;
    // Seconds of mixing per 60 Hz frame of sound (printed with its SI prefix).
    state.counters["time_per_game_frame"] =
        benchmark::Counter(callbacks * kCallbackFrames / kFramesPerGameFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    platform::AudioMixer::StopAll();
}

void BM_MixCallback_Typical(benchmark::State& state) {
    RunCallbacks(state, 3);
}
void BM_MixCallback_Full(benchmark::State& state) {
    RunCallbacks(state, 24);
}

}  // namespace

BENCHMARK(BM_MixCallback_Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixCallback_Full)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
