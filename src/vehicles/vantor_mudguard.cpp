#include "vehicles/vantor_mudguard.h"

#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(VantorMudguard) {
    type.Field("Car", &VantorMudguard::Car);
}

void VantorMudguard::Start() {
    // A car body attached at run time cannot name the car in its template: take the one above it.
    if (!Car) Car = gameObject().GetComponentInParent<VantorController>();
    _originalRotation = transform().localRotation();
}

void VantorMudguard::Update() {
    // A mesh with nothing under it: only ever seen.
    if (!Car || !platform::Engine::Presented()) return;
    transform().SetLocalRotation(_originalRotation *
                                 platform::math::AngleAxis(Car->CurrentSteerAngle(), platform::math::Up()));
}
