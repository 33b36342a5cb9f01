// OmbrixSettings: the services settings asset (resources/settings/ombrix_settings.json), read by
// the boot: the consent texts' names and link, logging, frame rate, the loader scene switch, the
// A/B cohorts (element 0 is the control cohort) and the switches and keys of the outside services.
// A read-only record shared by reference; the C++ defaults are those of a new asset. Several
// fields exist for the build set-up or other platforms and are not read by the game.
#pragma once

#include <string>
#include <vector>

#include "core/cohort_data.h"

struct OmbrixSettings {
    std::string ProjectName = "Base Project";
    std::string CompanyName = "Quilbo";
    std::string PrivacyURL = "https://quilbo.example/privacy-policy";
    bool LogsIsEnabled = false;
    bool GdprEnabled = false;
    std::string IosAppId;
    bool IosBitcodeEnabled = false;
    bool OverrideTargetFrameRateIos = true;
    int TargetFrameRateIos = 60;
    bool OverrideTargetFrameRateAndroid = false;
    int TargetFrameRateAndroid = 60;
    bool PreloaderSceneEnabled = false;
    std::string PreloaderScenePath = "scenes/preloader.json";
    std::string MainScenePath = "scenes/main_scene.json";
    float PercentPerCohort = 0.25f;
    std::vector<CohortData> Cohorts;
    bool FacebookInitOnAwake = false;
    bool AppsFlyerInitOnAwake = false;
    std::string AppsFlyerDevKey;
    bool IronSourceInitOnAwake = false;
    std::string IronSourceAndroidAppId;
    std::string IronSourceIosAppId;
    bool IronSourceIsDebug = false;
    std::vector<std::string> IronSourceSKAdNetworkItems = {"exampleid1.skadnetwork", "exampleid2.skadnetwork",
                                                           "exampleid3.skadnetwork",
                                                           "exampleid4.skadnetwork"};
    bool Dev2DevEnabled = false;
    bool Dev2DevDebugLogEnabled = false;
    std::string Dev2DevIosKey;
    std::string Dev2DevIosSecret;
    std::string Dev2DevAndroidKey;
    std::string Dev2DevAndroidSecret;
    bool GameAnalyticsInitOnStart = false;
    bool GameAnalyticsABTestingEnabled = false;
    std::string AdMobIdAndroid;
    std::string AdMobIdIos;
    float BannerRetryFrequency = 0;
    float InterstitialRetryFrequency = 0;
    bool FakeEditorAdsEnabled = false;
    bool AdjustInitOnAwake = false;
    std::string AdjustAppToken;
    bool TenjinInitOnAwake = false;
    std::string TenjinApiKey;
    bool Ios14Compatible = false;
    // Longest wait, in seconds of real time, for the remote configuration before the boot selects
    // the cohort without it (A/B testing on): a player offline on first launch still gets in.
    float RemoteConfigTimeoutSeconds = 5;
    // Longest wait, in seconds of real time, for the store's answer to a purchase or a restore
    // before the loader hides and the error window shows (a later answer is still honoured).
    float PurchaseTimeoutSeconds = 20;

    // Validates the cohort list: writes each finding to the engine log (errors, then a summary
    // line) and returns the number of errors.
    int CheckingSettings() const;
};
