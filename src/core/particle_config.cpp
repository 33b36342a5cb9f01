/*
 * Registers each effect slot under a text name tied to its member by pointer, so the name and the
 * member can be renamed independently.
 */
#include "core/particle_config.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(ParticleConfig) {
    type.Field("CoinsParticleSmallPrefab", &ParticleConfig::CoinsParticleSmallPrefab);
    type.Field("CoinsParticleBigPrefab", &ParticleConfig::CoinsParticleBigPrefab);
    type.Field("KeysPrefab", &ParticleConfig::KeysPrefab);
    type.Field("SkinUnlockedPrefab", &ParticleConfig::SkinUnlockedPrefab);
    type.Field("SimpleCollectibleScore", &ParticleConfig::SimpleCollectibleScore);
}
