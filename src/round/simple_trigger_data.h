// SimpleTriggerData: a one-shot trigger. The first collider that enters Trigger disables it and
// fires OnTriggerEnterEvent, whose listeners are wired in data.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Collider;
}

class SimpleTriggerData : public platform::Component {
public:
    platform::Ref<platform::Collider> Trigger;
    platform::Event<> OnTriggerEnterEvent;

    void OnTriggerEnter(platform::Collider& other) override;
};
