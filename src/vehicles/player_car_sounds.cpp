/*
 * Feeds the car's speed to the engine loop each frame and turns strong contact impulses into
 * impact sounds through AudioManager; disabling the component stops the engine loop.
 */
#include "vehicles/player_car_sounds.h"

#include <algorithm>

#include "feedback/audio_manager.h"
#include "platform/object/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

VANTOR_REGISTER_COMPONENT(PlayerCarSounds) {
    type.Field("TopSpeed", &PlayerCarSounds::TopSpeed);
    type.Field("MinHit", &PlayerCarSounds::MinHit);
    type.Field("FullHit", &PlayerCarSounds::FullHit);
    type.Field("SoftestHit", &PlayerCarSounds::SoftestHit);
    type.Field("HitInterval", &PlayerCarSounds::HitInterval);
}

void PlayerCarSounds::Start() {
    _body = gameObject().GetComponent<platform::RigidBody>();
}

void PlayerCarSounds::Update() {
    platform::RigidBody* body = _body.get();
    AudioManager* audio = AudioManager::Instance();
    if (!body || !audio) return;
    // The ratio is not clamped here: 30 m/s with TopSpeed 20 passes 1.5. The floor of 0.1 avoids
    // dividing by zero.
    audio->DriveEngine(glm::length(body->velocity()) / std::max(TopSpeed, 0.1f));
}

void PlayerCarSounds::OnDisable() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopEngine();
}

float PlayerCarSounds::HitVolume(float speedChange) const {
    if (speedChange < MinHit) return 0;
    // With the defaults a 6 m/s change gives a share of 0.5 and a volume of 0.3 + 0.7 × 0.5 =
    // 0.65.
    float share = std::clamp((speedChange - MinHit) / std::max(FullHit - MinHit, 0.01f), 0.0f, 1.0f);
    return SoftestHit + (1 - SoftestHit) * share;
}

void PlayerCarSounds::OnCollisionStay(platform::Collision& collision) {
    platform::RigidBody* body = _body.get();
    if (!body || body->mass <= 0) return;
    const float now = platform::Time::time();
    if (now - _lastHit < HitInterval) return;
    const float volume = HitVolume(glm::length(collision.impulse) / body->mass);
    if (volume <= 0) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // Recorded only when a thump is played, so soft contacts do not use up HitInterval.
    _lastHit = now;
    audio->PlaySound(AudioClipsEnum::Impact, volume);
}
