#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/environment_data.h"
#include "core/game_manager_fixture.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;

using FlowTest = GameManagerTest;

// A resource root of its own for the test's level and environment files.
class TempResources {
public:
    // The old root is taken in the initializer list, before the body sets the new one, so the
    // destructor can put it back.
    TempResources() : _previous(platform::Resources::Root()) {
        // The process id separates test programs running at once, and the counter separates
        // objects within one process.
        _root = std::filesystem::temp_directory_path() /
                ("vantor_gm_test_" + std::to_string(::getpid()) + "_" + std::to_string(++_counter));
        std::filesystem::create_directories(_root);
        platform::Resources::SetRoot(_root);
        // Drops templates cached under the old root, so a path that exists in both is read from
        // the new one.
        platform::Template::ClearCache();
    }
    // The root is switched back and the cache emptied before the files go, so later lookups do not
    // reach into the removed folder.
    ~TempResources() {
        platform::Resources::SetRoot(_previous);
        platform::Template::ClearCache();
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& path, const std::string& text) const {
        // An output stream does not create folders, so "levels/first.json" needs its parent made
        // first.
        std::filesystem::create_directories((_root / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk when Write returns.
        std::ofstream(_root / path) << text;
    }

private:
    static inline int _counter = 0;
    std::filesystem::path _previous;
    std::filesystem::path _root;
};

// Records every state the manager raises.
struct StateLog {
    std::vector<GameState> states;
    // The listener holds this object's address, so the log must stay in place, uncopied, while
    // states can be raised. Made after StartedManager, it leaves out whatever the start-up raised.
    explicit StateLog(GameManager& manager) {
        manager.OnGameStateChanged.AddPersistentListener(
            [this](GameState state) { states.push_back(state); });
    }
};

TEST_F(FlowTest, StartUpWearsTheSkinLoadsTheLevelAndPreparesTheScreens) {
    // Saved values go in before the start-up frame that reads them. Level numbers count from 1, so
    // level 3 is list entry 2, the one replaced below by "Third" with 4 progression points; that 4
    // is what the GUI must receive.
    PlayerPrefs::SetInt("clevel", 3);
    PlayerPrefs::SetInt("cskin", 12);
    PlayerPrefs::SetString("skins", "10,12");
    RecordingGui& gui = AddGui();
    RecordingFeedback& feedback = AddFeedback();
    RecordingSkins& skins = AddSkins();
    levels().NonResourcesLevels[2] = LevelTemplate("Third", 4);
    GameManager& manager = StartedManager();

    EXPECT_TRUE(manager.GameOver);
    // A single entry: the saved skin is put on once, with no default skin before it.
    EXPECT_EQ(skins.changes, std::vector<int>{12});
    EXPECT_EQ(LoadedLevelName(manager), "Third");
    EXPECT_EQ(gui.initializedWith, 4);
    EXPECT_EQ(feedback.Count("InitializeAudio"), 1);
    EXPECT_EQ(feedback.Count("InitializeParticles"), 1);
    EXPECT_EQ(feedback.Count("InitializeVibration"), 1);
    // The car placed at start was re-armed by the level load and hears the level start.
    auto* car = manager.CurrentPlayerController.As<RecordingPlayer>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->resets, 1);
    manager.StartGame();
    EXPECT_FALSE(manager.GameOver);
    EXPECT_EQ(car->states, std::vector<GameState>{GameState::Start});
}

TEST_F(FlowTest, StartUpWaitsForTheCohortWhenTheBootSharesTheScene) {
    // Dropped before the manager is added, so that it finds no cohort. The fixture's own pointer
    // keeps the presets alive to be handed back later.
    ActiveCohort().reset();
    GameManager& manager = AddManager();
    engine.RunFrames(3);
    EXPECT_FALSE(manager.CurrentLevelGO);
    ActiveCohort() = cohort;
    engine.RunFrames(2);
    EXPECT_EQ(LoadedLevelName(manager), "Level0");
}

TEST_F(FlowTest, ADuplicateManagerRunsNoStartUp) {
    UseLevels(3);
    LogCapture capture;
    GameManager& first = AddManager();
    AddManager();
    engine.RunFrames(2);
    // This line is logged for a level load, so one entry means the second manager loaded nothing.
    EXPECT_EQ(capture.Count(LogLevel::Info, "Level index: "), 1u);
    EXPECT_EQ(GameManager::Instance(), &first);
    std::vector<TestLevelRoot*> levels;
    scene().FindObjectsOfType(levels);
    EXPECT_EQ(levels.size(), 1u);
}

TEST_F(FlowTest, LevelNumbersCycleThroughTheList) {
    GameManager& manager = StartedManager();
    struct Case {
        int level;
        int entry;
    };
    // The entry is the level less one, wrapped over the 5 entries: 6 gives 5, which wraps to 0,
    // and 11 gives 0 again. Numbers below 1 wrap backwards: 0 gives -1, so entry 4, and -1 gives
    // -2, so entry 3. A plain remainder would be negative there.
    const Case cases[] = {{1, 0}, {2, 1}, {5, 4}, {6, 0}, {10, 4}, {11, 0}, {12, 1}, {0, 4}, {-1, 3}};
    for (const Case& c : cases) {
        manager.CurrentLevel = c.level;
        // Asked before the load, so the pick and the level actually built are compared separately.
        EXPECT_EQ(manager.SelectNextLevel(), c.entry) << "level " << c.level;
        manager.NextLevel(true, false, false);
        EXPECT_EQ(LoadedLevelName(manager), "Level" + std::to_string(c.entry)) << "level " << c.level;
    }
}

TEST_F(FlowTest, AWinAdvancesTheLevelAndCarriesTheScore) {
    GameManager& manager = StartedManager();
    StateLog log(manager);
    manager.StartGame();
    manager.CurrentScore = 14;
    manager.LevelCompleted(false, false);
    EXPECT_TRUE(manager.GameOver);
    EXPECT_EQ(manager.CurrentLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("cscore"), 14);
    // No best score was stored, so this round's 14 becomes the best as well as the carried score.
    EXPECT_EQ(PlayerPrefs::GetInt("bscore"), 14);
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::Start, GameState::Done}));
    manager.NextLevel(false, false, false);
    EXPECT_EQ(LoadedLevelName(manager), "Level1");
    // Going on after a win keeps the score, in contrast to the loss test, where it drops to 0.
    EXPECT_EQ(manager.CurrentScore, 14);
}

