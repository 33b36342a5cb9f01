/*
 * Registers the event, the shake controller reference and Invoke by name, so the reflection system
 * can fill the fields and reach the method.
 */
#include "feedback/ombrix_invoke_event_from_inspector.h"

#include "feedback/virtual_camera_shake_controller.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(OmbrixInvokeEventFromInspector) {
    type.Field("Event", &OmbrixInvokeEventFromInspector::Event);
    type.Field("VirtualCameraShakeController", &OmbrixInvokeEventFromInspector::VirtualCameraShakeController);
    type.Method("Invoke", &OmbrixInvokeEventFromInspector::Invoke);
}
