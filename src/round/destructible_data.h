// DestructibleData: an arena prop that falls apart when anything drives into it. The first collider
// of any kind that enters Trigger sets it off, once: Trigger is disabled, and the pieces fall under
// physics, either by making the bodies of RBParts dynamic (RBExist) or by giving every object of
// Parts a convex mesh collider and a body at run time.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Collider;
class GameObject;
class RigidBody;
}  // namespace platform

class DestructibleData : public platform::Component {
public:
    platform::Ref<platform::Collider> Trigger;
    // The pieces already carry (kinematic) bodies.
    bool RBExist = false;
    std::vector<platform::Ref<platform::RigidBody>> RBParts;
    std::vector<platform::Ref<platform::GameObject>> Parts;
    // Mass of each body added to a piece of Parts.
    float PartMass = 50;

    void OnTriggerEnter(platform::Collider& other) override;
};
