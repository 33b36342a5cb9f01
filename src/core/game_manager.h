// GameManager: the game scene's singleton at the centre of the level loop. It takes the active
// cohort and its presets, keeps the player profile (loaded once at start, every change written to
// the store at once), marks the game as running or over, starts and ends levels, reports them to
// analytics, and loads the levels of the cohort's list, cycling through it forever.
//
// The scene's other parts (GUI, skins, audio, haptics, particles, level and car components) are
// reached through the interfaces of core/game_manager_links.h and skipped when absent. Main thread
// only. The implementation is split by concern: game_manager.cpp (start-up, pause),
// game_manager_config.cpp, game_manager_profile.cpp (stored values and their texts),
// game_manager_currency.cpp (coins, keys, score, accumulation), game_manager_flow.cpp (levels),
// game_manager_rewards.cpp (after-level extras, videos, skin shop, daily rewards). Analytics, ads and
// the no-ads purchase are reached through core/game_services.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ads_provider.h"
#include "core/ads_types.h"
#include "core/daily_reward_entity.h"
#include "core/game_manager_links.h"
#include "core/game_state.h"
#include "core/generic_mb_singletone.h"
#include "core/level_result.h"
#include "core/profile_codec.h"
#include "core/skin_state.h"
#include "platform/camera/virtual_camera.h"
#include "platform/event/event.h"
#include "platform/reflect/template_ref.h"
#include "platform/routine/routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class CommonGameConfig;
class SpecificConfigurationProfile;
class LevelsPreset;
class EnvironmentData;
struct CohortData;

class GameManager : public GenericMBSingletone<GameManager> {
public:
    using GameState = ::GameState;
    // Listeners receive the new state; run-time ones (the current car) and scene-bound ones.
    using GameStateEvent = platform::Event<GameState>;

    // Store keys of the profile.
    static constexpr const char* CURRENT_LEVEL = "clevel";
    static constexpr const char* CURRENT_SCORE = "cscore";
    static constexpr const char* BEST_SCORE = "bscore";
    static constexpr const char* COINS = "coins";
    static constexpr const char* KEYS = "keys";
    static constexpr const char* CURRENT_SKIN = "cskin";
    static constexpr const char* SECONDARY_SKIN = "secskin";
    // Always the owned-skins list form.
    static constexpr const char* UNLOCKED_SKINS = "skins";
    // The colour-state table, apart from the owned list so neither overwrites the other.
    static constexpr const char* SKINS_STATES = "skinstates";
    static constexpr const char* ACCUMULATION_PROGRESS = "accprogress";
    static constexpr const char* CURRENT_DAY = "cday";
    static constexpr const char* LAST_DAILY_REWARD = "lreward";
    static constexpr const char* VIBRATION = "vibration";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* PLAYER_NICKNAME = "player_nickname";
    static constexpr const char* NO_ADS = "noads";

    // ---- level flow ----
    // True whenever no level is being played: before the first tap, and from a level end until the next
    // start.
    bool GameOver = true;
    SceneLink<GuiLink> Gui;
    platform::Ref<platform::GameObject> CurrentLevelGO;
    SceneLink<LevelLink> CurrentLevelController;
    // The worn car's controller, set by the skins controller through SwitchCurrentSkin.
    SceneLink<PlayerLink> CurrentPlayerController;
    GameStateEvent OnGameStateChanged;
    // Raised by RevivePlayer: the battle round resumes the player's car.
    platform::Event<> OnPlayerRevived;
    // The scene's virtual cameras; the battle round switches them (scene setting).
    std::vector<platform::Ref<platform::VirtualCamera>> VirtualCameras;
    // The marker of the loaded environment.
    platform::Ref<::EnvironmentData> EnvironmentData;
    // A designer's level played instead of the list when _isDebug is set (scene settings).
    platform::TemplateRef _debugLevel;
    bool _isDebug = false;
    // --debug-level: every game manager started in this run (platform::RunState) plays this level
    // template (resource path) instead of the list; an empty path turns it off.
    static void SetLaunchDebugLevel(std::string path);

    // ---- profile (stored) ----
    int CurrentLevel = 1;
    int CurrentScore = 0;
    int BestScore = 0;
    int CoinsCount = 0;
    int KeysCount = 0;
    int CurrentSkin = 10;
    int SecondarySkin = 100;
    std::vector<int> UnlockedSkins{10};
    int CurrentAccumulationProgress = 0;
    int CurrentDay = 1;
    ProfileDateTime LastDailyReward = EarliestDateTime();
    bool VibrationMuted = false;
    bool SoundsMuted = false;
    bool MusicMuted = false;
    bool NoAds = false;

