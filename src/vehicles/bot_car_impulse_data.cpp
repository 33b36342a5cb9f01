/*
 * Turns a trigger entry into a push on the car's body. The components found above the collider
 * decide which body and which strength apply; if neither branch matches, the target stays null and
 * nothing moves.
 */
#include "vehicles/bot_car_impulse_data.h"

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(BotCarImpulseData) {
    type.Field("ReactOnOtherBots", &BotCarImpulseData::ReactOnOtherBots);
    type.Field("ReactOnPlayer", &BotCarImpulseData::ReactOnPlayer);
    type.Field("ToPlayerForce", &BotCarImpulseData::ToPlayerForce);
    type.Field("ToBotsForce", &BotCarImpulseData::ToBotsForce);
}

void BotCarImpulseData::OnTriggerEnter(platform::Collider& other) {
    AddForceToCollider(other);
}

void BotCarImpulseData::AddForceToCollider(platform::Collider& other) {
    platform::RigidBody* target = nullptr;
    float strength = 0;
    auto* bot = other.gameObject().GetComponentInParent<VantorController>();
    auto* player = other.gameObject().GetComponentInParent<CarUserController>();
    // A bot is tested first; with its switch off, the collider still goes through the player test.
    if (bot && ReactOnOtherBots) {
        target = bot->body();
        strength = ToBotsForce;
    } else if (player && ReactOnPlayer) {
        target = player->body();
        strength = ToPlayerForce;
    }
    // The volume sets the direction, however the car came in: forward (0, 0, 1) with ToBotsForce
    // 300 adds (0, 0, 300).
    if (target) target->AddForce(transform().forward() * strength, platform::ForceMode::VelocityChange);
}
