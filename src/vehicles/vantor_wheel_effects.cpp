/*
 * Turns two per-step reports into smoke and skid marks. A slip report emits one particle, zeroes
 * the grip timer and opens a mark if none is open; a grip report adds to the timer until it is
 * long enough to close the mark. A mark in _marks is idle (inactive), being laid (parented to the
 * wheel) or finished (parented to the detached object, still visible), and FixedUpdate moves it
 * from finished back to idle. _layingMark is the index by which the closing step finds the mark
 * that the opening step chose.
 */
#include "vehicles/vantor_wheel_effects.h"

#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"
#include "platform/time/time.h"
#include "vehicles/round_access.h"

using platform::GameObject;
using platform::Vector3;

VANTOR_REGISTER_COMPONENT(VantorWheelEffects) {
    type.Field("SkidTrailPrefab", &VantorWheelEffects::SkidTrailPrefab);
    type.Field("SkidTrailsDetachedParent", &VantorWheelEffects::SkidTrailsDetachedParent);
    type.Field("skidParticles", &VantorWheelEffects::skidParticles);
    type.Field("Radius", &VantorWheelEffects::Radius);
    type.Field("SkidGraceSeconds", &VantorWheelEffects::SkidGraceSeconds);
    type.Method("EmitTyreSmoke", &VantorWheelEffects::EmitTyreSmoke);
    type.Method("StartSkidTrail", &VantorWheelEffects::StartSkidTrail);
    type.Method("EndSkidTrail", &VantorWheelEffects::EndSkidTrail);
    type.Method("WheelGripped", &VantorWheelEffects::WheelGripped);
}

void VantorWheelEffects::Start() {
    platform::Transform* parent = transform().parent();
    platform::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (grandparent)
        skidParticles = grandparent->gameObject().GetComponentInChildren<platform::ParticleSystem>();
    if (skidParticles) skidParticles->Stop();
    _wheelCollider = GetComponent<platform::WheelCollider>();
    // Comes before FillPool, which creates the marks under this parent.
    FindDetachedParent();
    FillPool();
}

void VantorWheelEffects::FillPool() {
    _marks.reserve(MAX_SKID_MARKS);
    transform().ReserveChildren(transform().children().size() + 1);  // for the mark being laid
    if (skidParticles) skidParticles->Emit(0);  // sizes its particle pool now, not at the first slip
    // Stops at the first failed creation and leaves the pool short; TakeMark adds the lacking
    // entries when a slip needs them.
    while (_marks.size() < static_cast<std::size_t>(MAX_SKID_MARKS)) {
        GameObject* created = platform::Instantiate(SkidTrailPrefab, SkidTrailsDetachedParent.get());
        if (!created) return;
        if (auto* ribbon = created->GetComponent<platform::Trail>()) {
            ribbon->AddPosition(created->transform().position());
            ribbon->Clear();
        }
        created->SetActive(false);
        _marks.push_back({created, 0, false});
    }
}

void VantorWheelEffects::FindDetachedParent() {
    // Runs again at the end of each slip, so a parent that has since gone is found or made anew.
    // The search by name lets later wheels share the object the first one made.
    if (SkidTrailsDetachedParent) return;
    if (GameObject* found = GameObject::Find(DETACHED_PARENT_NAME)) {
        SkidTrailsDetachedParent = &found->transform();
        return;
    }
    // Under the level, so the marks go with it.
    SkidTrailsDetachedParent = &gameObject()
                                    .scene()
                                    .CreateGameObject(DETACHED_PARENT_NAME, round_access::LevelTransform())
                                    .transform();
}

float VantorWheelEffects::WheelRadius() const {
    return _wheelCollider ? _wheelCollider->radius : Radius;
}