    // ---- profile (while the game runs) ----
    int CurrentCoinsCollected = 0;
    int CurrentKeysCollected = 0;
    int AdsKeysCount = 0;
    // Colour states by skin index, in the order the entries were added.
    std::vector<std::pair<int, SkinState>> SkinsStates;

    // ---- scene settings ----
    int EliteSkinCost = 1800;
    bool DailyRewardActive = false;
    std::vector<DailyRewardEntity> DailyRewards;

    // ---- configuration (game_manager_config.cpp) ----
    // The presets of the cohort taken at start. Without a cohort they log one error and read as new assets.
    const CommonGameConfig& ActiveConfig() const;
    const SpecificConfigurationProfile& GameCurrentProfile() const;
    const LevelsPreset& ActiveLevelsPreset() const;
    AdsProvider GetCurrentAdsProvider() const;
    // Takes ActiveCohort(), reports it to analytics, then runs callback at once.
    void InitializeGameProfile(const std::function<void()>& callback);

    // ---- start-up and pause (game_manager.cpp) ----
    void Start() override;
    // Sends a "leave" level report on both pausing and resuming.
    void OnApplicationPause(bool pauseStatus) override;

    // ---- level flow (game_manager_flow.cpp) ----
    void StartGame();
    void LevelCompleted(bool failed, bool skipOrRevive);
    void SkipLevel();
    // A successful revive video: the level is played on (GameOver false) and OnPlayerRevived is
    // raised, for the round to put the car back into play. No level end is reported.
    void RevivePlayer();
    // Loads the same level (retry, initialization) or the next one; returns its NeededProgression.
    int NextLevel(bool retry, bool initialization, bool skipOrReviveAds);
    int SelectNextLevel();
    int LoadLevel(int LevelIndex);
    platform::GameObject* CreateLevelObject(int LevelIndex);
    platform::GameObject* CreateLevelObject_Internal(int index);
    int LevelsCount() const;
    int GetLevelCount() const;
    // No entry of the level list could be built and no level is loaded: the game cannot be played
    // (StartGame refuses, and the app stops with an error).
    bool NoLevelLoads() const { return _noLevelLoads; }
    // The level list's entry and the template path of the level last built: a damaged entry is
    // skipped for the next one, so these may differ from EntryForLevel(CurrentLevel). -1 and empty
    // before the first level.
    int LoadedEntry() const { return _loadedEntry; }
    const std::string& LoadedLevelPath() const { return _loadedLevelPath; }
    // The entry of the level list that level number `level` plays (the list cycles forever).
    int EntryForLevel(int level) const;
    void ResetPlayer();
    // The level's environment: kept when the path is the loaded one or has no template; null when disabled.
    ::EnvironmentData* InitializeEnvironment(const std::string& environmentPrefab);
    void AddPlayerTargetToCam();
    void LevelDone();
    void LevelFail();
    void LevelRestart();
    void LevelNext();
    void UpdateLevelProgress(int progress);
    int GetLevelProgress() const;
    // Whole seconds since the level started.
    int GetLevelTime() const;
    int ScoreForLevel() const;
    void StartLevelAnalytics(int level);
    void EndLevelAnalytics(int level, bool success, int time, int progress, LevelResult levelResult);

    // ---- after-level extras and videos (game_manager_rewards.cpp) ----
    bool CanShowPrizeMachine();
    void PrizeMachineWasClosed();
    bool CanShowAdsChests() const;
    void AdsChestsWasClosed();
    void ShowKeysRewarded();
    void OnKeysRewardedSuccess();
    void ShowAdsChestsRewarded();
    void OnAdsChestsRewardedSuccess();
    void RateApp();
    bool AdsIsAvailable() const;

