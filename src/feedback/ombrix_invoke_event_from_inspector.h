// OmbrixInvokeEventFromInspector: raises its configured event on request (a designer's button).
// The shake controller reference is there for the event's listeners; nothing here reads it.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

class VirtualCameraShakeController;

class OmbrixInvokeEventFromInspector : public platform::Component {
public:
    platform::Event<> Event;
    platform::Ref<::VirtualCameraShakeController> VirtualCameraShakeController;

    void Invoke() { Event.Invoke(); }
};
