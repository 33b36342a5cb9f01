/*
 * Boots the game's services under different settings and stored preferences, and checks what has
 * started, which cohort is active and what the player sees. A test prepares the preferences, SDK
 * overrides and settings, calls Boot(), then lets frames or seconds pass and reads the state and
 * the log. Consent comes first: while its window is open, neither the services nor the cohort
 * selection run. With A/B testing on, the selection also waits for the remote configuration or its
 * timeout. Launch() acts as the next start of the game, where only stored values such as the
 * consent and the cohort should matter.
 */
#include <algorithm>
#include <optional>

#include "platform/object/scene_manager.h"
#include "platform/sdk/game_analytics.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "services/game_analytics_sdk_service.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_gdpr_canvas.h"
#include "services/ombrix_localization.h"
#include "services/scene_loader_canvas.h"
#include "services_fixture.h"

using platform::LogLevel;
using platform::PlayerPrefs;

namespace {

// Supplies settings for the two things that can hold up a boot, consent and A/B testing. Both
// build on PlainSettings, so a test states only what differs from a plain boot.
class BootTest : public ServicesTest {
protected:
    // The project and company names are set because the window's title and upper text are built
    // from them.
    static std::shared_ptr<OmbrixSettings> ConsentSettings() {
        auto settings = PlainSettings();
        settings->GdprEnabled = true;
        settings->ProjectName = "Vantor";
        settings->CompanyName = "Quilbo";
        return settings;
    }
    // Both GameAnalytics switches are needed: with either one off, the cohort is selected without
    // waiting for the remote configuration. The timeout is in seconds.
    static std::shared_ptr<OmbrixSettings> AbTestingSettings(float timeout = 5) {
        auto settings = PlainSettings();
        settings->GameAnalyticsInitOnStart = true;
        settings->GameAnalyticsABTestingEnabled = true;
        settings->RemoteConfigTimeoutSeconds = timeout;
        return settings;
    }
    // Has to be called before Boot(). A delay of -1 stands for a configuration that never arrives.
    static void RemoteConfiguration(std::optional<std::string> cohort, double delaySeconds) {
        platform::SdkOverrides overrides;
        overrides.remoteCohort = std::move(cohort);
        overrides.remoteDelaySeconds = delaySeconds;
        platform::SetSdkOverrides(overrides);
    }
    // Presses the control through the UI, as the player (and the autoplay) does.
    void Tap(platform::Component* control) {
        // A failed ASSERT leaves only this helper, so the test itself goes on and its later checks
        // fail too.
        ASSERT_NE(control, nullptr);
        auto* rect = control->GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        platform::UiEventSystem::Tap(*rect);
        // Gives the press two frames to take effect before the caller looks at the result.
        engine->RunFrames(2);
    }
};

TEST_F(BootTest, ConsentDisabledStartsServicesAndSelectsTheCohortInTheBootFrame) {
    // A stored refusal must not matter while the consent flow is disabled: the services start and
    // no window is created.
    PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, 0);
    ServicesInitializer& boot = Boot(PlainSettings());
    EXPECT_TRUE(boot.ServicesIsInitialized());
    EXPECT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixGDPR::Window(), nullptr);
    EXPECT_TRUE(OmbrixLocalization::Initialized());
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Ombrix localization loaded. Device lang -> English"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] GA disabled"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Initialized cohort control"), 1u);
}

TEST_F(BootTest, OutsideServicesStartInTheirOrder) {
    auto settings = PlainSettings();
    settings->TenjinInitOnAwake = true;
    settings->FacebookInitOnAwake = true;
    settings->GameAnalyticsInitOnStart = true;
    Boot(settings);
    engine->Frame();
    std::vector<std::string> lines;
    // The search is limited to position 0, so only lines that begin with the tag count. The tag
    // with its space is 9 characters long, which is what substr removes.
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.message.rfind("[Ombrix] ", 0) == 0) lines.push_back(entry.message.substr(9));
    // The Facebook SDK completes its start on the next frame.
    std::vector<std::string> expected = {
        "Initialize Services",
        "TenjinService start initialize",
        "Call init the FacebookService",
        "Initialize the Facebook SDK",
        "GA enabled",
        "Remote GA ABTesting disabled",
        "Initialize cohort",
        "Cohort not setup. Try get cohort for player",
        "[ERROR] Cohort not received from GA. Run default cohort-> control without saving",
        "Initialized cohort control",
        "Activate app the Facebook SDK"};
    // Starts at the first expected line, since other tagged lines such as the localization one may
    // come earlier. From there to the end the lists must match exactly, so an extra or misplaced
    // line fails.
    auto from = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(from, lines.end());
    EXPECT_EQ(std::vector<std::string>(from, lines.end()), expected);
    EXPECT_FALSE(log.Contains("AB test subversion"));
}