TEST_F(FlowTest, TheLastLevelNumberIsNeverPassed) {
    // The largest int: adding one more would overflow, which is undefined for a signed number.
    PlayerPrefs::SetInt("clevel", INT_MAX);
    GameManager& manager = StartedManager();
    // A win and a skip both raise the level number, so both have to stop at the limit.
    for (bool skip : {false, true}) {
        manager.StartGame();
        if (skip) {
            manager.SkipLevel();
        } else {
            manager.LevelCompleted(false, false);
        }
        EXPECT_EQ(manager.CurrentLevel, INT_MAX);
        EXPECT_EQ(PlayerPrefs::GetInt("clevel"), INT_MAX);
        // Loads a level again so that the second pass can start and end a round of its own.
        manager.NextLevel(false, false, false);
    }
}

TEST_F(FlowTest, ALossKeepsTheLevelAndZeroesTheStoredScore) {
    RecordingFeedback& feedback = AddFeedback();
    PlayerPrefs::SetInt("clevel", 4);
    PlayerPrefs::SetInt("cscore", 9);
    GameManager& manager = StartedManager();
    StateLog log(manager);
    manager.StartGame();
    manager.CurrentScore = 12;
    manager.LevelCompleted(true, false);
    EXPECT_EQ(manager.CurrentLevel, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 4);
    EXPECT_EQ(manager.CurrentScore, 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("cscore", -1), 0);
    // The best score takes the 12 reached in the lost round, although the current score is zeroed.
    EXPECT_EQ(PlayerPrefs::GetInt("bscore"), 12);
    EXPECT_EQ(feedback.Count("VibrateFailure"), 1);
    EXPECT_EQ(log.states.back(), GameState::Fail);
    manager.NextLevel(true, false, false);
    // Level 4 is still the current one, so its entry 3 is loaded again.
    EXPECT_EQ(LoadedLevelName(manager), "Level3");
}

