// SkinsConfigurationPreset: the skins catalogue, a read-only configuration asset. Catalogue order
// (the order of Skins) is the order of every skin list the game returns.
#pragma once

#include <vector>

#include "rewards/skin.h"

class SkinsConfigurationPreset {
public:
    std::vector<Skin> Skins;

    // The first skin in catalogue order with that Index, or null.
    const Skin* GetSkinById(int id) const;
};
