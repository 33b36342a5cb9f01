// Levels of the whole game played in this process by the autoplay, as `vantor --headless --autoplay`
// plays them: the score comes from the pick-ups the car drives through, a car worn on the main
// screen between two levels is the car the next level plays, and a run plays the same whether or
// not anything presents it.
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "gui/gui_controller.h"
#include "gui/score_controller.h"
#include "platform/camera/follow_camera_rig.h"
#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/safe_zones_controller.h"
#include "round/vantors_game_manager.h"
#include "support/child_run.h"
#include "support/headless_game.h"
#include "vehicles/safe_zone_agent.h"

namespace {

class PlayedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() / ("vantor-played-levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
};

GameManager& Manager() {
    return *GameManager::Instance();
}

TEST_F(PlayedLevelsTest, TheScoreTheBestAndTheProgressComeFromPlay) {
    HeadlessGame game(dataDir, 11);
    ASSERT_EQ(game.error(), "");
    ASSERT_TRUE(game.RunUntil([] { return GameManager::Instance() && !Manager().GameOver; }, 6000));
    ASSERT_TRUE(game.RunUntil([] { return Manager().GameOver || Manager().CurrentScore > 0; }, 60 * 120));
    ASSERT_FALSE(Manager().GameOver) << "the car drove through no score pick-up";
    auto* score = platform::FindObjectOfType<ScoreController>();
    ASSERT_TRUE(score && score->Score && score->Progress);
    EXPECT_EQ(score->Score->text, std::to_string(Manager().CurrentScore));
    EXPECT_GT(score->Progress->value(), 0.0f);

    ASSERT_TRUE(game.PlayLevels(1));
    const int levelScore = Manager().ScoreForLevel();
    EXPECT_GT(levelScore, 0);
    EXPECT_EQ(Manager().BestScore, levelScore);
    EXPECT_NE(game.Lines().find("\"score\":" + std::to_string(levelScore) +
                                ",\"best\":" + std::to_string(levelScore)),
              std::string::npos)
        << game.Lines();
}

// A headless run skips the effects nothing would show; a window run simulates them. Neither may
// change the game: the same seed plays the same levels, field for field.
TEST_F(PlayedLevelsTest, ASeedPlaysTheSameLevelsWhetherOrNotTheRunIsPresented) {
    auto play = [this](bool presented) {
        HeadlessGame game(dataDir, 3, true, presented);
        if (!game.error().empty()) return game.error();
        return game.PlayLevels(3) ? game.Lines() : "the levels did not end: " + game.Lines();
    };
    const std::string presented = InAChild([&] { return play(true); });
    std::filesystem::remove_all(dataDir);
    EXPECT_EQ(InAChild([&] { return play(false); }), presented);
    EXPECT_EQ(std::count(presented.begin(), presented.end(), '\n'), 3) << presented;
}

// A copy of the shipped resources the test may damage, in use while it lives.
class ResourcesCopy {
public:
    explicit ResourcesCopy(std::filesystem::path root)
        : _shipped(platform::Resources::Root()), _root(std::move(root)) {
        std::filesystem::copy(_shipped, _root, std::filesystem::copy_options::recursive);
        platform::Resources::SetRoot(_root);
        platform::Template::ClearCache();
    }
    ~ResourcesCopy() {
        platform::Resources::SetRoot(_shipped);
        platform::Template::ClearCache();
        std::filesystem::remove_all(_root);
    }
    const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _shipped;
    std::filesystem::path _root;
};

// The first arena of the list damaged: the game skips it for the next, and the level's line names
// the arena that was played.
TEST_F(PlayedLevelsTest, ADamagedArenaIsSkippedAndTheLineNamesTheArenaPlayed) {
    ResourcesCopy resources(dataDir.string() + "-resources");
    std::ofstream(resources.root() / "levels" / "island_ring.json") << R"({"name": "IslandRing", )";
    HeadlessGame game(dataDir, 5);
    ASSERT_EQ(game.error(), "");
    ASSERT_TRUE(game.PlayLevels(1));
    const std::string lines = game.Lines();
    EXPECT_NE(lines.find("\"level\":1,\"entry\":1,"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"arena\":\"stepped_plateau\""), std::string::npos) << lines;
    EXPECT_EQ(lines.find("island_ring"), std::string::npos) << lines;
}

TEST_F(PlayedLevelsTest, TheNextLevelPlaysTheCarWornOnTheMainScreen) {
    HeadlessGame game(dataDir, 3);
    ASSERT_EQ(game.error(), "");
    ASSERT_TRUE(game.PlayLevels(1));
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto* gui = platform::FindObjectOfType<GuiController>();
            return Manager().GameOver && gui && gui->IsMainScreenShown();
        },
        6000));
    const std::vector<int> locked = Manager().GetLockedCommonSkins();
    ASSERT_FALSE(locked.empty());
    const platform::Ref<platform::Component> before(Manager().CurrentPlayerController.component());
    Manager().UnlockSkin(locked.front(), true);
    ASSERT_NE(Manager().CurrentPlayerController.component(), before.get());

    // The autoplay taps the main screen (it may wear yet another car in the garage first); the
    // level starts with the car worn then.
    ASSERT_TRUE(game.RunUntil([] { return !Manager().GameOver; }, 3000));
    game.RunFrames(2);
    EXPECT_FALSE(before) << "the first level's car is gone";
    auto* car = Manager().CurrentPlayerController.As<PlayerController>();
    ASSERT_NE(car, nullptr);
    VantorsGameManager* round = VantorsGameManager::Instance();
    ASSERT_TRUE(round && round->VCam && round->PlayerCameraFollower);
    EXPECT_EQ(round->VCam->Follow.get(), car->Follow.get());
    EXPECT_EQ(round->VCam->LookAt.get(), car->Look.get());
    EXPECT_TRUE(round->PlayerCameraFollower->Target &&
                round->PlayerCameraFollower->Target->IsChildOf(car->transform()));

    auto* zones = Manager().CurrentLevelGO->GetComponentInChildren<SafeZonesController>();
    ASSERT_NE(zones, nullptr);
    CountdownData* marker = zones->_playerCountdown.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->transform().IsChildOf(car->transform()));
    ASSERT_TRUE(marker->TextCountdown);
    EXPECT_EQ(marker->TextCountdown->text, Manager().GetPlayerNickname());
    SafeZoneAgent* agent = zones->_playerAgent.get();
    ASSERT_TRUE(agent && agent->transform().IsChildOf(car->transform()));

    // Driven by the autoplay, the car reaches the zone within the first cycle and the round counts it in.
    ASSERT_TRUE(game.RunUntil([&] { return Manager().GameOver || agent->SafeZoneStatus; }, 60 * 60));
    EXPECT_FALSE(Manager().GameOver);
    EXPECT_TRUE(agent->SafeZoneStatus);
}

}  // namespace
