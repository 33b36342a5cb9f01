// VantorWheelEffects: on each wheel object of a car-body template, next to its wheel collider.
// While the car physics reports the wheel slipping it puffs one tyre-smoke particle per physics
// step at the tyre's contact point and lays a skid mark (a trail that follows the wheel); when the
// slip ends the mark is left on the ground under the shared "Skid Trails - Detached" object and
// removed 10 s later. A slip that flickers around the limit lays one mark: the mark ends only once
// the wheel has gripped for SkidGraceSeconds (WheelGripped each step it grips). A wheel without a wheel
// collider uses Radius for the contact point. Marks come from a pool of MAX_SKID_MARKS per wheel, made at
// start: a removed mark is deactivated and reused for a later slip, fully reset; when all are in use the
// oldest finished mark is taken early (the overflow rule), so slipping never reaches the heap.
//
// Callers: VantorController every physics step (EmitTyreSmoke while slipping, else
// WheelGripped), CarWheelsData. Main thread.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"

#include <vector>

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
class WheelCollider;
}  // namespace platform

class VantorWheelEffects final : public platform::Component {
public:
    static constexpr const char* DETACHED_PARENT_NAME = "Skid Trails - Detached";
    static constexpr float SKID_TRAIL_LIFETIME = 10;
    static constexpr int MAX_SKID_MARKS = 3;

    platform::TemplateRef SkidTrailPrefab;
    // Shared by every wheel; found or created at start.
    platform::Ref<platform::Transform> SkidTrailsDetachedParent;
    // Found at start on the wheel's grandparent or below it.
    platform::Ref<platform::ParticleSystem> skidParticles;
    bool Skidding = false;
    platform::Ref<platform::GameObject> _skidTrail;
    platform::Ref<platform::WheelCollider> _wheelCollider;
    float Radius = 1;
    float SkidGraceSeconds = 0.3f;

    void Start() override;
    // Takes marks left SKID_TRAIL_LIFETIME seconds ago off the ground, without a routine (and a
    // pooled frame) per mark.
    void FixedUpdate() override;

    void EmitTyreSmoke();
    // Starts a new mark that follows the wheel.
    void StartSkidTrail();
    // Leaves the current mark on the ground (nothing when no mark is being laid).
    void EndSkidTrail();
    // One physics step without slip: ends the mark once the grip has lasted SkidGraceSeconds.
    void WheelGripped();

private:
    struct SkidMark {
        platform::Ref<platform::GameObject> object;
        // Game time when the mark was left on the ground; counts up as it is reused.
        float finishedAt = 0;
        bool laying = false;
    };

    float WheelRadius() const;
    void FindDetachedParent();
    void FillPool();
    SkidMark* TakeMark();

    std::vector<SkidMark> _marks;
    int _layingMark = -1;
    float _grippedFor = 0;
};
