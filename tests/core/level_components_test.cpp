// The level and car components around the game manager: level preparation, resetting and
// arming the car, progress and the progression win, and tap-to-start.
#include "core/environment_data.h"
#include "core/game_start_helper.h"
#include "core/level_controller.h"
#include "core/level_fixture.h"
#include "core/player_controller.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"

using platform::GameObject;
using platform::Input;
using platform::LogCapture;
using platform::LogLevel;
using platform::Vector2;
using platform::Vector3;

// The preset follows the level number: starting on level 1 applies Preset_1, and preparing level 3
// applies Preset_3. Both stay in the recorded list, so a preset applied twice would show up too.
TEST_F(LevelSceneTest, LevelPreparationAppliesItsGraphicsPreset) {
    RecordingGraphics& graphics = scene().CreateGameObject("Graphics").AddComponent<RecordingGraphics>();
    StartScene();
    engine.Frame();
    manager().CurrentLevel = 3;
    manager().NextLevel(true, false, true);
    engine.Frame();
    EXPECT_EQ(graphics.presets, (std::vector<GraphicsPresetsEnum>{GraphicsPresetsEnum::Preset_1,
                                                                  GraphicsPresetsEnum::Preset_3}));
}

TEST_F(LevelSceneTest, SecondarySkinCopiesAreParkedAtTheLevelsPoints) {
    config().UseSecondarySlotForAccumulatedSkins = true;
    // Stored before the scene starts, because the manager picks up the secondary skin while it
    // loads the profile.
    platform::PlayerPrefs::SetInt(GameManager::SECONDARY_SKIN, 62);
    StartScene();
    engine.Frame();
    std::vector<std::string> parked;
    for (const char* slot : {"Parking/Slot_1", "Parking/Slot_2"}) {
        platform::Transform* point = Level().transform().Find(slot);
        ASSERT_NE(point, nullptr);
        ASSERT_EQ(point->childCount(), 1);
        GameObject& copy = point->GetChild(0)->gameObject();
        parked.push_back(copy.name);
        // Scenery, not the player's car: nothing under it carries the player tag.
        EXPECT_NE(copy.tag, PlayerController::PLAYER_TAG);
    }
    EXPECT_EQ(parked, (std::vector<std::string>{"Car_62", "Car_62"}));
    // A copy with the player tag could be returned here in place of the real car, and code that
    // looks the car up by tag would then work on scenery.
    EXPECT_EQ(GameObject::FindWithTag(PlayerController::PLAYER_TAG), &Car());
}

TEST_F(LevelSceneTest, NoSecondarySkinIsLoggedAndNothingIsParked) {
    struct Case {
        bool slotEnabled;
        bool logged;
    };
    // The scene starts once and the option changes between levels, so the setting has to take
    // effect at the next level preparation, not just at startup.
    StartScene();
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.slotEnabled);
        config().UseSecondarySlotForAccumulatedSkins = c.slotEnabled;
        LogCapture capture;
        // The first-launch secondary skin, 100, is no catalogue skin.
        manager().NextLevel(true, false, true);
        engine.Frame();
        EXPECT_EQ(
            capture.Count(LogLevel::Info, "[Ombrix] Secondary skin instantiation failed: no skin found"),
            c.logged ? 1u : 0u);
        EXPECT_EQ(Level().transform().Find("Parking/Slot_1")->childCount(), 0);
    }
}

// Everything a round can disturb is changed first: position, rotation, both velocities and the
// progression points. Loading the level must put all of it back, since the same car is used again.
TEST_F(LevelSceneTest, LoadingALevelResetsAndArmsTheCar) {
    RecordingRoundCameras& cameras =
        scene().CreateGameObject("Cameras").AddComponent<RecordingRoundCameras>();
    StartScene();
    auto* body = Car().GetComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(Drive({Vector3(5, 0, 6)}));
    Car().transform().SetLocalEulerAngles(Vector3(0, 70, 10));
    body->SetVelocity(Vector3(3, 0, 9));
    body->SetAngularVelocity(Vector3(0, 2, 0));
    Player().CurrentProgressionPoints = 4;
    // Clears what the cameras recorded during startup, so the list checked below holds just the
    // calls made by this level load.
    cameras.calls.clear();

    manager().NextLevel(false, false, true);
    EXPECT_EQ(Car().transform().localPosition(), Vector3(0));
    // Compared with a tolerance, as angles worked out from a rotation can carry rounding errors,
    // while the position is set directly and compared exactly.
    EXPECT_NEAR(glm::length(Car().transform().localEulerAngles()), 0.0f, 1e-4f);
    EXPECT_EQ(body->velocity(), Vector3(0));
    EXPECT_EQ(body->angularVelocity(), Vector3(0));
    // A kinematic body is not moved by forces, so the car could not be driven if the reset left it
    // in that mode.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(Player().CurrentProgressionPoints, 0);
    EXPECT_EQ(cameras.calls, (std::vector<std::string>{"Follow:Follow", "Look:Look"}));

    // The reset car stays still on the new level's floor.
    engine.RunFrames(50);
    // Leftover velocity or a reset position that overlaps the floor would push the car away within
    // these frames; the small tolerance leaves room for settling.
    EXPECT_LT(glm::length(Car().transform().position()), 0.05f);
}

