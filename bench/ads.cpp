// The ads manager's per-transition and per-offer calls: ShowInterstitial on each of its paths
// (too early; eligible and counting; due with no ad ready) and RewardedAdsIsAvailable, with MoPub
// as the provider and a game manager reading the cohort's preset.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/mopub_ads_manager.h"
#include "ads/ombrix_ads_manager.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "services/ombrix_ab_test_manager.h"

namespace {

// Holds a running engine with the MoPub provider and one cohort for the length of a benchmark. The
// active cohort and the ads manager's state are reached through statics, so two of these must not
// be alive together: the second would replace the first one's cohort, and whichever is destroyed
// first clears it for both.
class AdsScene {
public:
    explicit AdsScene(int frequency) {
        platform::Debug::SetStderrEnabled(false);
        config->CurrentAdsProvider = AdsProvider::MoPub;
        // The same frequency goes to InterstitialSetup at the end of the constructor, so the
        // preset and the ads manager agree on when an interstitial is due.
        config->InterstitialsFrequencyInLevels = frequency;
        auto cohort = std::make_shared<CohortData>();
        cohort->MainPreset = platform::AssetRef<CommonGameConfig>(config);
        cohort->SpecificPreset = platform::AssetRef<SpecificConfigurationProfile>(
            std::make_shared<SpecificConfigurationProfile>());
        cohort->LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
        // Published before the game manager is created and its profile initialised, because the
        // game manager reads its preset from the active cohort.
        ActiveCohort() = cohort;
        platform::Scene& scene = platform::SceneManager::GetActiveScene();
        GameManager& game = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
        game.SetEnabled(false);
        game.InitializeGameProfile(nullptr);
        mopub = &scene.CreateGameObject("MopubAdsManager").AddComponent<MopubAdsManager>();
        mopub->RewardedAdUnitsAndroid = {"rewarded-1"};
        platform::AdNetworkSettings network;
        // With no latency and no start-up time, a requested ad can arrive within the three frames
        // run below. These settings must be in place before those frames.
        network.latencySeconds = 0;
        network.startSeconds = 0;
        platform::AdNetwork::Configure(network);
        engine.RunFrames(3);
        OmbrixAdsManager::InterstitialSetup(30, 30, frequency);
        OmbrixAdsManager::GameStart();
    }
    // Runs before the members are destroyed, so the cohort is released while the engine is still
    // alive.
    ~AdsScene() {
        ActiveCohort().reset();
        platform::Debug::SetStderrEnabled(true);
    }
    // One second more than the 30 given to InterstitialSetup. The clock is manual, so time moves
    // here by request and not by how long a loop takes.
    void PassTheFirstDelay() { engine.manualClock()->Advance(31); }

    // Declared first, so it is ready when the constructor body asks for the active scene, and it
    // is destroyed last.
    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CommonGameConfig> config = std::make_shared<CommonGameConfig>();
    // Points at a component that the scene owns; use it only while this object lives.
    MopubAdsManager* mopub = nullptr;
};

void BM_ShowInterstitial_TooEarly(benchmark::State& state) {
    AdsScene ads(3);
    for (auto _ : state) OmbrixAdsManager::ShowInterstitial();
    // The loop never advances the clock, so every call falls inside the first delay and the
    // counter has to stay at 0.
    if (OmbrixAdsManager::InterstitialCounter() != 0)
        state.SkipWithError("counted a transition before the delay");
}

void BM_ShowInterstitial_Counting(benchmark::State& state) {
    // 1 << 30 is 1073741824 transitions, far more than the loop is expected to make, so the calls
    // keep counting and no interstitial falls due.
    AdsScene ads(1 << 30);
    ads.PassTheFirstDelay();
    for (auto _ : state) OmbrixAdsManager::ShowInterstitial();
    if (OmbrixAdsManager::InterstitialCounter() == 0) state.SkipWithError("counted nothing");
}

// Due at every transition, and the provider has no interstitial: MoPub refuses each request.
void BM_ShowInterstitial_DueNotReady(benchmark::State& state) {
    AdsScene ads(1);
    ads.PassTheFirstDelay();
    for (auto _ : state) OmbrixAdsManager::ShowInterstitial();
    if (ads.mopub->InterstitialReady()) state.SkipWithError("an interstitial was loaded");
}

void BM_RewardedAdsIsAvailable(benchmark::State& state) {
    AdsScene ads(3);
    // Checked before the loop: after SkipWithError the loop body does not run, so the cost of a
    // missing ad is not reported as that of a ready one.
    if (!ads.mopub->RewardedReady()) state.SkipWithError("no rewarded video loaded");
    for (auto _ : state) benchmark::DoNotOptimize(OmbrixAdsManager::RewardedAdsIsAvailable());
}

}  // namespace

BENCHMARK(BM_ShowInterstitial_TooEarly);
BENCHMARK(BM_ShowInterstitial_Counting);
BENCHMARK(BM_ShowInterstitial_DueNotReady);
BENCHMARK(BM_RewardedAdsIsAvailable);
BENCHMARK_MAIN();
