/*
 * Registers the fields of the catalogue's skin records and finds a skin's paint by its colour
 * number.
 */
#include "rewards/skin.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(SkinColor) {
    type.Field("Body", &SkinColor::Body);
    type.Field("Trim", &SkinColor::Trim);
}

VANTOR_REGISTER_RECORD(Skin) {
    type.Field("IconLocked", &Skin::IconLocked);
    type.Field("IconUnlocked", &Skin::IconUnlocked);
    type.Field("Index", &Skin::Index);
    type.Field("Uniqueness", &Skin::Uniqueness);
    type.Field("SkinPrefab", &Skin::SkinPrefab);
    type.Field("SkinPreviewPrefab", &Skin::SkinPreviewPrefab);
    type.Field("Colors", &Skin::Colors);
}

const SkinColor* Skin::ColorOf(int colorNumber) const {
    // Numbers start at 1 and the vector at 0, so number 2 reads Colors[1]; 0 gives null.
    if (colorNumber < 1 || colorNumber > static_cast<int>(Colors.size())) return nullptr;
    return &Colors[static_cast<std::size_t>(colorNumber - 1)];
}
