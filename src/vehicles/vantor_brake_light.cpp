#include "vehicles/vantor_brake_light.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(VantorBrakeLight) {
    type.Field("Car", &VantorBrakeLight::Car);
}

void VantorBrakeLight::Start() {
    // A car body attached at run time cannot name the car in its template: take the one above it.
    if (!Car) Car = gameObject().GetComponentInParent<VantorController>();
    _renderer = GetComponent<platform::MeshRenderer>();
}

void VantorBrakeLight::Update() {
    if (Car && _renderer) _renderer->SetEnabled(Car->BrakeInput > 0);
}
