// ParticleConfig: the effect templates the particle controller spawns for pickups and unlocks.
// Any slot may be empty; an empty slot spawns nothing. Held inline in the feedback profile.
#pragma once

#include "platform/reflect/template_ref.h"

struct ParticleConfig {
    platform::TemplateRef CoinsParticleSmallPrefab;
    platform::TemplateRef CoinsParticleBigPrefab;
    platform::TemplateRef KeysPrefab;
    platform::TemplateRef SkinUnlockedPrefab;
    // Carries a floating 3D text showing "+<score>".
    platform::TemplateRef SimpleCollectibleScore;
};
