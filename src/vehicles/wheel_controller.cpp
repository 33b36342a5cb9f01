/*
 * Keeps a wheel's contact flag from trigger events; the latest event decides, whichever collider
 * caused it.
 */
#include "vehicles/wheel_controller.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(WheelController) {
    type.Field("Hit", &WheelController::Hit);
}

void WheelController::OnTriggerEnter(platform::Collider&) {
    Hit = true;
}

void WheelController::OnTriggerExit(platform::Collider&) {
    Hit = false;
}
