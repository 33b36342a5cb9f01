// The game scene as it ships (resources/scenes/main_scene.json) on a fresh headless engine, with
// a cohort of new presets that a test tunes before loading the scene and a level list built in
// memory. Buttons are pressed the way a player does: a pointer press and release injected at the
// button's place on screen.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"

namespace platform {
class Animator;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform
class GameManager;
class GuiController;
class ScoreController;

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    CommonGameConfig& config() { return *cohort->MainPreset; }
    // `count` levels named "Level0".. whose LevelController needs `neededProgression` points.
    void UseLevels(int count, int neededProgression = 1);
    // Loads the game scene and runs its start-up frame, after the device language's texts (English
    // unless the test overrides the language first).
    void LoadScene();
    // A full ad network stand-in: MoPub as provider, requests filled at once, videos closing after
    // a second; runs until a rewarded video is loaded.
    void UseReadyVideos();

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    GameManager& game();
    GuiController& gui();
    ScoreController& score();

    // An object below the GUI root, by path ("Canvas/WinWindow").
    platform::GameObject& Ui(const std::string& path);
    platform::Animator& Anim(const std::string& path);
    std::string State(const std::string& path);
    std::string TextOf(const std::string& path);
    // Presses and releases the pointer at the centre of the object's rectangle, then lets the
    // release frame run.
    void Tap(const std::string& path);
    void Tap(const platform::RectTransform& rect);
    // Whether a tap at the object's place reaches it (it is shown and nothing covers it).
    bool Tappable(const std::string& path);
    void RunSeconds(float seconds);

    // Taps the main screen once no closing window covers it and checks that the level runs.
    void StartLevel();
    // Ends the running level and waits until its result window has appeared.
    void WinLevel();
    void LoseLevel();

    platform::LogCapture log;
    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CohortData> cohort;
};

// Paths of the scene's result buttons.
inline constexpr const char* WIN_CONTINUE = "Canvas/WinWindow/Content/ContinueGroup/Content/ContinueButton";
inline constexpr const char* LOSE_CONTINUE = "Canvas/LoseWindow/Content/ContinueGroup/Content/ContinueButton";
inline constexpr const char* TAP_AREA = "Canvas/MainScreen/Content/TapArea";
