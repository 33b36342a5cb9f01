// A game scene for the game manager's tests: a fresh engine (memory store), a cohort of new
// presets that a test may tune, a level list built in memory, and recording stand-ins for the
// scene parts the manager drives (GUI, skins, haptics, particles, audio, the car).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "platform/store/player_prefs.h"
#include "services/ombrix_ab_test_manager.h"

// The root component of the test level templates.
class TestLevelRoot : public platform::Component, public LevelLink {
public:
    int NeededProgression = 1;
    int GetMaxProgressionPoints() const override { return NeededProgression; }
};

class RecordingGui : public platform::Component, public GuiLink {
public:
    std::vector<std::string> calls;
    // CoinsCount + CurrentCoinsCollected at every UpdateCoins, as the counter would show it.
    std::vector<int> shownCoins;
    int initializedWith = -1;
    float delayBefore = 0.5f;
    float summaryDelay = 1.0f;

    void InitializeGui(const CommonGameConfig&, int progressionPoints) override {
        initializedWith = progressionPoints;
        calls.push_back("InitializeGui");
    }
    void GameOver(bool failed) override { calls.push_back(failed ? "GameOver(failed)" : "GameOver(won)"); }
    void UpdateCoins(bool) override;
    void UpdateKeys() override { calls.push_back("UpdateKeys"); }
    void PlayCoinsEffect(platform::Transform&) override { calls.push_back("PlayCoinsEffect"); }
    void ShowCoinsForced(bool, bool) override { calls.push_back("ShowCoinsForced"); }
    void ShowHideRateApp(bool show) override { calls.push_back(show ? "ShowRateApp" : "HideRateApp"); }
    void ShowHideDailies(bool show) override { calls.push_back(show ? "ShowDailies" : "HideDailies"); }
    void ActionsAfterComplete() override { calls.push_back("ActionsAfterComplete"); }
    void ShowPrizeMachineOrDone() override { calls.push_back("ShowPrizeMachineOrDone"); }
    void UpdateScore() override { calls.push_back("UpdateScore"); }
    void UpdateProgress() override { calls.push_back("UpdateProgress"); }
    void ResetScoreController(int) override { calls.push_back("ResetScoreController"); }
    float SummaryDelayForIncreaseCoins() const override { return summaryDelay; }
    float DelayBeforeIncreaseCoins() const override { return delayBefore; }
    void InitializeDailies(const std::vector<DailyRewardEntity>&) override {
        calls.push_back("InitializeDailies");
    }

    int Count(const std::string& call) const;
};

class RecordingFeedback : public platform::Component,
                          public VibrationLink,
                          public ParticlesLink,
                          public AudioLink {
public:
    std::vector<std::string> calls;
    void Initialize(const VibrationConfig&) override { calls.push_back("InitializeVibration"); }
    void VibrateCollect() override { calls.push_back("VibrateCollect"); }
    void VibrateFailure() override { calls.push_back("VibrateFailure"); }
    void Initialize(const ParticleConfig&) override { calls.push_back("InitializeParticles"); }
    void PlayCoinsCollectedOnPlayer(bool) override { calls.push_back("CoinsParticles"); }
    void PlayKeysCollectedOnPlayer() override { calls.push_back("KeysParticles"); }
    void PlaySkinUnlocked() override { calls.push_back("SkinUnlockedParticles"); }
    void InitializeAudio(const AudioConfig&) override { calls.push_back("InitializeAudio"); }
    void MuteMusic() override { calls.push_back("MuteMusic"); }
    void MuteSounds() override { calls.push_back("MuteSounds"); }
    void PlaySound(AudioClipsEnum clip) override {
        calls.push_back("Sound" + std::to_string(static_cast<int>(clip)));
    }
    int Count(const std::string& call) const;
};

class RecordingPlayer : public platform::Component, public PlayerLink {
public:
    int resets = 0;
    std::vector<GameState> states;
    void ResetPlayer() override { ++resets; }
    void OnStartGameHandler(GameState gameState) override { states.push_back(gameState); }
};

// Places a RecordingPlayer car, as the skins controller would, and lists the Common skins.
class RecordingSkins : public platform::Component, public SkinsLink {
public:
    std::vector<int> commonSkins{10, 11, 12, 13, 14, 15, 16, 17};
    std::vector<int> changes;
    void ChangeSkin(int skinIndex, bool needShowPreview) override;
    std::vector<int> GetCommonSkinIndexes() const override { return commonSkins; }
    const platform::Template* GetPlayerSkinPrefab(bool) override { return nullptr; }
    platform::GameObject* GetGarageRoot() const override { return nullptr; }
};

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest();
    ~GameManagerTest() override;

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    CommonGameConfig& config() { return *cohort->MainPreset; }
    LevelsPreset& levels() { return *cohort->LevelsPreset; }

    // A level template whose root is named `name` and carries TestLevelRoot.
    static platform::TemplateRef LevelTemplate(const std::string& name, int neededProgression = 1);
    // A list of `count` levels named "Level0".."Level<count-1>".
    void UseLevels(int count);
    // Adds the manager to the scene with the test cohort taken; its start-up runs at the first frame.
    GameManager& AddManager();
    RecordingGui& AddGui();
    RecordingFeedback& AddFeedback();
    RecordingSkins& AddSkins();
    // The manager after its start-up frame.
    GameManager& StartedManager();
    // Name of the loaded level's root ("" when none).
    std::string LoadedLevelName(const GameManager& manager) const;

    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CohortData> cohort;
};