TEST_F(BootTest, LaunchOverrideSwitchesTheConsentFlow) {
    platform::SdkOverrides overrides;
    // The settings ask for consent and the override says no. The override must win, which lets the
    // boot finish without a window.
    overrides.consent = false;
    platform::SetSdkOverrides(overrides);
    EXPECT_TRUE(Boot(ConsentSettings()).ServicesIsInitialized());
    EXPECT_FALSE(OmbrixGDPR::GDPREnabled());
}

// Stored consent values and whether the window should appear. An empty optional leaves the key out
// of the store, which is not the same as storing 0.
struct ConsentCase {
    const char* name;
    std::optional<int> status;
    std::optional<int> target;
    bool windowShown;
};

class ConsentAtBootTest : public BootTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAtBootTest, ShowsTheWindowUnlessConsentIsCurrent) {
    const ConsentCase& c = GetParam();
    if (c.status) PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, *c.status);
    if (c.target) PlayerPrefs::SetInt(OmbrixGDPR::GDPR_TARGET_KEY, *c.target);
    ServicesInitializer& boot = Boot(ConsentSettings());
    // Services and cohort follow the window: both are ready exactly when it is not shown.
    EXPECT_EQ(boot.ServicesIsInitialized(), !c.windowShown);
    EXPECT_EQ(OmbrixAbTestManager::HasActiveCohort(), !c.windowShown);
    OmbrixGDPRCanvas* window = OmbrixGDPR::Window();
    // The window may not exist at all when it is not needed, so the pointer is tested before it is
    // asked whether it is shown.
    EXPECT_EQ(window != nullptr && window->IsShown(), c.windowShown);
}

// Consent is current when the stored status is not 0 and not below the target. Status 1 passes
// without a target but not against target 2; status 2 against 2 passes; status 0 is a withdrawal
// and always asks again.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentAtBootTest,
                         ::testing::Values(ConsentCase{"FirstLaunch", std::nullopt, std::nullopt, true},
                                           ConsentCase{"Accepted", 1, std::nullopt, false},
                                           ConsentCase{"TargetRaised", 1, 2, true},
                                           ConsentCase{"AcceptedRaisedTarget", 2, 2, false},
                                           ConsentCase{"Withdrawn", 0, 1, true}),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BootTest, WindowShowsLocalisedTextsAndAnUntickedBox) {
    Boot(ConsentSettings());
    OmbrixGDPRCanvas* window = OmbrixGDPR::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_gdprTitleText->text, "Welcome to Vantor!");
    // Only the beginning of the text is compared, so the rest of the wording can change.
    EXPECT_EQ(window->_gdprUpperText->text.rfind("Quilbo and its partners", 0), 0u);
    EXPECT_FALSE(window->IsAccepted());
    // The OK button and its inactive picture work as a pair: while the box is unticked the button
    // takes no press and the picture covers for it.
    EXPECT_FALSE(window->_okBtn->interactable);
    EXPECT_TRUE(window->_okInactiveImg->activeSelf());
    EXPECT_FALSE(window->_acceptedState->activeSelf());
}

TEST_F(BootTest, TickingTwiceReturnsToTheUntickedLook) {
    Boot(ConsentSettings());
    OmbrixGDPRCanvas* window = OmbrixGDPR::Window();
    ASSERT_NE(window, nullptr);
    Tap(window->_acceptBtn);
    EXPECT_TRUE(window->IsAccepted());
    EXPECT_TRUE(window->_okBtn->interactable);
    EXPECT_TRUE(window->_acceptedState->activeSelf());
    EXPECT_FALSE(window->_okInactiveImg->activeSelf());
    // The same control ticks and unticks, so a second press has to bring back every part the first
    // one changed, the OK button included.
    Tap(window->_acceptBtn);
    EXPECT_FALSE(window->IsAccepted());
    EXPECT_FALSE(window->_okBtn->interactable);
    EXPECT_TRUE(window->_okInactiveImg->activeSelf());
}

TEST_F(BootTest, OkWithoutTheTickDoesNothing) {
    ServicesInitializer& boot = Boot(ConsentSettings());
    Tap(OmbrixGDPR::Window()->_okBtn);
    EXPECT_FALSE(boot.ServicesIsInitialized());
    // No key is written, not even a refusal, so the next launch is again a first launch and asks.
    EXPECT_FALSE(PlayerPrefs::HasKey(OmbrixGDPR::GDPR_STATUS_KEY));
}