TEST_F(FlowTest, ASecondLevelEndIsIgnored) {
    RecordingGui& gui = AddGui();
    GameManager& manager = StartedManager();
    StateLog log(manager);
    manager.StartGame();
    manager.LevelCompleted(false, false);
    // The first result stands: neither a second win nor a late loss changes the level, the states
    // or the GUI. The second argument is false here; the skip and revive tests pass true, and that
    // call does act after a loss.
    manager.LevelCompleted(false, false);
    manager.LevelCompleted(true, false);
    EXPECT_EQ(manager.CurrentLevel, 2);
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::Start, GameState::Done}));
    EXPECT_EQ(gui.Count("GameOver(won)"), 1);
    EXPECT_EQ(gui.Count("GameOver(failed)"), 0);
}

TEST_F(FlowTest, ASkipVideoAfterALossAdvancesOnceAndBanksTheLevel) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
    GameManager& manager = StartedManager();
    StateLog log(manager);
    manager.CoinsCount = 40;
    manager.StartGame();
    manager.CurrentCoinsCollected = 6;
    manager.CurrentKeysCollected = 1;
    manager.LevelCompleted(true, false);
    // With the Skip mechanic, true as the second argument turns the loss into a finished level,
    // which is why Done follows Fail in the log.
    manager.LevelCompleted(false, true);
    {
        LogCapture capture;  // a repeated confirmation skips nothing more
        manager.LevelCompleted(false, true);
    }
    EXPECT_TRUE(manager.GameOver);
    EXPECT_EQ(manager.CurrentLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 2);
    // 40 saved coins plus the 6 collected, added once; a second banking by the repeated call would
    // give 52.
    EXPECT_EQ(manager.CoinsCount, 46);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 46);
    EXPECT_EQ(PlayerPrefs::GetInt("keys"), 1);
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::Start, GameState::Fail, GameState::Done}));
}

// A revive continues the level: it is not recorded as a win and the level number stays.
TEST_F(FlowTest, AReviveVideoRevivesInsteadOfWinning) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Revive;
    GameManager& manager = StartedManager();
    StateLog log(manager);
    int revived = 0;
    manager.OnPlayerRevived.AddPersistentListener([&] { ++revived; });
    manager.StartGame();
    manager.LevelCompleted(true, false);
    // The same call as in the skip test; the Revive mechanic alone makes it continue the round
    // instead.
    manager.LevelCompleted(false, true);
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(manager.GameOver);
    EXPECT_EQ(manager.CurrentLevel, 1);
    // Neither Done nor a second Start is raised, so listeners see no new round.
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::Start, GameState::Fail}));
    // The revived level can still end.
    manager.LevelCompleted(false, false);
    EXPECT_EQ(manager.CurrentLevel, 2);
}

TEST_F(FlowTest, RateWindowOpensWhenMovingOnToTheLevelAfterTheSetting) {
    config().RateAppActive = true;
    RecordingGui& gui = AddGui();
    PlayerPrefs::SetInt("clevel", 3);
    GameManager& manager = StartedManager();
    manager.StartGame();
    manager.LevelCompleted(false, false);
    // Winning level 3 is not enough; the window waits for the NextLevel call that moves on to
    // level 4.
    EXPECT_EQ(gui.Count("ShowRateApp"), 0);
    manager.NextLevel(false, false, false);
    EXPECT_EQ(gui.Count("ShowRateApp"), 1);
    // Losing level 4 and retrying it does not open it again.
    manager.StartGame();
    manager.LevelCompleted(true, false);
    manager.NextLevel(true, false, false);
    EXPECT_EQ(gui.Count("ShowRateApp"), 1);
}

