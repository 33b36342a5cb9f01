/*
 * Drives two particle systems from the horizontal speed of the player's car. Start finds the zone
 * controller and the two child emitters; Update then reads the car's body each frame, moves the
 * emitters around it and passes a rate to Feed. Feed turns that rate into whole particles and
 * keeps the remainder in a separate counter per system. A missing child only switches off its own
 * effect.
 */
#include "round/speed_cues.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "round/safe_zones_controller.h"
#include "vehicles/car_user_controller.h"

VANTOR_REGISTER_COMPONENT(SpeedCues) {
    type.Field("DustSpeed", &SpeedCues::DustSpeed);
    type.Field("LinesSpeed", &SpeedCues::LinesSpeed);
    type.Field("DustRate", &SpeedCues::DustRate);
    type.Field("DustRateFast", &SpeedCues::DustRateFast);
    type.Field("LinesRate", &SpeedCues::LinesRate);
    type.Field("LinesAhead", &SpeedCues::LinesAhead);
    type.Field("LinesRadius", &SpeedCues::LinesRadius);
    type.Field("DustDrift", &SpeedCues::DustDrift);
    type.Field("LinesRush", &SpeedCues::LinesRush);
    type.Field("DustColor", &SpeedCues::DustColor);
}

namespace {

// Looks at direct children only and stops at the first with this name, even if it has no particle
// system.
platform::ParticleSystem* ChildSystem(platform::Transform& parent, const char* name) {
    for (platform::Transform* child : parent.children())
        if (child->gameObject().name == name)
            return child->gameObject().GetComponent<platform::ParticleSystem>();
    return nullptr;
}

}  // namespace

void SpeedCues::Start() {
    _zones = platform::FindObjectOfType<SafeZonesController>();
    _dust = ChildSystem(transform(), "Dust");
    _lines = ChildSystem(transform(), "SpeedLines");
    if (platform::ParticleSystem* dust = _dust.get()) {
        dust->startColor = DustColor;
        // The same colour with alpha 0, so the dust fades out without changing hue.
        dust->endColor = {DustColor.r, DustColor.g, DustColor.b, 0};
    }
    for (platform::ParticleSystem* system : {_dust.get(), _lines.get()})
        if (system) system->Emit(0);  // sizes the pool now
}

platform::RigidBody* SpeedCues::PlayerBody() {
    const SafeZonesController* zones = _zones.get();
    const CarUserController* player = zones ? zones->_player.get() : nullptr;
    if (!player || !player->gameObject().activeInHierarchy()) return nullptr;
    platform::RigidBody* body = player->GetComponent<platform::RigidBody>();
    // The body may sit on the car's own object or on one above it.
    return body ? body : player->gameObject().GetComponentInParent<platform::RigidBody>();
}

// Emits what `rate` per second owes over `seconds`, carrying the fraction to the next frame.
void SpeedCues::Feed(platform::ParticleSystem& system, float rate, float seconds, float& owed) {
    // A rate of 40 over frames of 0.02 s owes 0.8 each: the first frame emits none, the second
    // reaches 1.6, emits 1 and keeps 0.6. Negative rates count as 0, so the debt never falls below
    // zero.
    owed += std::max(rate, 0.0f) * seconds;
    const int count = static_cast<int>(owed);
    owed -= static_cast<float>(count);
    if (count > 0) system.Emit(count);
}

void SpeedCues::Update() {
    platform::RigidBody* body = PlayerBody();
    const float seconds = platform::Time::deltaTime();
    if (!body || seconds <= 0) return;
    const platform::Vector3 velocity = body->velocity();
    platform::Vector3 flat(velocity.x, 0, velocity.z);
    const float speed = glm::length(flat);
    // Protects the division below. Height was dropped, so a car falling straight down leaves no
    // cues.
    if (speed < 1e-3f) return;
    const platform::Vector3 heading = flat / speed;
    const platform::Vector3 at = body->transform().position();
    if (platform::ParticleSystem* dust = _dust.get(); dust && speed > DustSpeed) {
        // Runs from 0 at DustSpeed to 1 at twice that. With the defaults, 10.5 m/s gives 0.5 and a
        // rate of 14 + 26 * 0.5 = 27.
        const float fast = std::clamp((speed - DustSpeed) / std::max(DustSpeed, 0.01f), 0.0f, 1.0f);
        dust->transform().SetPosition(at - heading * 1.6f);
        dust->emitVelocity = flat * DustDrift;
        Feed(*dust, DustRate + (DustRateFast - DustRate) * fast, seconds, _dustOwed);
    }
    if (platform::ParticleSystem* lines = _lines.get(); lines && speed > LinesSpeed) {
        lines->transform().SetPosition(at + heading * LinesAhead + platform::Vector3(0, 1.2f, 0));
        lines->shapeRadius = LinesRadius;
        // Against the car's motion: at 20 m/s the streaks move back at 18 m/s, passing the car at
        // 38 m/s.
        lines->emitVelocity = -flat * LinesRush;
        Feed(*lines, LinesRate, seconds, _linesOwed);
    }
}
