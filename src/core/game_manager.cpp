/*
 * Registers the game manager for data and runs its start-up. Start waits, if it must, until a
 * cohort has been chosen, then has the profile set up and goes on to ContinueStartUp, which
 * applies the settings, places the car, starts the level and only then fills the screen, feedback,
 * daily rewards and advertising. The other systems are reached through links that may find
 * nothing, so their users test for null.
 */
#include "core/game_manager.h"
#include "core/game_services.h"

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/specific_configuration_profile.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/sdk/run_state.h"

// _debugLevel and _isDebug are registered as well, so a scene can set them; Start overrides both
// when the launch names a level.
VANTOR_REGISTER_COMPONENT(GameManager) {
    type.Field("EliteSkinCost", &GameManager::EliteSkinCost);
    type.Field("DailyRewardActive", &GameManager::DailyRewardActive);
    type.Field("DailyRewards", &GameManager::DailyRewards);
    type.Field("VirtualCameras", &GameManager::VirtualCameras);
    type.Field("OnGameStateChanged", &GameManager::OnGameStateChanged);
    type.Field("_debugLevel", &GameManager::_debugLevel);
    type.Field("_isDebug", &GameManager::_isDebug);
    // These strings are the names data knows the methods by, so they have to stay when a C++
    // member is renamed.
    type.Method("StartGame", &GameManager::StartGame);
    type.Method("SkipLevel", &GameManager::SkipLevel);
    type.Method("RevivePlayer", &GameManager::RevivePlayer);
    type.Method("LevelDone", &GameManager::LevelDone);
    type.Method("LevelFail", &GameManager::LevelFail);
    type.Method("LevelRestart", &GameManager::LevelRestart);
    type.Method("LevelNext", &GameManager::LevelNext);
    type.Method("AddPlayerTargetToCam", &GameManager::AddPlayerTargetToCam);
    type.Method("UpdateLevelProgress", &GameManager::UpdateLevelProgress);
    type.Method("PrizeMachineWasClosed", &GameManager::PrizeMachineWasClosed);
    type.Method("AdsChestsWasClosed", &GameManager::AdsChestsWasClosed);
    type.Method("ShowKeysRewarded", &GameManager::ShowKeysRewarded);
    type.Method("ShowAdsChestsRewarded", &GameManager::ShowAdsChestsRewarded);
    type.Method("RateApp", &GameManager::RateApp);
    type.Method("IncreaseScore", &GameManager::IncreaseScore);
    type.Method("IncreaseCoins", &GameManager::IncreaseCoins);
    type.Method("IncreaseKeys", &GameManager::IncreaseKeys);
    type.Method("GetFreeCoins", &GameManager::GetFreeCoins);
    type.Method("SaveCollectedCoins", &GameManager::SaveCollectedCoins);
    type.Method("SaveCollectedKeys", &GameManager::SaveCollectedKeys);
    type.Method("SwitchVibration", &GameManager::SwitchVibration);
    type.Method("SwitchSounds", &GameManager::SwitchSounds);
    type.Method("SwitchMusic", &GameManager::SwitchMusic);
    type.Method("SaveNoAds", &GameManager::SaveNoAds);
}

VANTOR_REGISTER_ENUM(GameState, {"Start", 0}, {"Done", 1}, {"Restart", 2}, {"Fail", 3}, {"Next", 4});

namespace {

struct RunDebugLevel {
    std::string path;
};

// The designer's level of this run (platform::RunState).
std::string& LaunchDebugLevel() {
    return platform::RunState<RunDebugLevel>().path;
}

}  // namespace

// Takes effect only when called before Start, which reads the path once; an empty path leaves the
// scene's own debug settings alone.
void GameManager::SetLaunchDebugLevel(std::string path) {
    LaunchDebugLevel() = std::move(path);
}

void GameManager::Start() {
    if (!LaunchDebugLevel().empty()) {
        _debugLevel = platform::TemplateRef(LaunchDebugLevel());
        _isDebug = true;
    }
    // Set before anything can wait, so the game counts as over while the cohort is still awaited.
    GameOver = true;
    Gui.Bind(platform::FindObjectOfType<GuiLink>());
    // Both branches end in ContinueStartUp, run as the callback of the profile set-up because it
    // reads the active configuration and the profile.
    if (ActiveCohort()) {
        InitializeGameProfile([this] { ContinueStartUp(); });
    } else {
        // The boot shares this scene and has not chosen the cohort yet.
        StartRoutine(WaitForCohort());
    }
}

platform::Routine GameManager::WaitForCohort() {
    platform::Debug::Log("GameManager: waiting for the cohort selection");
    // Start-up stays here for as long as no cohort is set.
    co_await platform::WaitUntil{[] { return ActiveCohort() != nullptr; }};
    InitializeGameProfile([this] { ContinueStartUp(); });
}

void GameManager::ContinueStartUp() {
    InitializeGameSettings();
    InitializePlayerSettings();
    // Places the worn car; the skins controller hands its controller back through SwitchCurrentSkin.
    if (SkinsLink* skins = Skins()) skins->ChangeSkin(CurrentSkin, false);
    // Comes before the screen is set up, which needs the points returned here.
    int progressionPoints = NextLevel(true, true, false);
    if (Gui) Gui->InitializeGui(ActiveConfig(), progressionPoints);
    HandOutFeedbackProfile();
    if (ActiveConfig().DailyRewardsEnabled) DailyRewardActive = true;
    // Checked after the preset's switch has been joined with the scene's, so an empty list turns
    // the rewards off whichever asked for them, and the screen does not receive an empty list.
    if (DailyRewardActive && DailyRewards.empty()) {
        platform::Debug::LogError("Daily rewards are on but their list is empty; the daily rewards are off");
        DailyRewardActive = false;
    }
    if (DailyRewardActive && Gui) {
        Gui->InitializeDailies(DailyRewards);
        // The screen has the list by now either way; the window opens by itself only when a reward
        // is available.
        if (IsDailyRewardAvailable()) Gui->ShowHideDailies(true);
    }
    game_services::SetUpAdvertising(ActiveConfig());
}

// Each receiver gets its own part of the profile; one that is absent is skipped without holding up
// the others.
void GameManager::HandOutFeedbackProfile() {
    const SpecificConfigurationProfile& profile = GameCurrentProfile();
    if (AudioLink* audio = Audio()) audio->InitializeAudio(profile.AudioConfig);
    if (ParticlesLink* particles = Particles()) particles->Initialize(profile.ParticleConfig);
    if (VibrationLink* vibration = Vibration()) vibration->Initialize(profile.VibrationConfig);
}

void GameManager::OnApplicationPause(bool pauseStatus) {
    game_services::NotifyAdsPause(pauseStatus);
    game_services::ReportLevelEnd(CurrentLevel, CurrentScore, false, GetLevelTime(), _levelProgress,
                                  LevelResult::leave);
}

// Null when nothing is found, as with the three getters below, so callers test the result at each
// use.
SkinsLink* GameManager::Skins() {
    return _skins.Find();
}
AudioLink* GameManager::Audio() {
    return _audio.Find();
}
VibrationLink* GameManager::Vibration() {
    return _vibration.Find();
}
ParticlesLink* GameManager::Particles() {
    return _particles.Find();
}
