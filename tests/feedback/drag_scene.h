// A drag-and-drop scene: a ground slab on "Map" (top at y = 0), a 1 m crate with a body on
// "Default" resting on it at the origin, a camera above and behind looking down at it, and an owner
// component that advances a DragAndDropController and counts what its handler was told.
#pragma once

#include <memory>

#include "feedback/drag_and_drop_controller.h"
#include "feedback/i_drag_and_drop_handler.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace dragtest {

class DragOwner : public platform::Component, public IDragAndDropHandler {
public:
    std::unique_ptr<DragAndDropController> controller;
    int started = 0;
    int dropped = 0;

    void Update() override { controller->OnUpdate(); }
    void FixedUpdate() override { controller->OnFixedUpdate(); }
    void OnStartDrag() override { ++started; }
    void OnDrop() override { ++dropped; }
};

struct DragScene {
    platform::Camera* camera = nullptr;
    platform::GameObject* crate = nullptr;
    platform::RigidBody* body = nullptr;
    DragOwner* owner = nullptr;

    // The screen point the camera sees `world` at.
    platform::Vector2 ScreenOf(const platform::Vector3& world) const {
        platform::Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

inline DragScene MakeDragScene(platform::Scene& scene, std::unique_ptr<IDragPlaneCreator> creator) {
    using namespace platform;
    DragScene result;
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.layer = LayerMask::NameToLayer("Map");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {60, 1, 60};

    GameObject& crate = scene.CreateGameObject("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    result.body = &crate.AddComponent<RigidBody>();
    result.crate = &crate;

    GameObject& eye = scene.CreateGameObject("Camera");
    eye.transform().SetPosition({0, 8, -8});
    eye.transform().SetRotation(math::LookRotation(Vector3(0, -8, 8)));
    result.camera = &eye.AddComponent<Camera>();

    DragAndDropData data;
    data.hitMask = LayerMask::GetMask("Default");
    data.camera = result.camera;
    GameObject& owner = scene.CreateGameObject("Owner");
    result.owner = &owner.AddComponent<DragOwner>();
    data.dragAndDropHandler = result.owner;
    result.owner->controller = std::make_unique<DragAndDropController>(data, std::move(creator));
    return result;
}

}  // namespace dragtest
