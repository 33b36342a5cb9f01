// A game scene for the skins and accumulation tests: a fresh engine (memory store), a cohort of
// new presets with one plain level, the game manager, the skins controller over the shipped
// catalogue with its player root and garage, and stand-ins for the GUI and the customise window
// that record what they are told.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "gui/accumulation_screen_link.h"
#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "rewards/customize_window_link.h"
#include "rewards/skins_controller.h"

// The GUI as far as the bar's signals go; every other GUI call is ignored.
class SignalRecordingGui : public platform::Component, public GuiLink, public AccumulationScreenLink {
public:
    // Game time of each signal.
    std::vector<float> unlockScreenTimes;
    std::vector<float> goalReachedTimes;

    void UnlockAccumulationScreen() override;
    void AccumulationGoalReached() override;

    void InitializeGui(const CommonGameConfig&, int) override {}
    void GameOver(bool) override {}
    void UpdateCoins(bool) override {}
    void UpdateKeys() override {}
    void PlayCoinsEffect(platform::Transform&) override {}
    void ShowCoinsForced(bool, bool) override {}
    void ShowHideRateApp(bool) override {}
    void ShowHideDailies(bool) override {}
    void ActionsAfterComplete() override {}
    void ShowPrizeMachineOrDone() override {}
    void UpdateScore() override {}
    void UpdateProgress() override {}
    void ResetScoreController(int) override {}
    float SummaryDelayForIncreaseCoins() const override { return 0; }
    float DelayBeforeIncreaseCoins() const override { return 0; }
    void InitializeDailies(const std::vector<DailyRewardEntity>&) override {}
};

class RecordingCustomizeWindow : public platform::Component, public CustomizeWindowLink {
public:
    int initializations = 0;
    int buttonUpdates = 0;
    int selectedSkin = -1;
    std::optional<int> chestSkin;

    void InitializeFromPreset(const SkinsConfigurationPreset&) override { ++initializations; }
    void UpdateAllButtons() override { ++buttonUpdates; }
    void SetCurrentSelectedSkin(int skinIndex) override { selectedSkin = skinIndex; }
    std::optional<int> GenerateRandomSkinIndexForChest() override { return chestSkin; }
};

// Runs one action in the Update of the next frame, to act from inside a frame.
class FrameAction : public platform::Component {
public:
    std::function<void()> action;
    void Update() override;
};

class SkinsTest : public ::testing::Test {
protected:
    SkinsTest();
    ~SkinsTest() override;

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    CommonGameConfig& config() { return *cohort->MainPreset; }
    GameManager& manager() { return *_manager; }
    SkinsController& skins() { return *_skins; }

    // Runs the first frame: the manager's start-up wears the stored skin and loads the level.
    void StartScene();
    // Runs `action` inside the next frame, then finishes that frame.
    void RunInFrame(std::function<void()> action);
    // Names of the player root's children, in order.
    std::vector<std::string> CarNames() const;
    std::vector<std::string> PreviewNames() const;
    // The only car under the player root (null when there is not exactly one).
    platform::GameObject* WornCar() const;

    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CohortData> cohort;
    platform::Transform* playerRoot = nullptr;
    platform::Transform* previewRoot = nullptr;
    platform::GameObject* garage = nullptr;

private:
    GameManager* _manager = nullptr;
    SkinsController* _skins = nullptr;
};