TEST_F(FlowTest, LoadingALevelReplacesTheOldOneAtTheEndOfTheFrame) {
    GameManager& manager = StartedManager();
    // This handle turns false once its object is destroyed, so it can watch the old level go.
    platform::Ref<platform::GameObject> first = manager.CurrentLevelGO;
    manager.NextLevel(false, false, false);
    // The old level is switched off at once but still exists until the frame ends, so both levels
    // are alive for a moment.
    EXPECT_FALSE(first->activeSelf());
    engine.Frame();
    EXPECT_FALSE(first);
    // No round was won, so this is the same entry built anew.
    EXPECT_EQ(LoadedLevelName(manager), "Level0");
    EXPECT_EQ(manager.CurrentCoinsCollected, 0);
}

TEST_F(FlowTest, AMissingBrokenOrRefusedLevelIsSkippedForTheNextEntry) {
    // Entries 1 to 3 fail in three different ways: no such template, a root without a level
    // component, and a text where a number belongs. Entry 0 stays good so the start-up succeeds.
    levels().NonResourcesLevels[1] = platform::TemplateRef("levels/does_not_exist");
    nlohmann::json noController = {{"name", "NotALevel"}};
    levels().NonResourcesLevels[2] =
        platform::TemplateRef(std::make_shared<const platform::Template>("tests/not_a_level", noController));
    nlohmann::json mistyped = {{"name", "Mistyped"},
                               {"components", {{{"type", "TestLevelRoot"}, {"NeededProgression", "three"}}}}};
    levels().NonResourcesLevels[3] =
        platform::TemplateRef(std::make_shared<const platform::Template>("tests/mistyped", mistyped));
    GameManager& manager = StartedManager();
    // Level 2 maps to entry 1, so the load tries 1, 2 and 3 in turn and settles on 4.
    manager.CurrentLevel = 2;
    // Opened after the start-up, so the counts below belong to this one load.
    LogCapture capture;
    manager.NextLevel(true, false, false);
    EXPECT_EQ(LoadedLevelName(manager), "Level4");
    // What was built is what is reported as played.
    EXPECT_EQ(manager.EntryForLevel(manager.CurrentLevel), 1);
    EXPECT_EQ(manager.LoadedEntry(), 4);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'levels/does_not_exist' is missing or broken"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'tests/not_a_level' is refused: it has no LevelController"),
              1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'tests/mistyped': "), 1u)
        << "the field's own error names the file";
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            "'tests/mistyped' is refused: 1 field of its template could not be read"),
              1u);
    // Passing over entries changes what is built, not the player's level number.
    EXPECT_EQ(manager.CurrentLevel, 2);
}

TEST_F(FlowTest, ALevelListWithNothingLoadableStopsTheGameWithAnError) {
    levels().UseResourcesLoading = true;
    levels().Levels = {"levels/missing_for_test", "levels/also_missing"};
    // Must be open before the start-up frame, because the failed load is reported there.
    LogCapture capture;
    GameManager& manager = StartedManager();
    StateLog log(manager);
    EXPECT_FALSE(manager.CurrentLevelGO);
    EXPECT_TRUE(manager.NoLevelLoads());
    // One error for the whole list shows that the search ends after going round, even though
    // nothing was found.
    EXPECT_EQ(capture.Count(LogLevel::Error, "No entry of the level list could be loaded"), 1u);
    manager.StartGame();
    EXPECT_TRUE(manager.GameOver) << "nothing to play";
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error, "no entry of the level list loads; the game cannot start"), 1u);
}

