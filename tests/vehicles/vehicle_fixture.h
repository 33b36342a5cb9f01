// Scenes for the vehicle tests: an open arena (a 400 x 400 "Map" ground with its nav mesh baked at
// start, plus whatever boxes a test adds), the shipped player car and bot shell with a chosen car
// body, and a finger on a full-screen floating joystick, as the game screen has it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/template.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "round/game_gui.h"
#include "round/safe_zone_timer.h"
#include "support/engine_fixture.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/vantor_ai_control.h"
#include "vehicles/vantor_controller.h"

namespace vehicletest {

constexpr float kStep = 0.02f;
constexpr int kStepsPerSecond = 50;

class VehicleTest : public EngineTest {
protected:
    // Builds an object tree from a template description.
    platform::GameObject* Build(const nlohmann::json& description, platform::Vector3 position = {0, 0, 0}) {
        platform::Template source("test", description);
        platform::GameObject* object = platform::Instantiate(&source);
        if (object) object->transform().SetPosition(position);
        return object;
    }

    // The ground (top at y = 0) and optional extra map boxes; bakes its nav mesh at start.
    platform::GameObject* BuildArena(nlohmann::json extraChildren = nlohmann::json::array(),
                                     bool withNavMesh = true) {
        nlohmann::json children =
            nlohmann::json::array({{{"name", "Ground"},
                                    {"layer", "Map"},
                                    {"position", {0, -0.5, 0}},
                                    {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}}});
        for (const auto& child : extraChildren) children.push_back(child);
        nlohmann::json components = nlohmann::json::array();
        if (withNavMesh) components.push_back({{"type", "NavMeshSurface"}});
        return Build({{"name", "Arena"}, {"components", components}, {"children", children}});
    }

    platform::GameObject& Box(const std::string& name, platform::Vector3 position, platform::Vector3 size,
                              const std::string& layer = "Map") {
        platform::GameObject& box = scene().CreateGameObject(name);
        box.layer = platform::LayerMask::NameToLayer(layer);
        box.transform().SetPosition(position);
        box.AddComponent<platform::BoxCollider>().size = size;
        return box;
    }

    CarUserController& PlayerCar(platform::Vector3 position, float yaw = 0) {
        platform::GameObject* car =
            platform::Instantiate(platform::Template::Load("prefabs/cars/car_base").get());
        car->transform().SetPositionAndRotation(position, platform::math::Euler(0, yaw, 0));
        return *car->GetComponent<CarUserController>();
    }

    // A bot with the given car body, its shell placed at position.
    AICarController& Bot(const std::string& body, platform::Vector3 position, float yaw = 0,
                         const std::string& name = "bot_0", SafeZonesLink* zones = nullptr) {
        platform::GameObject* shell = platform::Instantiate(
            platform::Template::Load("prefabs/bot_shell").get(), position, platform::math::Euler(0, yaw, 0));
        shell->name = name;
        auto& bot = *shell->GetComponent<AICarController>();
        bot.Initialize(platform::TemplateRef("prefabs/car_bodies/" + body), nullptr);
        bot._safeZonesController.Bind(zones);
        return bot;
    }

    // The finger: a floating joystick over the whole screen.
    platform::Joystick& Finger() {
        if (!_stick) {
            auto& canvas = scene().CreateGameObject("Canvas").AddComponent<platform::Canvas>();
            auto& area = scene()
                             .CreateGameObject("Stick", &canvas.transform())
                             .AddComponent<platform::RectTransform>();
            area.sizeDelta = {1080, 1920};
            _stick = &area.gameObject().AddComponent<platform::Joystick>();
            _stick->floating = true;
        }
        return *_stick;
    }
    // Presses in the middle of the screen (and keeps holding).
    void Hold() {
        Finger();
        platform::Input::InjectPointerDown(kCentre);
        engine.Frame();
    }
    // Drags sideways to a stick value (the stick's radius is 540 pixels).
    void Steer(float horizontal) {
        platform::Input::InjectPointerMove(kCentre + platform::Vector2(horizontal * 540, 0));
        engine.Frame();
    }
    void Lift() {
        platform::Input::InjectPointerUp(kCentre);
        engine.Frame();
    }
    // The game screen's reset button and respawn timer.
    GameGUI& GameScreen() {
        platform::GameObject& screen = scene().CreateGameObject("GameScreen");
        auto& timer = screen.AddComponent<SafeZoneTimer>();
        auto& gui = screen.AddComponent<GameGUI>();
        gui.RespawnTimer = &timer;
        gui.ResetBtn = &scene().CreateGameObject("ResetBtn", &screen.transform());
        return gui;
    }
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * kStepsPerSecond + 0.5f)); }

    static constexpr platform::Vector2 kCentre{540, 960};

private:
    platform::Joystick* _stick = nullptr;
};

}  // namespace vehicletest