TEST_F(BootTest, AcceptingInTheWindowStartsTheServicesAndTheNextLaunchAsksNothing) {
    ServicesInitializer& boot = Boot(ConsentSettings());
    OmbrixGDPRCanvas* window = OmbrixGDPR::Window();
    ASSERT_NE(window, nullptr);
    Tap(window->_acceptBtn);
    Tap(window->_okBtn);
    EXPECT_TRUE(boot.ServicesIsInitialized());
    EXPECT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(PlayerPrefs::GetInt(OmbrixGDPR::GDPR_STATUS_KEY), 1);
    EXPECT_TRUE(OmbrixGDPR::GetGDPRStatus());
    EXPECT_FALSE(window->IsShown());
    // The boot was held at the window, so this one line comes from pressing OK and not from the
    // boot before it.
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Initialize Services"), 1u);

    // The stored status is all that carries the consent over. The next boot must not even create
    // the window, hence the check for null instead of for hidden.
    Launch();
    EXPECT_TRUE(Boot(ConsentSettings()).ServicesIsInitialized());
    EXPECT_EQ(OmbrixGDPR::Window(), nullptr);
}

TEST_F(BootTest, WithdrawShowsTheWindowAgainAndAcceptingDoesNotRestartTheServices) {
    PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, 1);
    ServicesInitializer& boot = Boot(ConsentSettings());
    ASSERT_TRUE(boot.ServicesIsInitialized());
    OmbrixGDPR::WithdrawConsent();
    EXPECT_EQ(PlayerPrefs::GetInt(OmbrixGDPR::GDPR_STATUS_KEY), 0);
    EXPECT_FALSE(OmbrixGDPR::GetGDPRStatus());
    // The window is fetched after the withdrawal because a boot with current consent creates none.
    OmbrixGDPRCanvas* window = OmbrixGDPR::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    Tap(window->_acceptBtn);
    Tap(window->_okBtn);
    EXPECT_TRUE(OmbrixGDPR::GetGDPRStatus());
    // Still the one line of the boot: accepting again restores the consent but leaves the running
    // services alone.
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Initialize Services"), 1u);
}

TEST_F(BootTest, RaisedTargetTakesEffectAtTheNextLaunch) {
    PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, 1);
    Boot(ConsentSettings());
    // The target is now 2 and the accepted status is 1, but the running game keeps its consent;
    // the two are compared again only at the next boot.
    OmbrixGDPR::SetupTargetGDPRVersion(2);
    EXPECT_TRUE(OmbrixGDPR::GetGDPRStatus());
    // The target can only rise, so asking for 1 after 2 leaves 2 stored.
    OmbrixGDPR::SetupTargetGDPRVersion(1);
    EXPECT_EQ(PlayerPrefs::GetInt(OmbrixGDPR::GDPR_TARGET_KEY), 2);

    Launch();
    ServicesInitializer& boot = Boot(ConsentSettings());
    EXPECT_FALSE(boot.ServicesIsInitialized());
    ASSERT_NE(OmbrixGDPR::Window(), nullptr);
    EXPECT_TRUE(OmbrixGDPR::Window()->IsShown());
}

TEST_F(BootTest, PrivacyLinkOpensThePolicy) {
    auto settings = ConsentSettings();
    settings->PrivacyURL = "https://quilbo.example/privacy";
    Boot(settings);
    // The path follows the object names inside the window, so renaming one of them there breaks
    // this lookup.
    platform::Transform* link = OmbrixGDPR::Window()->transform().Find("Content/Panel/PrivacyLink");
    ASSERT_NE(link, nullptr);
    Tap(link->gameObject().GetComponent<platform::Button>());
    // The address is recorded even though a headless run opens nothing, which makes the press
    // testable.
    EXPECT_EQ(platform::Device::lastOpenedURL(), "https://quilbo.example/privacy");
    EXPECT_EQ(log.Count(LogLevel::Info, "Headless: link not opened: https://quilbo.example/privacy"), 1u)
        << "a run without a window says it opened nothing";
}

TEST_F(BootTest, AbTestingWaitsForTheRemoteConfigurationAndSelectsOnce) {
    RemoteConfiguration("variant_a", 0.5);
    Boot(AbTestingSettings());
    EXPECT_FALSE(OmbrixAbTestManager::HasActiveCohort());
    // The configuration is due after 0.5 s: nothing is selected at 0.4 s, and the cohort is there
    // at 0.6 s.
    RunSeconds(0.4);
    EXPECT_FALSE(OmbrixAbTestManager::HasActiveCohort());
    RunSeconds(0.2);
    ASSERT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "variant_a");
    EXPECT_EQ(PlayerPrefs::GetString(OmbrixAbTestManager::COHORT_KEY), "variant_a");
    // A repeated update, and then 6 s that run past the 5 s timeout, must both find the selection
    // already made. The single log line below proves that neither selected again.
    platform::GameAnalytics::OnRemoteConfigsUpdated().Invoke();
    RunSeconds(6);
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Initialize cohort"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "did not arrive"), 0u);
}