void VantorWheelEffects::EmitTyreSmoke() {
    if (platform::ParticleSystem* smoke = skidParticles.get()) {
        smoke->transform().SetPosition(transform().position() - transform().up() * WheelRadius());
        smoke->Emit(1);
    }
    // Any slip restarts the grace period: with 0.3 s of grace, 0.2 s of grip, a slip and 0.2 s
    // more of grip still belong to one mark.
    _grippedFor = 0;
    if (!Skidding) StartSkidTrail();
}

void VantorWheelEffects::WheelGripped() {
    if (!Skidding) return;
    _grippedFor += platform::Time::fixedDeltaTime();
    if (_grippedFor >= SkidGraceSeconds) EndSkidTrail();
}

void VantorWheelEffects::StartSkidTrail() {
    // Set even when no mark can be had, so EmitTyreSmoke does not try again on each step of the
    // same slip.
    Skidding = true;
    SkidMark* mark = TakeMark();
    _skidTrail = mark ? mark->object : nullptr;
    if (!_skidTrail) return;
    mark->laying = true;
    GameObject& trail = *_skidTrail;
    trail.transform().SetParent(&transform(), false);
    trail.transform().SetLocalPosition(Vector3(0, -WheelRadius(), 0));
    trail.SetActive(true);
    // Cleared only after the move to the wheel, so the ribbon does not stretch from where the mark
    // lay before.
    if (auto* ribbon = trail.GetComponent<platform::Trail>()) ribbon->Clear();
}

// Takes the first slot that is empty or inactive, then a new entry if the pool is short, then the
// mark finished earliest: of marks finished at 4.0, 6.5 and 5.2 s, the one from 4.0. Gives null
// when creation fails or there is nothing to take.
VantorWheelEffects::SkidMark* VantorWheelEffects::TakeMark() {
    SkidMark* oldest = nullptr;
    for (std::size_t i = 0; i < _marks.size(); ++i) {
        SkidMark& mark = _marks[i];
        if (!mark.object) {
            // Destroyed with its level: refill the slot.
            mark.object = platform::Instantiate(SkidTrailPrefab);
            _layingMark = static_cast<int>(i);
            return mark.object ? &mark : nullptr;
        }
        if (mark.laying) continue;
        if (!mark.object->activeSelf()) {
            _layingMark = static_cast<int>(i);
            return &mark;
        }
        if (!oldest || mark.finishedAt < oldest->finishedAt) oldest = &mark;
    }
    if (_marks.size() < static_cast<std::size_t>(MAX_SKID_MARKS)) {
        GameObject* created = platform::Instantiate(SkidTrailPrefab);
        if (!created) return nullptr;
        _marks.push_back({created, 0, false});
        _layingMark = static_cast<int>(_marks.size()) - 1;
        return &_marks.back();
    }
    if (oldest) _layingMark = static_cast<int>(oldest - _marks.data());
    return oldest;
}

void VantorWheelEffects::EndSkidTrail() {
    if (!Skidding) return;
    Skidding = false;
    if (_layingMark < 0 || _layingMark >= static_cast<int>(_marks.size())) return;
    SkidMark& mark = _marks[static_cast<std::size_t>(_layingMark)];
    _layingMark = -1;
    mark.laying = false;
    _skidTrail = nullptr;
    if (!mark.object) return;
    FindDetachedParent();
    // Keeps the world position, so the mark stays on the ground where it was drawn while the wheel
    // moves on.
    mark.object->transform().SetParent(SkidTrailsDetachedParent.get(), true);
    mark.finishedAt = platform::Time::time();
}

// A mark finished at 12 s is switched off in the first physics step at or after 22 s. It stays in
// _marks for TakeMark to hand out again.
void VantorWheelEffects::FixedUpdate() {
    const float now = platform::Time::time();
    for (SkidMark& mark : _marks) {
        if (!mark.laying && mark.object && mark.object->activeSelf() &&
            now - mark.finishedAt >= SKID_TRAIL_LIFETIME)
            mark.object->SetActive(false);
    }
}
