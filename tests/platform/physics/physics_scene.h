// Scenes for the physics tests: the flat test arena from data, boxes and a four-wheel test car
// built in code, and a component that records the trigger and contact callbacks it receives.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/template.h"

namespace physicstest {

// The arena: a 100 x 100 ground box on "Map" (top at y = 0), a ramp on "Ramps" up to a plateau at
// (35, 2, 35), an unreachable island (top y = 4) at (35, 4, -35), a static crate on "Default" at
// (-30, 1, 30) and a trigger volume at (-30, 2, -30). The lane |x| < 20 is clear.
inline platform::GameObject* LoadArena() {
    return platform::Instantiate(platform::Template::Load("levels/test_arena").get());
}

inline platform::GameObject& MakeBox(platform::Scene& scene, const std::string& name,
                                     platform::Vector3 position, platform::Vector3 size, float mass = 0.0f,
                                     const std::string& layer = "Default") {
    platform::GameObject& object = scene.CreateGameObject(name);
    object.layer = platform::LayerMask::NameToLayer(layer);
    object.transform().SetPosition(position);
    object.AddComponent<platform::BoxCollider>().size = size;
    if (mass > 0.0f) object.AddComponent<platform::RigidBody>().mass = mass;
    return object;
}

struct TestCar {
    platform::GameObject* root = nullptr;
    platform::RigidBody* body = nullptr;
    // Front left, front right, rear left, rear right.
    std::array<platform::WheelCollider*, 4> wheels{};

    void SetMotor(float torque) {
        for (auto* wheel : wheels) wheel->motorTorque = torque;
    }
    void SetBrake(float torque) {
        for (auto* wheel : wheels) wheel->brakeTorque = torque;
    }
    void SetSteer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
};

// A 1200 kg car, 1.8 x 0.6 x 4 m, on four 0.35 m wheels; at rest its origin sits 0.2 m above the ground.
inline TestCar MakeCar(platform::Scene& scene, platform::Vector3 position, float yawDegrees = 0.0f) {
    using namespace platform;
    TestCar car;
    car.root = &scene.CreateGameObject("Car");
    car.root->transform().SetPositionAndRotation(position, math::Euler(0.0f, yawDegrees, 0.0f));
    car.body = &car.root->AddComponent<RigidBody>();
    car.body->mass = 1200.0f;
    GameObject& chassis = scene.CreateGameObject("Body", &car.root->transform());
    auto& box = chassis.AddComponent<BoxCollider>();
    box.size = {1.8f, 0.6f, 4.0f};
    box.center = {0.0f, 0.55f, 0.0f};
    const std::array<Vector3, 4> places = {Vector3(-0.8f, 0.3f, 1.4f), Vector3(0.8f, 0.3f, 1.4f),
                                           Vector3(-0.8f, 0.3f, -1.4f), Vector3(0.8f, 0.3f, -1.4f)};
    for (std::size_t i = 0; i < places.size(); ++i) {
        GameObject& wheelObject = scene.CreateGameObject("Wheel" + std::to_string(i), &car.root->transform());
        wheelObject.transform().SetLocalPosition(places[i]);
        auto& wheel = wheelObject.AddComponent<WheelCollider>();
        wheel.radius = 0.35f;
        car.wheels[i] = &wheel;
    }
    return car;
}

// Records every trigger and contact callback its object receives.
class Recorder final : public platform::Component {
public:
    struct Entry {
        std::string kind;
        std::string other;
    };
    std::vector<Entry> entries;
    std::vector<platform::Vector3> normals;

    void OnTriggerEnter(platform::Collider& other) override {
        entries.push_back({"enter", other.gameObject().name});
    }
    void OnTriggerExit(platform::Collider& other) override {
        entries.push_back({"exit", other.gameObject().name});
    }
    void OnCollisionStay(platform::Collision& collision) override {
        entries.push_back({"stay", collision.gameObject->name});
        normals.push_back(collision.normal);
    }

    int Count(const std::string& kind) const {
        int count = 0;
        for (const Entry& entry : entries) count += entry.kind == kind ? 1 : 0;
        return count;
    }
};

}  // namespace physicstest