TEST_F(BootTest, RemoteConfigurationThatNeverArrivesTimesOutToControlWithoutSaving) {
    RemoteConfiguration("variant_a", -1);
    Boot(AbTestingSettings(5));
    // Stops just short of the 5 s limit; the next 0.2 s crosses it at 5.1 s.
    RunSeconds(4.9);
    EXPECT_FALSE(OmbrixAbTestManager::HasActiveCohort());
    RunSeconds(0.2);
    ASSERT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "control");
    // Control is only run, not stored, so a later launch can still place the player in a remote
    // cohort.
    EXPECT_FALSE(OmbrixAbTestManager::PlayerInCohort());
    EXPECT_EQ(log.Count(LogLevel::Warning, "The remote configuration did not arrive within 5 s"), 1u);
}

TEST_F(BootTest, LateRemoteConfigurationChangesNothing) {
    RemoteConfiguration("variant_b", 3);
    // The timeout of 1 s comes before the arrival at 3 s, and the 4 s below cover both.
    Boot(AbTestingSettings(1));
    RunSeconds(4);
    // Makes sure the configuration really arrived. Without this the test would pass even if it
    // never came, and would say nothing about a late one.
    ASSERT_TRUE(platform::GameAnalytics::IsRemoteConfigsReady());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "control");
    EXPECT_FALSE(OmbrixAbTestManager::PlayerInCohort());
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Initialize cohort"), 1u);
}

TEST_F(BootTest, AbTestingFlagIsIgnoredWithoutGameAnalytics) {
    auto settings = AbTestingSettings();
    // Without GameAnalytics no remote configuration can come, so the boot must select at once
    // instead of waiting for the timeout.
    settings->GameAnalyticsInitOnStart = false;
    Boot(settings);
    EXPECT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_FALSE(platform::GameAnalytics::IsInitialized());
}

