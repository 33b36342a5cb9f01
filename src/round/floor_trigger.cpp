/*
 * Sorts what falls into the volume into bot, player or neither, splashes for the first two and
 * starts the matching recovery; other objects are ignored.
 */
#include "round/floor_trigger.h"

#include "feedback/audio_manager.h"
#include "feedback/particle_controller.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(FloorTrigger) {
    type.Field("SpawnExplosionFX", &FloorTrigger::SpawnExplosionFX);
}

void FloorTrigger::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& fallen = other.gameObject();
    // Bots are tested first and return, so a car matching both types is handled only as a bot.
    if (auto* bot = fallen.GetComponentInParent<VantorController>()) {
        // The splash comes before the reset because it reads the collider's current position,
        // which should still be where the car fell in.
        Splash(other);
        bot->ResetPosition();
        return;
    }
    if (auto* player = fallen.GetComponentInParent<CarUserController>()) {
        Splash(other);
        player->ResetPosFloor();
    }
}

void FloorTrigger::Splash(platform::Collider& other) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySoundAt(AudioClipsEnum::Water, other.transform().position());
    if (!SpawnExplosionFX) return;
    ParticleController* particles = ParticleController::Instance();
    if (particles) particles->SpawnWaterExplosion(other.transform().position(), transform().parent());
}
