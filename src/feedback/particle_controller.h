// ParticleController: the scene singleton that places effect copies, fire and forget: coin and key
// bursts on the player's car, the skin-unlocked burst under the garage root, and explosions, water
// splashes and respawn flashes in the arena. An empty template slot makes its operation do nothing.
// The copies are not tracked: their own particle systems end them (stop action Destroy). The arena
// effects, which come in the heat of a round, are kept instead: their systems' Destroy becomes
// Disable, and a finished copy is placed and played again, so they stop reaching the heap once
// as many copies exist as play at once. The game start hands over the cohort's ParticleConfig; the
// arena templates are scene settings. Main thread only.
#pragma once

#include <vector>

#include "core/game_manager_links.h"
#include "core/generic_mb_singletone.h"
#include "core/particle_config.h"
#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"

namespace platform {
class GameObject;
class ParticleSystem;
class Template;
class Transform;
}  // namespace platform

class ParticleController : public GenericMBSingletone<ParticleController>, public ParticlesLink {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    platform::TemplateRef _explosionPref;
    platform::TemplateRef _explosionWaterPref;
    platform::TemplateRef _respawnPref;
    ParticleConfig _particleConfig;
    // Height of the water surface for water explosions.
    float FloorY = 0;

    void Initialize(const ParticleConfig& particleConfig) override;
    // As children of the first object tagged "Player".
    void PlayCoinsCollectedOnPlayer(bool bigCoin) override;
    void PlayKeysCollectedOnPlayer() override;
    // Under the garage root, shown or not.
    void PlaySkinUnlocked() override;
    // At the collectible's position, without parent; its floating text shows "+<scoreValue>".
    void PlayScoreIncrease(platform::GameObject& collectible, int scoreValue);
    // Each at `position` with the template's own rotation, under `parent` (may be null).
    void SpawnExplosion(const platform::Vector3& position, platform::Transform* parent);
    // At (position.x, FloorY, position.z).
    void SpawnWaterExplosion(const platform::Vector3& position, platform::Transform* parent);
    void SpawnRespawnFX(const platform::Vector3& position, platform::Transform* parent);
    // Makes `copies` unplayed copies of each arena effect under an inactive holder below `parent`
    // (a round's level), so the round's first explosions and splashes reuse them; their particle
    // pools, and room for them in the children of `parent` and of the objects directly under it,
    // are allocated now rather than in play.
    void KeepArenaEffects(platform::Transform& parent, int copies);

private:
    struct KeptCopy {
        const platform::Template* source = nullptr;
        platform::Quaternion rotation{1, 0, 0, 0};
        platform::Ref<platform::GameObject> copy;
        // Made ahead and never shown: its systems start when it is first activated.
        bool unplayed = false;
    };

    platform::GameObject* SpawnKept(const platform::TemplateRef& effect, const platform::Vector3& position,
                                    platform::Transform* parent);
    platform::GameObject* MakeKept(const platform::Template& source, const platform::Vector3& position,
                                   platform::Transform* parent, bool unplayed);
    platform::GameObject* ReuseFinished(const platform::Template& source, const platform::Vector3& position,
                                        platform::Transform* parent);
    static platform::GameObject* SpawnAt(const platform::TemplateRef& effect,
                                         const platform::Vector3& position, platform::Transform* parent);
    // The world rotation a template's root is written with.
    static platform::Quaternion TemplateRotation(const platform::Template& source);
    static platform::GameObject* SpawnUnder(const platform::TemplateRef& effect, platform::Transform* parent);

    std::vector<KeptCopy> _kept;
    std::vector<platform::ParticleSystem*> _systems;
};