TEST_F(LevelSceneTest, OnlyTheStartStateStartsTheRound) {
    StartScene();
    RecordingSafeZones& zones =
        scene().CreateGameObject("SafeZones", &Level().transform()).AddComponent<RecordingSafeZones>();
    // The event is raised directly with the other states, so the safe zones react to the state
    // they are given and not to the manager's own condition.
    for (GameState state : {GameState::Done, GameState::Restart, GameState::Fail, GameState::Next})
        manager().OnGameStateChanged.Invoke(state);
    EXPECT_EQ(zones.initializations, 0);
    manager().StartGame();
    EXPECT_EQ(zones.initializations, 1);
}

TEST_F(LevelSceneTest, ProgressIsTheTruncatedShareOfTheNeededPoints) {
    StartScene();
    auto* level = Level().GetComponent<LevelController>();
    struct Case {
        int needed;
        std::vector<int> progress;
    };
    // Integer division drops the fraction: one of three points is 33 and two are 66. The share is
    // not capped, so a second point with one needed gives 200. Zero needed points give 0 instead
    // of a division by zero.
    const Case cases[] = {{3, {33, 66, 100}}, {1, {100, 200}}, {4, {25, 50}}, {0, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needed);
        level->NeededProgression = c.needed;
        Player().CurrentProgressionPoints = 0;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            Player().IncreaseProgress();
            seen.push_back(manager().GetLevelProgress());
        }
        EXPECT_EQ(seen, c.progress);
    }
}

TEST_F(LevelSceneTest, CheckWinEndsTheLevelOnceThePointsAreReached) {
    StartScene();
    manager().StartGame();
    // Recording begins after the start, so the state change made by StartGame does not appear in
    // the list.
    RecordStates();
    auto* level = Level().GetComponent<LevelController>();
    level->NeededProgression = 3;
    level->CheckWin();
    Player().IncreaseProgress();
    Player().IncreaseProgress();
    level->CheckWin();
    EXPECT_TRUE(states.empty());
    Player().IncreaseProgress();
    level->CheckWin();
    // The points are still reached on this repeated check, so Done would be raised twice if the
    // ended level were not taken into account.
    level->CheckWin();
    EXPECT_EQ(states, std::vector<GameState>{GameState::Done});
}

// A tap on empty screen raises the event only while GameOver is true, and a tap that lands on a
// button goes to the button alone.
TEST_F(LevelSceneTest, TapStartsALevelOnlyWhileNoneIsPlayed) {
    GameStartHelper& tapArea = scene().CreateGameObject("TapArea").AddComponent<GameStartHelper>();
    int raised = 0;
    tapArea.OnPressedEvent.AddListener([&] { ++raised; });
    // A button of the main screen, in the upper half.
    auto& canvas = scene().CreateGameObject("Canvas").AddComponent<platform::Canvas>();
    auto& rect =
        scene().CreateGameObject("Settings", &canvas.transform()).AddComponent<platform::RectTransform>();
    rect.anchoredPosition = Vector2(0, 600);
    rect.sizeDelta = Vector2(300, 150);
    rect.gameObject().AddComponent<platform::Image>();
    int clicks = 0;
    rect.gameObject().AddComponent<platform::Button>().onClick.AddListener([&] { ++clicks; });
    StartScene();

    const Vector2 emptySpot(540, 400);
    // The button's screen point is computed from its rectangle, so moving or resizing it above
    // does not break the third case.
    const Vector2 button = platform::UiEventSystem::ScreenPointOf(rect);
    struct Case {
        const char* name;
        bool playing;
        Vector2 point;
        int raised;
        int clicks;
    };
    const Case cases[] = {
        {"tap on the main screen", false, emptySpot, 1, 0},
        {"tap during play", true, emptySpot, 0, 0},
        {"tap on a button of the main screen", false, button, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().GameOver = !c.playing;
        raised = 0;
        clicks = 0;
        Input::InjectPointerDown(c.point);
        engine.Frame();
        // Holding the pointer is no new tap; neither is letting go.
        engine.Frame();
        Input::InjectPointerUp(c.point);
        // The counts are read after the whole press, hold and release, so an event raised again by
        // holding or letting go would make them too high. The frames also finish the release
        // before the next case presses.
        engine.RunFrames(2);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(LevelSceneTest, LevelsNamingTheLoadedEnvironmentKeepIt) {
    // Set before the scene starts, so that the first level already loads its environment.
    config().EnvironmentPrefabsEnabled = true;
    StartScene();
    engine.Frame();
    platform::Ref<EnvironmentData> first = manager().EnvironmentData;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "DefaultEnvironment");
    manager().CurrentLevel = 2;
    manager().NextLevel(true, false, true);
    engine.RunFrames(2);
    EXPECT_EQ(Level().name, "Level_2");
    // Compares the object itself and not its name: a destroyed and rebuilt environment would have
    // the same name but a different address.
    EXPECT_EQ(manager().EnvironmentData.get(), first.get());
}