TEST_F(FlowTest, ResourcePathLevelsLoadFromTheResources) {
    TempResources resources;
    resources.Write(
        "levels/first.json",
        R"({"name": "First", "components": [{"type": "TestLevelRoot", "NeededProgression": 3}]})");
    // The text is cut off on purpose, so the file exists but does not parse.
    resources.Write("levels/broken.json", R"({"name": "Broken", )");
    levels().UseResourcesLoading = true;
    levels().Levels = {"levels/first", "levels/broken"};
    GameManager& manager = StartedManager();
    EXPECT_EQ(LoadedLevelName(manager), "First");
    manager.CurrentLevel = 2;
    LogCapture capture;
    // Entry 1 is broken, so the search wraps round to entry 0. The returned 3 equals the
    // NeededProgression of "First".
    EXPECT_EQ(manager.NextLevel(true, false, false), 3);
    EXPECT_EQ(LoadedLevelName(manager), "First");
    EXPECT_EQ(manager.LoadedEntry(), 0);
    EXPECT_EQ(manager.LoadedLevelPath(), "levels/first");
    EXPECT_EQ(capture.Count(LogLevel::Error, "'levels/broken' is missing or broken"), 1u);
}

TEST_F(FlowTest, EndingALevelSendsThePlayersRunTimeListenerNothingAfterAReload) {
    AddSkins();
    GameManager& manager = StartedManager();
    auto* car = manager.CurrentPlayerController.As<RecordingPlayer>();
    ASSERT_NE(car, nullptr);
    manager.StartGame();
    manager.LevelCompleted(false, false);
    manager.NextLevel(false, false, false);
    // One reset from the start-up load and one from NextLevel, on the same car.
    EXPECT_EQ(car->resets, 2);
    // Exactly one run-time listener (the car's) after each load.
    EXPECT_EQ(
        manager.OnGameStateChanged.ListenerCount() - manager.OnGameStateChanged.PersistentListenerCount(),
        1u);
    // The reload neither repeats old states to the car nor adds new ones.
    EXPECT_EQ(car->states, (std::vector<GameState>{GameState::Start, GameState::Done}));
}

TEST_F(FlowTest, EnvironmentStaysWhileLevelsNameIt) {
    TempResources resources;
    resources.Write("env/desert.json", R"({"name": "Desert", "components": [{"type": "EnvironmentData"}]})");
    resources.Write("env/snow.json", R"({"name": "Snow", "components": [{"type": "EnvironmentData"}]})");
    GameManager& manager = StartedManager();
    EXPECT_EQ(manager.InitializeEnvironment("env/desert"), nullptr);  // disabled by default

    config().EnvironmentPrefabsEnabled = true;
    EnvironmentData* desert = manager.InitializeEnvironment("env/desert");
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(desert->gameObject().name, "Desert");
    // Naming the same path again returns the very same object, so levels sharing an environment do
    // not rebuild it.
    EXPECT_EQ(manager.InitializeEnvironment("env/desert"), desert);
    // A missing template keeps the current environment.
    EXPECT_EQ(manager.InitializeEnvironment("env/not_there"), desert);
    // Watches the desert: it has to be gone one frame after the snow replaces it.
    platform::Ref<EnvironmentData> previous = desert;
    EnvironmentData* snow = manager.InitializeEnvironment("env/snow");
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->gameObject().name, "Snow");
    engine.Frame();
    EXPECT_FALSE(previous);
}

TEST_F(FlowTest, CamerasFollowTheWornCar) {
    AddSkins();
    auto& follow = scene().CreateGameObject("FollowCamera").AddComponent<platform::VirtualCamera>();
    auto& look = scene().CreateGameObject("LookCamera").AddComponent<platform::VirtualCamera>();
    GameManager& manager = StartedManager();
    // The empty slot in the middle must be passed over without stopping the walk, so the camera
    // after it is checked too.
    manager.VirtualCameras = {&follow, nullptr, &look};
    // The list was filled after the start-up, so the target has to be handed out again.
    manager.AddPlayerTargetToCam();
    platform::Component* car = manager.CurrentPlayerController.component();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(follow.Follow.get(), &car->transform());
    EXPECT_EQ(look.Follow.get(), &car->transform());
}

