// Skin: one entry of the skins catalogue. Index is the skin's identity everywhere (profile,
// rewards, buttons); indexes are grouped by tens, one customise page per ten (10-19 page 0).
// Icons are sprite resource paths. Plain data, read from the catalogue asset.
#pragma once

#include <string>
#include <vector>

#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"
#include "rewards/skin_uniqueness.h"

// One paint a skin can wear: a bright body colour and its darker trim.
struct SkinColor {
    platform::Color Body{1, 1, 1, 1};
    platform::Color Trim{0.5f, 0.5f, 0.5f, 1};
};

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
    // The paints of colours 1, 2 and 3 (the garage's swatches), in that order.
    std::vector<SkinColor> Colors;

    // The paint of colour number 1 to 3, or null when the skin has none of that number.
    const SkinColor* ColorOf(int colorNumber) const;
};

// The customise page that shows a skin: Index / 10 - 1.
constexpr int SkinPage(int skinIndex) {
    return skinIndex / 10 - 1;
}
