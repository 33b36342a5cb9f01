// Skin: one entry of the skins catalogue. Index is the skin's identity everywhere (profile,
// rewards, buttons); indexes are grouped by tens, one customise page per ten (10-19 page 0).
// Icons are sprite resource paths. Plain data, read from the catalogue asset.
#pragma once

#include <string>

#include "platform/reflect/template_ref.h"
#include "rewards/skin_uniqueness.h"

struct Skin {
    // Shown on the skin's button while the skin is locked.
    std::string IconLocked;
    // Shown once owned, and in every reward window.
    std::string IconUnlocked;
    int Index = 0;
    SkinUniqueness Uniqueness = SkinUniqueness::Common;
    // The driven car; its root carries a PlayerController.
    platform::TemplateRef SkinPrefab;
    // The model placed in the garage preview.
    platform::TemplateRef SkinPreviewPrefab;
};

// The customise page that shows a skin: Index / 10 - 1.
constexpr int SkinPage(int skinIndex) {
    return skinIndex / 10 - 1;
}