TEST_F(FlowTest, ADebugLevelIsPlayedInsteadOfTheList) {
    TempResources resources;
    resources.Write("levels/designer.json",
                    R"({"name": "Designer", "components": [{"type": "TestLevelRoot"}]})");
    // Set before the start-up frame, because the value belongs to the class and not to a manager.
    GameManager::SetLaunchDebugLevel("levels/designer");
    GameManager& manager = StartedManager();
    // Cleared at once so later tests do not inherit it. The manager still plays "Designer" below,
    // so it took the path during its start-up.
    GameManager::SetLaunchDebugLevel("");
    EXPECT_EQ(LoadedLevelName(manager), "Designer");
    manager.StartGame();
    manager.LevelCompleted(false, false);
    manager.NextLevel(false, false, false);
    EXPECT_EQ(LoadedLevelName(manager), "Designer");
    // The saved progress moves on as usual even though the same level is loaded again.
    EXPECT_EQ(manager.CurrentLevel, 2);
}

TEST_F(FlowTest, LevelTimeCountsWholeSecondsFromAnyStartFrame) {
    GameManager& manager = StartedManager();
    // A level of 149 frames lasts 2.98 s, one of 150 frames exactly 3 s, whatever frame it began
    // on (the float difference of the two times truncated to 2 s for many of them).
    for (int startFrame : {1, 7, 8, 9, 10, 21, 22, 34, 35, 100, 997, 5000, 20000}) {
        SCOPED_TRACE(startFrame);
        while (platform::Time::frameCount() < startFrame) engine.Frame();
        manager.StartGame();
        // A frame lasts 0.02 s, so one frame short of 3 s must still read as 2: the time is cut,
        // not rounded.
        engine.RunFrames(149);
        EXPECT_EQ(manager.GetLevelTime(), 2);
        engine.RunFrames(1);
        EXPECT_EQ(manager.GetLevelTime(), 3);
        // Ends the round without LevelCompleted, so the level number and the stored values stay as
        // they were for the next start frame.
        manager.GameOver = true;
    }
}

TEST_F(FlowTest, PrizeMachineNeedsKeysCurrencyAndBanksTheLevelsKeys) {
    GameManager& manager = StartedManager();
    manager.KeysCount = 2;
    manager.CurrentKeysCollected = 1;
    // Refused because a new config has no currency, even though the keys would add up to 3.
    EXPECT_FALSE(manager.CanShowPrizeMachine());
    config().GameCurrency = CurrencyTypeEnum::CoinsAndKeys;
    // More than a question: it moves the level's key into the total, 2 + 1 = 3, stores the sum and
    // empties the level's count.
    EXPECT_TRUE(manager.CanShowPrizeMachine());
    EXPECT_EQ(manager.KeysCount, 3);
    EXPECT_EQ(manager.CurrentKeysCollected, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("keys"), 3);
}

TEST_F(FlowTest, ConfigurationComesFromTheCohortTakenAtStart) {
    config().CurrentAdsProvider = AdsProvider::MoPub;
    GameManager& manager = StartedManager();
    // Addresses are compared, so the manager must use the cohort's own presets and not copies.
    EXPECT_EQ(&manager.ActiveConfig(), cohort->MainPreset.get());
    EXPECT_EQ(&manager.GameCurrentProfile(), cohort->SpecificPreset.get());
    EXPECT_EQ(&manager.ActiveLevelsPreset(), cohort->LevelsPreset.get());
    EXPECT_EQ(manager.GetCurrentAdsProvider(), AdsProvider::MoPub);
    // A later cohort change takes effect at the next launch.
    ActiveCohort() = std::make_shared<CohortData>();
    EXPECT_EQ(&manager.ActiveConfig(), cohort->MainPreset.get());
}

}  // namespace
