#include "round/simple_trigger_data.h"

#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(SimpleTriggerData) {
    type.Field("Trigger", &SimpleTriggerData::Trigger);
    type.Field("OnTriggerEnterEvent", &SimpleTriggerData::OnTriggerEnterEvent);
}

void SimpleTriggerData::OnTriggerEnter(platform::Collider&) {
    platform::Collider* trigger = Trigger.get();
    // One shot: colliders entering in the same step as the first are ignored.
    if (!trigger || !trigger->enabled()) return;
    trigger->SetEnabled(false);
    OnTriggerEnterEvent.Invoke();
}