    // ---- stored values and their texts (game_manager_profile.cpp) ----
    void InitializeGameSettings();
    void InitializePlayerSettings();
    // Owned skins from either text form of "skins"; an unreadable text logs an error and gives [10].
    std::vector<int> StringToSkinsList(const std::string& save) const;
    void SaveSkinsList();
    SkinState StringToSkinState(const std::string& skinString, int& skinIndex) const;
    std::string SkinStateToString(const SkinState& skin, int skinIndex) const;
    std::vector<std::pair<int, SkinState>> StringToSkinsDictionary(const std::string& save) const;
    // Writes the colour-state table under its own key.
    void SaveSkinsDictionary();
    SkinState GetSkinState(int skinIndex) const;
    void SwitchColor(int skinIndex, int newColorIndex);
    bool IsSkinUnlocked(int skinIndex) const;
    void UnlockSkin(int skinIndex, bool needApply);
    void SwitchCurrentSkin(int newSkinIndex, PlayerLink* newController);
    int GetCountUnlockedCommonSkins();
    void SwitchVibration();
    void SwitchSounds();
    void SwitchMusic();
    void SaveNoAds();
    std::string GetPlayerNickname();

    // ---- coins, keys, score, accumulation (game_manager_currency.cpp) ----
    void IncreaseScore(bool SpecialAction);
    void IncreaseCoins(bool BigCoin);
    void IncreaseCoinsAndSave(int coinsAmount);
    void IncreaseCoinsAndSave(int coinsAmount, platform::Transform* node);
    // Stores the new total at once; the counter then rises by one per step.
    void IncreaseCoinsAndSaveDelayed(int coinsAmount, platform::Transform* node);
    void GetFreeCoins();
    int GetMultipliedCurrentCoinsCount() const;
    void SaveCollectedCoins(bool multiplied);
    void IncreaseKeys();
    void SaveCollectedKeys();
    void DecreaseKeys();
    void DecreaseAdsKeys();
    int AccumulatePoints();
    void UnlockAccumulatedSkin(int skinIndex);
    void ResetAccumulationProgress();
    // Coins of a delayed increase not yet counted into CoinsCount (already stored).
    int PendingCoins() const { return _pendingCoins; }

    // ---- skin shop and daily rewards (game_manager_rewards.cpp) ----
    std::vector<int> GetLockedCommonSkins();
    int GetCurrentSkinCost(bool elite);
    bool BuySkin(bool elite);
    bool IsColorUnlocked(int skinIndex, int colorNumber) const;
    void UnlockColor(int skinIndex, int color);
    bool IsDailyRewardAvailable() const;
    void GetDailyReward(bool multiplied);
    int GetTotalDailyRewards() const;
    // The 0-based entry of DailyRewards the next claim takes (0 for an empty list).
    int NextDailyRewardEntry() const;
    // Whether claiming entry `entry` grants its skin: a skin day in the list's first pass whose skin
    // the player does not own yet. Every other day pays coins (a skin day its AlternativeValue).
    bool DailyGrantsSkin(int entry) const;
    // LastDailyReward, or now when it lies in the future.
    ProfileDateTime LastDailyRewardSettled() const;

private:
    platform::Routine WaitForCohort();
    void ContinueStartUp();
    void ReportMissingCohort() const;
    void HandOutFeedbackProfile();
    void StoreCoins();
    platform::Routine CountCoinsUp(int coinsAmount, float delayBefore, float delayStep);
    SkinState* FindSkinState(int skinIndex);
    const SkinState* FindSkinState(int skinIndex) const;
    void LoadSkinsStates();
    // Instantiates the level of entry `index`, or null (with an error naming it) when it cannot be built.
    platform::GameObject* BuildLevel(int index);
    void RaiseState(GameState state);
    bool _noLevelLoads = false;
    int _loadedEntry = -1;
    std::string _loadedLevelPath;
    // Entry `index`'s template path, or "(unnamed template)".
    std::string EntryPath(int index) const;
    void RefreshCurrency();

    // Scene parts found on use (game_manager_links.h).
    SkinsLink* Skins();
    AudioLink* Audio();
    VibrationLink* Vibration();
    ParticlesLink* Particles();

    // Game time at the level's start, in double so a long session keeps whole-second accuracy.
    double _startLevelTime = 0;
    // The car ResetPlayer last armed (cameras aimed, start handler bound).
    platform::Ref<platform::Component> _armedPlayer;
    int _levelProgress = 0;
    std::string _currentEnvPrefabName;
    platform::Ref<platform::GameObject> _currentEnv;
    std::shared_ptr<CohortData> _activeCohort;
    int _playerNicknameId = -100;
    int _pendingCoins = 0;
    // A lost level awaits its one skip-or-revive confirmation.
    bool _skipOrReviveOpen = false;
    SceneLink<SkinsLink> _skins;
    SceneLink<AudioLink> _audio;
    SceneLink<VibrationLink> _vibration;
    SceneLink<ParticlesLink> _particles;
    mutable bool _reportedMissingCohort = false;
};
