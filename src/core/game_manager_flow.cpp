/*
 * Carries a level from loading to its end. NextLevel maps CurrentLevel to a list entry, and
 * LoadLevel builds it, replaces the old level and arms the worn car. StartGame then clears
 * GameOver, starts the clock and raises Start; LevelCompleted settles the score, reports the end
 * and raises Done or Fail. CurrentLevel advances at the win or the skip, not in NextLevel, which
 * only reads it. Collected coins and keys must be saved before NextLevel, because it zeroes them.
 * After a loss, _skipOrReviveOpen admits one later confirmation.
 */
#include <algorithm>
#include <cmath>

#include "core/common_game_config.h"
#include "core/environment_data.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/level_checks.h"
#include "core/levels_preset.h"
#include "core/saturating.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"

using platform::Debug;
using platform::GameObject;
using platform::PlayerPrefs;

namespace {

// Reported for a won level in place of the last value given to UpdateLevelProgress.
constexpr int kFullProgress = 100;

// A remainder in [0, divisor) for any sign of the dividend, so every level number has an entry.
int FloorMod(int dividend, int divisor) {
    // The language's remainder takes the dividend's sign: -1 % 5 is -1, which becomes 4 here. The
    // divisor must be positive.
    int remainder = dividend % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

}  // namespace

void GameManager::RaiseState(GameState state) {
    OnGameStateChanged.Invoke(state);
}

void GameManager::StartGame() {
    if (_noLevelLoads) {
        Debug::LogError("GameManager: no entry of the level list loads; the game cannot start");
        return;
    }
    // A car worn since the level was loaded is armed as the loaded one was.
    if (CurrentPlayerController.component() != _armedPlayer.get()) ResetPlayer();
    GameOver = false;
    _skipOrReviveOpen = false;
    // Resets the clock and the progress before the Start listeners run, so they never see the
    // previous level's values.
    StartLevelAnalytics(CurrentLevel);
    RaiseState(GameState::Start);
}

// Called in two ways: with skipOrRevive false when play ends, and with it true when a lost level's
// skip or revive is confirmed. The second call arrives with GameOver already true, so it is
// admitted by _skipOrReviveOpen instead.
void GameManager::LevelCompleted(bool failed, bool skipOrRevive) {
    // A level ends once; only the skip-or-revive confirmation may pass again.
    if (GameOver && !skipOrRevive) return;
    if (skipOrRevive) {
        // One confirmation per lost level: a repeated video callback or tap must not skip twice.
        if (!_skipOrReviveOpen) {
            Debug::LogWarning(
                "GameManager: a skip-or-revive confirmation without a lost level to confirm is ignored");
            return;
        }
        _skipOrReviveOpen = false;
    }
    const CommonGameConfig& config = ActiveConfig();
    // A revive continues the same level: no level end is recorded for it.
    if (skipOrRevive && !failed && config.LoseAdsMechanic == LoseAdsMechanicType::Revive) {
        RevivePlayer();
        return;
    }
    if (!skipOrRevive) {
        // Set before the GUI and the state listeners run, so an ordinary end raised from inside
        // them returns at the top.
        GameOver = true;
        // The GUI decides here, before the level number advances, whether the ads chests open.
        if (Gui) Gui->GameOver(failed);
    }
    // Must come before the loss branch, which zeroes CurrentScore.
    if (CurrentScore > BestScore) {
        BestScore = CurrentScore;
        PlayerPrefs::SetInt(BEST_SCORE, BestScore);
    }
    const int time = GetLevelTime();
    if (failed) {
        // Report and Fail listeners come before the reset below, so both still see the score the
        // level was lost with.
        game_services::ReportLevelEnd(CurrentLevel, CurrentScore, false, time, _levelProgress,
                                      LevelResult::lose);
        LevelFail();
        if (VibrationLink* vibration = Vibration()) vibration->VibrateFailure();
        // The level number stays: the player retries the same level.
        CurrentScore = 0;
        PlayerPrefs::SetInt(CURRENT_SCORE, 0);
        // Opens the confirmation for this loss; the confirmation itself, StartGame or NextLevel
        // closes it.
        _skipOrReviveOpen = true;
        return;
    }
    game_services::ReportLevelEnd(CurrentLevel, CurrentScore, true, time, kFullProgress, LevelResult::win);
    LevelDone();
    if (!skipOrRevive) {
        CurrentLevel = SaturatingAdd(CurrentLevel, 1);
        PlayerPrefs::SetInt(CURRENT_LEVEL, CurrentLevel);
        // The score carries into the next level.
        PlayerPrefs::SetInt(CURRENT_SCORE, CurrentScore);
    } else if (config.LoseAdsMechanic == LoseAdsMechanicType::Skip) {
        // The branch above does not run for a confirmation, so the level number advances once,
        // inside SkipLevel.
        SkipLevel();
    }
}

// Banks what was collected, unmultiplied, and moves on to the next number. It loads nothing; that
// is left to NextLevel.
void GameManager::SkipLevel() {
    GameOver = true;
    SaveCollectedCoins(false);
    SaveCollectedKeys();
    CurrentLevel = SaturatingAdd(CurrentLevel, 1);
    PlayerPrefs::SetInt(CURRENT_LEVEL, CurrentLevel);
    PlayerPrefs::SetInt(CURRENT_SCORE, CurrentScore);
}

// Leaves _startLevelTime and _levelProgress alone, so the next end is timed from the original
// start.
void GameManager::RevivePlayer() {
    // The same level goes on and may end again.
    GameOver = false;
    OnPlayerRevived.Invoke();
}

int GameManager::NextLevel(bool retry, bool initialization, bool skipOrReviveAds) {
    _skipOrReviveOpen = false;
    // Coins and keys not yet banked are dropped here, on a retry as well.
    CurrentCoinsCollected = 0;
    CurrentKeysCollected = 0;
    int progressionPoints = 0;
    if (initialization) {
        progressionPoints = LoadLevel(EntryForLevel(CurrentLevel));
    } else {
        // skipOrReviveAds holds back only the interstitial; the level is chosen and loaded the
        // same way.
        if (!skipOrReviveAds) game_services::RequestInterstitial();
        // Both choices give the entry of CurrentLevel, which a win or skip has already advanced;
        // SelectNextLevel may also ask for an app rating.
        int index = retry ? EntryForLevel(CurrentLevel) : SelectNextLevel();
        progressionPoints = LoadLevel(index);
        if (Gui) Gui->ResetScoreController(progressionPoints);
    }
    RefreshCurrency();
    return progressionPoints;
}

void GameManager::RefreshCurrency() {
    if (!Gui) return;
    Gui->UpdateCoins(false);
    Gui->UpdateKeys();
}

int GameManager::EntryForLevel(int level) const {
    int count = LevelsCount();
    // With 5 entries, level 5 plays entry 4, level 6 entry 0 and level 0 entry 4. An empty list
    // gives 0 rather than dividing by zero.
    return count > 0 ? FloorMod(level - 1, count) : 0;
}

int GameManager::SelectNextLevel() {
    // Level n plays entry (n - 1) mod count: after the last entry the list starts again, unshuffled.
    int index = EntryForLevel(CurrentLevel);
    const CommonGameConfig& config = ActiveConfig();
    // CurrentLevel is already the coming level: with RateAppAfterLevel at 3 the request is made
    // while moving on to level 4.
    if (config.RateAppActive && CurrentLevel == config.RateAppAfterLevel + 1) RateApp();
    return index;
}

int GameManager::LoadLevel(int LevelIndex) {
    Debug::Log("Level index: " + std::to_string(LevelIndex));
    // Built before the old level is removed, so a failed build leaves the old one playable; for a
    // moment both exist.
    GameObject* level = CreateLevelObject_Internal(LevelIndex);
    _noLevelLoads = !level && !CurrentLevelGO;
    if (!level) {
        // Nothing in the list could be built: the loaded level stays.
        return CurrentLevelController ? CurrentLevelController->GetMaxProgressionPoints() : 0;
    }
    if (GameObject* previous = CurrentLevelGO.get()) {
        // Deactivated first, so the old level is out of play whenever its destruction takes
        // effect.
        previous->SetActive(false);
        platform::Destroy(previous);
    }
    CurrentLevelGO = level;
    CurrentLevelController.Bind(level->GetComponent<LevelLink>());
    // Comes after the new level and its controller are set, so code reached from the car's reset
    // finds the new level.
    ResetPlayer();
    return CurrentLevelController ? CurrentLevelController->GetMaxProgressionPoints() : 0;
}

GameObject* GameManager::CreateLevelObject(int LevelIndex) {
    return CreateLevelObject_Internal(LevelIndex);
}

GameObject* GameManager::CreateLevelObject_Internal(int index) {
    // The debug level ignores the list and skips BuildLevel's checks; index is only recorded.
    if (_isDebug && _debugLevel) {
        _loadedEntry = index;
        _loadedLevelPath = _debugLevel.path();
        return platform::Instantiate(_debugLevel);
    }
    int count = LevelsCount();
    if (count <= 0) {
        Debug::LogError("The level list is empty; no level can be loaded");
        return nullptr;
    }
    if (index < 0 || index >= count) {
        Debug::LogError("Level index " + std::to_string(index) + " is outside the level list of " +
                        std::to_string(count) + " entries; playing entry 0");
        index = 0;
    }
    // A missing or broken entry is skipped for the next one, so the player always gets a level.
    for (int attempt = 0; attempt < count; ++attempt) {
        // Wraps around the list, trying each entry once: index 3 of 4 tries 3, 0, 1, 2.
        const int entry = (index + attempt) % count;
        if (GameObject* level = BuildLevel(entry)) {
            _loadedEntry = entry;
            _loadedLevelPath = EntryPath(entry);
            return level;
        }
    }
    Debug::LogError("No entry of the level list could be loaded");
    return nullptr;
}

// The index is not checked here; callers must pass one inside the list that UseResourcesLoading
// selects.
std::string GameManager::EntryPath(int index) const {
    const LevelsPreset& preset = ActiveLevelsPreset();
    if (preset.UseResourcesLoading) return preset.Levels[static_cast<std::size_t>(index)];
    const std::string& path = preset.NonResourcesLevels[static_cast<std::size_t>(index)].path();
    return path.empty() ? "(unnamed template)" : path;
}

GameObject* GameManager::BuildLevel(int index) {
    const LevelsPreset& preset = ActiveLevelsPreset();
    const std::string name = EntryPath(index);
    const platform::Template* source = nullptr;
    // Keeps a template loaded by path alive until it is instantiated, since source is only a raw
    // pointer to it.
    std::shared_ptr<const platform::Template> loaded;
    if (preset.UseResourcesLoading) {
        loaded = platform::Template::Load(name);
        source = loaded.get();
    } else {
        source = preset.NonResourcesLevels[index].get();
    }
    if (!source) {
        Debug::LogError("Level " + std::to_string(index) + " '" + name +
                        "' is missing or broken; loading the next entry instead");
        return nullptr;
    }
    int readErrors = 0;
    GameObject* level = platform::Instantiate(source, nullptr, readErrors);
    std::string problem;
    if (!level) return nullptr;
    // A level with even one unreadable field is refused, rather than played with part of its
    // settings absent.
    if (readErrors > 0) {
        problem = std::to_string(readErrors) + " field" + (readErrors == 1 ? "" : "s") +
                  " of its template could not be read (see the errors above)";
    } else if (!level->GetComponent<LevelLink>()) {
        problem = "it has no LevelController on its root";
    } else {
        // Leaves a text in problem when a check fails; an empty problem means the level is
        // accepted.
        level_checks::Run(*level, problem);
    }
    if (problem.empty()) return level;
    Debug::LogError("Level " + std::to_string(index) + " '" + name + "' is refused: " + problem +
                    "; loading the next entry instead");
    level->SetActive(false);
    platform::Destroy(level);
    return nullptr;
}

int GameManager::LevelsCount() const {
    return ActiveLevelsPreset().Count();
}

int GameManager::GetLevelCount() const {
    return LevelsCount();
}

void GameManager::ResetPlayer() {
    // Without this, every reset would add one more handler and the car would get each state
    // several times.
    OnGameStateChanged.RemoveAllListeners();
    if (PlayerLink* player = CurrentPlayerController.get()) player->ResetPlayer();
    // Remembered so that StartGame can tell whether another car has been put on since.
    _armedPlayer = CurrentPlayerController.component();
    // Calls whichever car is worn when the state changes (a skin may be changed on the main screen).
    OnGameStateChanged.AddListener([this](GameState state) {
        if (PlayerLink* current = CurrentPlayerController.get()) current->OnStartGameHandler(state);
    });
}

::EnvironmentData* GameManager::InitializeEnvironment(const std::string& environmentPrefab) {
    if (!ActiveConfig().EnvironmentPrefabsEnabled) return nullptr;
    // Before the first environment the stored name is empty, so an empty path returns here with a
    // null marker.
    if (environmentPrefab == _currentEnvPrefabName) return EnvironmentData.get();
    std::shared_ptr<const platform::Template> source = platform::Template::Load(environmentPrefab);
    if (!source) return EnvironmentData.get();
    // The old environment goes only once the new template has loaded, so a failed load keeps it in
    // place.
    if (GameObject* current = _currentEnv.get()) platform::Destroy(current);
    GameObject* environment = platform::Instantiate(source.get());
    _currentEnvPrefabName = environmentPrefab;
    _currentEnv = environment;
    EnvironmentData = environment ? environment->GetComponent<::EnvironmentData>() : nullptr;
    return EnvironmentData.get();
}

void GameManager::AddPlayerTargetToCam() {
    platform::Component* player = CurrentPlayerController.component();
    if (!player) return;
    for (const platform::Ref<platform::VirtualCamera>& camera : VirtualCameras) {
        // Followed by transform, so this must run again after the worn car changes; empty camera
        // slots are skipped.
        if (camera) camera->Follow = &player->transform();
    }
}

void GameManager::LevelDone() {
    RaiseState(GameState::Done);
}
void GameManager::LevelFail() {
    RaiseState(GameState::Fail);
}
void GameManager::LevelRestart() {
    RaiseState(GameState::Restart);
}
void GameManager::LevelNext() {
    RaiseState(GameState::Next);
}

void GameManager::UpdateLevelProgress(int progress) {
    _levelProgress = progress;
}
int GameManager::GetLevelProgress() const {
    return _levelProgress;
}

int GameManager::GetLevelTime() const {
    // Game time is a sum of float-sized steps, so 150 steps of 0.02 s come to 2.99999993 s:
    // round to the millisecond before taking the whole seconds.
    const double elapsed = platform::Time::timeAsDouble() - _startLevelTime;
    // 2.99999993 s gives floor(3000.49993) = 3000 ms and so 3 s, while 2.9990 s stays at 2 s. A
    // negative span counts as 0.
    const double milliseconds = std::floor(elapsed * 1000.0 + 0.5);
    return static_cast<int>(std::max(0.0, milliseconds) / 1000.0);
}

int GameManager::ScoreForLevel() const {
    return CurrentScore;
}

void GameManager::StartLevelAnalytics(int level) {
    _startLevelTime = platform::Time::timeAsDouble();
    _levelProgress = 0;
    game_services::ReportLevelStart(level);
}

void GameManager::EndLevelAnalytics(int level, bool success, int time, int progress,
                                    LevelResult levelResult) {
    // Success overrides the arguments: progress is sent as 100 and the result as a win, whatever
    // was passed.
    game_services::ReportLevelEnd(level, CurrentScore, success, time, success ? kFullProgress : progress,
                                  success ? LevelResult::win : levelResult);
}
