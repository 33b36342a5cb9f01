// A battle round in a small fixture arena built in code: the game manager with a test cohort whose
// level list is one fixture level, the skins controller over the shipped catalogue (the worn car is
// a real player car), the game screen's two timers, the round's cameras and looks, a particle
// controller with marker effects, the main camera, and the shipped bot shell and car bodies. The
// arena is a flat 320 x 320 ground with zone groups far from the spawn points, so no car reaches a
// zone by itself in a short cycle: tests move cars in and out of zones through their agents.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/cohort_data.h"
#include "core/game_manager.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"

class AICarController;
class CarUserController;
class GameGUI;
class ParticleController;
class SafeZoneAgent;
class SafeZonesController;
class SkinsController;
class VantorsGameManager;
namespace platform {
class VirtualCamera;
}

struct ArenaOptions {
    int groups = 2;
    int zonesPerGroup = 2;
    int bots = 3;
    float cycle = 3;
    float warning = 10;
    float critical = 5;
    int startGroup = 0;
    float deltaRadius = 1;
    platform::Vector2 radiusLimits{1, 30};
    bool resetPoints = true;
    std::vector<std::string> nicknames{"Ace", "Bolt", "Cruz", "Dash", "Echo", "Flint"};
};

class RoundTest : public ::testing::Test {
protected:
    RoundTest();
    ~RoundTest() override;

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    // The fixture arena as a level template.
    static nlohmann::json ArenaJson(const ArenaOptions& options);
    // Loads the arena (the first frame: manager start-up, worn car, level); the round is prepared.
    void Load(const ArenaOptions& options = {});
    // Taps start: the round spawns its bots and runs its first cycle.
    void StartLevel();
    SafeZonesController& Controller() const;
    SafeZoneAgent& PlayerAgent() const;
    CarUserController& PlayerCar() const;
    platform::GameObject& Level() const;
    // Runs frames until the predicate holds; false after maxSeconds of game time.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    void RunSeconds(float seconds);
    // Runs until the running cycle's timer ends; returns the game time it ended at.
    float RunToCycleEnd(float maxSeconds = 60);
    // Runs until the next cycle has started and its survivors have been marked outside (0.5 s in).
    bool AwaitNextCycle();
    // The states the manager raised, with the game time of each.
    const std::vector<std::pair<GameState, float>>& States() const { return _states; }
    int ChildrenNamed(const std::string& name) const;
    int DestroyedBots() const;
    // Puts car `bot` (or the player, bot -1) inside or outside the zone, as the trigger would.
    void SetInside(int bot, bool inside);

    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CohortData> cohort;
    GameManager* manager = nullptr;
    SkinsController* skins = nullptr;
    GameGUI* gui = nullptr;
    VantorsGameManager* round = nullptr;
    ParticleController* particles = nullptr;
    std::vector<platform::VirtualCamera*> cameras;
    platform::LogCapture log;

private:
    std::vector<std::pair<GameState, float>> _states;
};
