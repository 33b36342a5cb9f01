// A headless engine with an active cohort whose main preset the test edits, a game manager that
// reads it (kept from starting, so no level is built), and helpers for the unscaled clock and for
// a MoPub manager talking to the ad network stand-in.
#pragma once

#include <cmath>
#include <memory>

#include "ads/mopub_ads_manager.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/log/debug.h"
#include "platform/sdk/ad_network.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/engine_fixture.h"

// A headless engine whose store and files live in `dataDir`.
inline platform::EngineOptions DataDirOptions(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    return options;
}

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        auto cohort = std::make_shared<CohortData>();
        cohort->CohortName = "control";
        cohort->MainPreset = platform::AssetRef<CommonGameConfig>(config);
        cohort->SpecificPreset = platform::AssetRef<SpecificConfigurationProfile>(
            std::make_shared<SpecificConfigurationProfile>());
        cohort->LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
        ActiveCohort() = cohort;
        game = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
        game->SetEnabled(false);
        game->InitializeGameProfile(nullptr);
    }
    void TearDown() override { ActiveCohort().reset(); }

    // Moves the unscaled clock without running a frame.
    void Advance(double seconds) { engine.manualClock()->Advance(seconds); }
    // Runs headless frames (one fixed step each) covering at least `seconds`.
    void RunSeconds(double seconds) {
        engine.RunFrames(static_cast<int>(std::ceil(seconds / platform::Time::fixedDeltaTime() - 1e-6)));
    }

    // An ad network answering at once, filling every request and closing full-screen ads after 1 s.
    static platform::AdNetworkSettings QuickNetwork(double fillRate = 1) {
        platform::AdNetworkSettings settings;
        settings.fillRate = fillRate;
        settings.latencySeconds = 0;
        settings.startSeconds = 0;
        settings.autoCloseSeconds = 1;
        return settings;
    }
    // A MoPub manager with one unit of each kind; its Start runs on the next frame.
    MopubAdsManager& AddMopub(bool showBanner = false) {
        MopubAdsManager& mopub = scene().CreateGameObject("MopubAdsManager").AddComponent<MopubAdsManager>();
        mopub.DebugEnabled = true;
        mopub.ShowBanner = showBanner;
        mopub.InterstitialAdUnitsAndroid = {"interstitial-1"};
        mopub.RewardedAdUnitsAndroid = {"rewarded-1"};
        mopub.BannerAdUnitAndroid = "banner-1";
        return mopub;
    }

    std::shared_ptr<CommonGameConfig> config = std::make_shared<CommonGameConfig>();
    GameManager* game = nullptr;
    platform::LogCapture log;
};
