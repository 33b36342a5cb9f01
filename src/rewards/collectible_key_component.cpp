/*
 * Turns the first player contact with the trigger into one key, a camera impulse and the removal
 * of the object.
 */
#include "rewards/collectible_key_component.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/game_manager.h"
#include "feedback/virtual_camera_shake_controller.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(CollectibleKeyComponent) {
    type.Field("_alreadyUsed", &CollectibleKeyComponent::_alreadyUsed);
}

namespace {
// Matches any tag containing "player" in any letter case. The unsigned char parameter matters
// because std::tolower is undefined for negative values other than EOF.
bool IsPlayerTag(const std::string& tag) {
    std::string lower = tag;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("player") != std::string::npos;
}
}  // namespace

void CollectibleKeyComponent::OnTriggerEnter(platform::Collider& other) {
    if (_alreadyUsed || !IsPlayerTag(other.gameObject().tag)) return;
    // Set before the effects, so a further contact while the object still exists stops at the
    // check above.
    _alreadyUsed = true;
    if (VirtualCameraShakeController* shake = VirtualCameraShakeController::Instance())
        shake->GenerateImpulse();
    if (GameManager* manager = GameManager::Instance()) manager->IncreaseKeys();
    platform::Destroy(&gameObject());
}
