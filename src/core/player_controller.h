// PlayerController: on the root of every car template. The game manager resets the car through it
// when a level is loaded (back to the player root's origin, upright and still, progression 0,
// cameras re-aimed) and registers its OnStartGameHandler, which starts the level's battle round.
// It counts the progression points of the running level. The player's car is recognised by the
// tag PLAYER_TAG on its colliders. Lives with the worn car; wearing another skin replaces it.
// Main thread only.
#pragma once

#include "core/game_manager_links.h"
#include "core/game_state.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class RigidBody;
class Transform;
}  // namespace platform

class PlayerController : public platform::Component, public PlayerLink {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    // Progression points gained in the running level.
    int CurrentProgressionPoints = 0;
    // The node the follow camera tracks.
    platform::Ref<platform::Transform> Follow;
    // The node the cameras look at.
    platform::Ref<platform::Transform> Look;
    // The car's physics body.
    platform::Ref<platform::RigidBody> Body;

    void ResetPlayer() override;
    void OnStartGameHandler(GameState gameState) override;
    // One more progression point; the level progress becomes the share of NeededProgression.
    void IncreaseProgress();
};
