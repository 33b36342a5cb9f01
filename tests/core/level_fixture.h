// A game scene for the level and car components: a fresh engine (memory store), a cohort of new
// presets whose level list is the shipped levels, the game manager, the skins controller over the
// shipped catalogue (so the worn car is a real car template with its body), and stand-ins for the
// round, its cameras and the graphics that record what they are asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/level_links.h"
#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"

class PlayerController;
class SkinsController;

class RecordingSafeZones : public platform::Component, public SafeZonesLink {
public:
    int initializations = 0;
    void InitializeZones() override { ++initializations; }
    platform::Vector3 GetResetPosition() const override { return platform::Vector3(0); }
    platform::Vector3 GetRealCurrentZone() const override { return platform::Vector3(0); }
    platform::Vector3 CurrentSafeZonePosition() const override { return platform::Vector3(0); }
    platform::Vector3 CurrentSafeZoneRespawnPosition() const override { return platform::Vector3(0); }
    float CurrentZoneRadius() const override { return 0; }
};

class RecordingRoundCameras : public platform::Component, public RoundCamerasLink {
public:
    std::vector<std::string> calls;
    void EnableFollow(platform::Transform* follow) override;
    void EnableLook(platform::Transform* look) override;
    void CutLevelCamera() override {}
};

class RecordingGraphics : public platform::Component, public GraphicsLink {
public:
    std::vector<GraphicsPresetsEnum> presets;
    void ChangePreset(GraphicsPresetsEnum preset) override { presets.push_back(preset); }
};

// Steers the car's body along waypoints each physics step, as a driver would, at a fixed speed.
class WaypointDriver : public platform::Component {
public:
    std::vector<platform::Vector3> waypoints;
    float speed = 12;
    void FixedUpdate() override;
    bool Arrived() const { return _next >= waypoints.size(); }

private:
    std::size_t _next = 0;
};

class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest();
    ~LevelSceneTest() override;

    platform::Scene& scene() { return platform::SceneManager::GetActiveScene(); }
    CommonGameConfig& config() { return *cohort->MainPreset; }
    GameManager& manager() { return *_manager; }

    // The first frame: the manager wears the stored skin and loads the stored level.
    void StartScene();
    platform::GameObject& Level() const;
    PlayerController& Player() const;
    platform::GameObject& Car() const;
    // World positions of the level's coins and of its finish (isFailed false) or fail volume.
    std::vector<platform::Vector3> CoinPositions() const;
    platform::Vector3 VolumePosition(bool failed) const;
    // Drives the car through `waypoints`; true once it has passed the last one (within maxSeconds).
    bool Drive(const std::vector<platform::Vector3>& waypoints, float maxSeconds = 20);
    // Records every state the manager raises from now on.
    void RecordStates();

    platform::Engine engine{platform::EngineOptions{}};
    std::shared_ptr<CohortData> cohort;
    std::vector<GameState> states;
    platform::Transform* playerRoot = nullptr;

private:
    GameManager* _manager = nullptr;
    SkinsController* _skins = nullptr;
};