TEST_F(BootTest, GameAnalyticsWithoutAbTestingSelectsAtOnceAfterItsStart) {
    auto settings = AbTestingSettings();
    settings->GameAnalyticsABTestingEnabled = false;
    Boot(settings);
    EXPECT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_TRUE(platform::GameAnalytics::IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Remote GA ABTesting disabled"), 1u);
    // Starting GameAnalytics leaves an object with its settings component in the scene, found here
    // by its fixed name.
    platform::GameObject* settingsObject =
        platform::GameObject::Find(GameAnalyticsSDKService::GA_OBJECT_NAME);
    ASSERT_NE(settingsObject, nullptr);
    EXPECT_NE(settingsObject->GetComponent<platform::GameAnalyticsSettings>(), nullptr);
}

TEST_F(BootTest, LoggingSwitchedOffSilencesOnlyTheServiceLines) {
    auto settings = PlainSettings();
    settings->LogsIsEnabled = false;
    Boot(settings);
    // Only lines with the service tag are silenced. These two are written without it and must
    // still appear.
    EXPECT_EQ(log.Count(LogLevel::Info, "OmbrixSDK Initialization"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Active Cohort -> 0 - control"), 1u);
    EXPECT_FALSE(log.Contains("[Ombrix]"));
}

TEST_F(BootTest, FrameRateIsSetOnlyWhenOverridden) {
    auto settings = PlainSettings();
    settings->TargetFrameRateAndroid = 30;
    // A known rate that differs from the 30 in the settings, so the first check can tell an
    // untouched rate from an applied one.
    platform::Device::SetTargetFrameRate(60);
    Boot(settings);
    EXPECT_EQ(platform::Device::targetFrameRate(), 60);
    Launch();
    settings->OverrideTargetFrameRateAndroid = true;
    Boot(settings);
    EXPECT_EQ(platform::Device::targetFrameRate(), 30);
    // The rate lives outside this test's engine, so it is put back for the tests that follow.
    platform::Device::SetTargetFrameRate(60);
}

TEST_F(BootTest, MissingSettingsAssetBootsWithControlDefaults) {
    // A missing asset costs one error, not the boot: a built-in default cohort takes over, whose
    // name is written "Control" with a capital, unlike the "control" of the settings.
    Boot(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ServicesInitializer has no settings asset"), 1u);
    ASSERT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "Control");
}

TEST_F(BootTest, SecondInitializerDestroysItselfWithoutBooting) {
    Boot(PlainSettings());
    // Drops the first boot's lines, so that the check below can only find a line written by the
    // second initializer.
    log.Clear();
    platform::GameObject& second = scene().CreateGameObject("Again");
    second.AddComponent<ServicesInitializer>();
    // The extra initializer removes its whole object, which is gone once this frame has passed.
    engine->Frame();
    EXPECT_FALSE(log.Contains("OmbrixSDK Initialization"));
    EXPECT_EQ(scene().Find("Again"), nullptr);
}

TEST_F(BootTest, WithoutTheLoaderSceneNothingIsLoaded) {
    Boot(PlainSettings());
    // Long enough for a load started late to show itself; a check straight after the boot could
    // miss one.
    engine->RunFrames(100);
    EXPECT_EQ(platform::FindObjectOfType<SceneLoaderCanvas>(), nullptr);
    EXPECT_FALSE(log.Contains("Load main scene"));
}

TEST_F(BootTest, LoaderSceneShowsTheOverlayAndLoadsTheMainSceneAfterItsDelay) {
    // The bundle holds a tiny main scene with one recognisable object, plus the shipped overlay
    // prefab that the boot needs to show.
    UseOwnBundle({{"scenes/main_scene.json", R"({"name": "main_scene", "objects": [{"name": "Marker"}]})"}},
                 {"prefabs/scene_loader_canvas.json"});
    auto settings = PlainSettings();
    settings->PreloaderSceneEnabled = true;
    // The loader scene has to exist before the boot, which checks for it to decide whether to show
    // the overlay and load on.
    platform::SceneManager::CreateScene(ServicesInitializer::LOADING_SCENE);
    Boot(settings);
    EXPECT_TRUE(ServicesInitializer::IsLoaderScene());
    SceneLoaderCanvas* overlay = platform::FindObjectOfType<SceneLoaderCanvas>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Delay, 1);
    // At 0.9 s of the 1 s delay no loading may have begun.
    RunSeconds(0.9);
    EXPECT_EQ(overlay->LoadingOperation, nullptr);
    EXPECT_TRUE(engine->RunUntil(
        [] { return platform::SceneManager::GetActiveScene().name() == "main_scene"; }, 200));
    EXPECT_NE(scene().Find("Marker"), nullptr);
    // The initializer outlives the change of scene while the overlay goes with the old one. The
    // overlay is searched for afresh because the earlier pointer must not be used after the load.
    EXPECT_TRUE(ServicesInitializer::InstanceExist());
    EXPECT_EQ(platform::FindObjectOfType<SceneLoaderCanvas>(), nullptr);
}

// The shipped loader scene and settings, as a headless run with --remote-cohort variant_a and
// --consent off would boot them; the next launch (--consent off only) takes the cohort from the
// store.
TEST_F(BootTest, ShippedLoaderSceneStoresARemoteVariantForTheNextLaunch) {
    platform::SdkOverrides overrides;
    overrides.remoteCohort = "variant_a";
    overrides.consent = false;
    platform::SetSdkOverrides(overrides);
    // Loads the real scene instead of calling Boot(), so the shipped objects and settings start
    // the services themselves.
    ASSERT_TRUE(platform::SceneManager::LoadScene(ServicesInitializer::LOADING_SCENE));
    EXPECT_TRUE(engine->RunUntil([] { return OmbrixAbTestManager::HasActiveCohort(); }, 60));
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "variant_a");
    EXPECT_EQ(PlayerPrefs::GetString(OmbrixAbTestManager::COHORT_KEY), "variant_a");
    EXPECT_NE(platform::FindObjectOfType<SceneLoaderCanvas>(), nullptr);

    Launch();
    // With the remote cohort gone, variant_a can only come from the store. Consent stays switched
    // off, or the window would hold up the boot.
    overrides.remoteCohort.reset();
    platform::SetSdkOverrides(overrides);
    // Leaves only the second launch in the log, so the line about the player's existing cohort is
    // counted for that launch alone.
    log.Clear();
    ASSERT_TRUE(platform::SceneManager::LoadScene(ServicesInitializer::LOADING_SCENE));
    EXPECT_TRUE(engine->RunUntil([] { return OmbrixAbTestManager::HasActiveCohort(); }, 60));
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "variant_a");
    EXPECT_EQ(log.Count(LogLevel::Info, "[Ombrix] Player already in cohort -> variant_a"), 1u);
}

}  // namespace
