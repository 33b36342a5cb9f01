/*
 * Runs the boot as one chain. OnAwake applies logging, frame rate, texts and consent data, then
 * starts the services or goes through the consent check, whose window comes back through
 * GDPRAccepted. InitializeServices ends in the cohort step, which runs directly or waits for a
 * callback raced against a timer. Both routes meet in InitializeCohort, which goes on to the main
 * scene. The cohort and scene flags are shared by all instances of a run, while the services flag
 * belongs to one instance.
 */
#include "services/services_initializer.h"

#include <cstdio>

#include "ads/iron_source_ads_manager.h"
#include "ads/ombrix_purchasing_manager.h"
#include "core/sdk_logger.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/sdk/run_state.h"
#include "platform/sdk/sdk_overrides.h"
#include "services/facebook_service.h"
#include "services/game_analytics_sdk_service.h"
#include "services/inert_services.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_localization.h"
#include "services/scene_loader_canvas.h"
#include "services/tenjin_service.h"

namespace {

// Steps taken at most once per run, whichever ServicesInitializer takes them.
struct BootState {
    bool cohortWasInit = false;
    bool mainLoaded = false;
};

BootState& Boot() {
    return platform::RunState<BootState>();
}

// %g drops trailing zeros, so 5.0f reads "5" and 2.5f reads "2.5" in the time-out message.
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace

// The fallback is a static record, so the returned reference stays valid after the call in either
// case.
const OmbrixSettings& ServicesInitializer::Settings() const {
    static const OmbrixSettings defaults;
    return _settings ? *_settings : defaults;
}

void ServicesInitializer::OnAwake() {
    platform::Debug::Log("OmbrixSDK Initialization");
    if (!_settings)
        platform::Debug::LogError(
            "ServicesInitializer has no settings asset; booting with a new asset's defaults");
    const OmbrixSettings& settings = Settings();
    // Has to come before the first SdkLogger call, or that message would be filtered by the
    // switch's previous value.
    SdkLogger::EnabledLogs() = settings.LogsIsEnabled;
    SetupTargetFrameRate();
    OmbrixLocalization::Initialize([](const std::string& language) {
        SdkLogger::Info("Ombrix localization loaded. Device lang -> " + language);
    });
    // An override, when present, wins in both directions: false skips the consent flow even when
    // GdprEnabled is true. Without one the asset decides.
    bool consentFlow = platform::CurrentSdkOverrides().consent.value_or(settings.GdprEnabled);
    OmbrixGDPR::SetGDPREnabled(consentFlow);
    OmbrixGDPR::SetupProjectName(settings.ProjectName);
    OmbrixGDPR::SetupCompanyName(settings.CompanyName);
    OmbrixGDPR::SetupPrivacyURL(settings.PrivacyURL);
    if (consentFlow)
        InitializeGDPR();
    else
        InitializeServices();
}

// Reads only the Android pair of settings; without that override the frame rate is left untouched.
void ServicesInitializer::SetupTargetFrameRate() {
    const OmbrixSettings& settings = Settings();
    if (settings.OverrideTargetFrameRateAndroid)
        platform::Device::SetTargetFrameRate(settings.TargetFrameRateAndroid);
}

void ServicesInitializer::InitializeGDPR() {
    OmbrixGDPR::Initialize();
    // Consent already given goes straight on to the services. Otherwise the boot pauses here, and
    // nothing further starts until GDPRAccepted is called.
    if (OmbrixGDPR::GetGDPRStatus())
        InitializeServices();
    else
        OmbrixGDPR::ShowGDPR();
}

void ServicesInitializer::GDPRAccepted() {
    // The flag keeps a repeated OK from starting the services a second time.
    if (!_servicesIsInitialized) InitializeServices();
}

void ServicesInitializer::InitializeServices() {
    SdkLogger::Info("Initialize Services");
    // Set before any service starts, so a GDPRAccepted call arriving during the sequence does
    // nothing.
    _servicesIsInitialized = true;
    OmbrixPurchasingManager::Initialize(Settings().PurchaseTimeoutSeconds);
    InitializeAppsFlyer();
    InitializeAdjust();
    InitializeTenjin();
    InitializeFacebook();
    InitializeIronSource();
    InitializeDevToDev();
    // Stays last because it can select the cohort and begin loading the main scene within this
    // call, and the other services should have been started by then.
    InitializeGameAnalyticsAndCohort();
}

void ServicesInitializer::InitializeAppsFlyer() {
    const OmbrixSettings& settings = Settings();
    if (settings.AppsFlyerInitOnAwake)
        AppsFlyerService::InitializeService(settings.AppsFlyerDevKey, platform::Device::identifier(),
                                            settings.IosAppId);
}

void ServicesInitializer::InitializeAdjust() {
    if (Settings().AdjustInitOnAwake) AdjustService::InitializeService(Settings().AdjustAppToken);
}

void ServicesInitializer::InitializeTenjin() {
    if (Settings().TenjinInitOnAwake) TenjinService::InitializeService(Settings().TenjinApiKey);
}

void ServicesInitializer::InitializeFacebook() {
    if (Settings().FacebookInitOnAwake) FacebookService::InitializeService();
}

void ServicesInitializer::InitializeIronSource() {
    const OmbrixSettings& settings = Settings();
    if (settings.IronSourceInitOnAwake)
        IronSourceAdsManager::InitializeService(
            settings.IronSourceAndroidAppId, settings.IronSourceIsDebug, settings.BannerRetryFrequency,
            settings.InterstitialRetryFrequency, settings.PreloaderSceneEnabled);
}

void ServicesInitializer::InitializeDevToDev() {
    const OmbrixSettings& settings = Settings();
    if (settings.Dev2DevEnabled)
        DevToDevWrapper::Initialize(settings.Dev2DevAndroidKey, settings.Dev2DevAndroidSecret,
                                    settings.Dev2DevDebugLogEnabled, "");
}

// Chooses when the cohort is selected. With analytics off, or on without A/B testing, nothing
// remote is awaited and the selection runs at once. With both on, it is left to the callback or
// the timer, whichever comes first.
void ServicesInitializer::InitializeGameAnalyticsAndCohort() {
    const OmbrixSettings& settings = Settings();
    if (!settings.GameAnalyticsInitOnStart) {
        SdkLogger::Info("GA disabled");
        InitializeCohort();
        return;
    }
    SdkLogger::Info("GA enabled");
    if (!settings.GameAnalyticsABTestingEnabled) {
        SdkLogger::Info("Remote GA ABTesting disabled");
        GameAnalyticsSDKService::Initialize({});
        InitializeCohort();
        return;
    }
    SdkLogger::Info("Init GA ABTesting enabled");
    // The callback can outlive this component, so it holds a Ref and tests it before use instead
    // of capturing a bare this.
    platform::Ref<ServicesInitializer> self(this);
    GameAnalyticsSDKService::Initialize([self] {
        if (self) self->OnRemoteConfigsUpdatedEvent();
    });
    // The callback may already have run inside Initialize; the timer is then pointless and is not
    // started.
    if (!Boot().cohortWasInit) StartRoutine(SelectCohortAfterTimeout(settings.RemoteConfigTimeoutSeconds));
}

// A player offline on first launch must still reach the game: after the time-out the selection
// runs without the remote configuration (the control cohort, nothing stored, unless a cohort is
// already stored). A notification arriving later finds the selection done.
platform::Routine ServicesInitializer::SelectCohortAfterTimeout(float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    // The configuration may have arrived during the wait. Checking here also keeps the warning
    // below from being logged when nothing timed out.
    if (Boot().cohortWasInit) co_return;
    platform::Debug::LogWarning("[Ombrix] The remote configuration did not arrive within " +
                                Seconds(seconds) + " s; selecting the cohort without it");
    InitializeCohort();
}

void ServicesInitializer::InitializeCohort() {
    BootState& boot = Boot();
    if (boot.cohortWasInit) return;
    // Set before the selection, so the loser of the race between callback and timer, or a nested
    // call, returns at the check above. The cohort is thus selected once per run.
    boot.cohortWasInit = true;
    SdkLogger::Info("Initialize cohort");
    std::string running = OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(Settings().Cohorts);
    SdkLogger::Info("Initialized cohort " + running);
    LoadingMainSceneAndShowCanvas();
}

void ServicesInitializer::OnRemoteConfigsUpdatedEvent() {
    InitializeCohort();
}

void ServicesInitializer::LoadingMainSceneAndShowCanvas() {
    BootState& boot = Boot();
    if (boot.mainLoaded) return;
    boot.mainLoaded = true;
    // With the loader scene switched off there is no scene change to make, so the step ends here
    // with its flag already set.
    if (!Settings().PreloaderSceneEnabled) return;
    SdkLogger::Info("Load main scene");
    platform::GameObject* overlay =
        platform::Instantiate(platform::Template::Load(SCENE_LOADER_CANVAS_TEMPLATE_PATH).get());
    // A failed instantiation and an overlay lacking the component both give null here, so one
    // fallback covers both: the scene is loaded directly, with no delay and no progress bar.
    SceneLoaderCanvas* loader = overlay ? overlay->GetComponentInChildren<SceneLoaderCanvas>(true) : nullptr;
    if (!loader) {
        // Without its overlay the game must still start.
        platform::Debug::LogError(std::string("The loading overlay ") + SCENE_LOADER_CANVAS_TEMPLATE_PATH +
                                  " has no " + SCENE_LOADER_CANVAS_TEMPLATE +
                                  "; loading main_scene without it");
        platform::SceneManager::LoadSceneAsync("main_scene");
        return;
    }
    loader->Initialize();
}

bool ServicesInitializer::IsLoaderScene() {
    return platform::SceneManager::GetActiveScene().name() == LOADING_SCENE;
}

VANTOR_REGISTER_COMPONENT(ServicesInitializer) {
    type.Field("_settings", &ServicesInitializer::_settings);
    type.Method("GDPRAccepted", &ServicesInitializer::GDPRAccepted);
}
