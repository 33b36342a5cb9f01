/*
 * Registers the fields of Skin by name with the reflection registry, so catalogue data can fill an
 * entry.
 */
#include "rewards/skin.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(Skin) {
    type.Field("IconLocked", &Skin::IconLocked);
    type.Field("IconUnlocked", &Skin::IconUnlocked);
    type.Field("Index", &Skin::Index);
    type.Field("Uniqueness", &Skin::Uniqueness);
    type.Field("SkinPrefab", &Skin::SkinPrefab);
    type.Field("SkinPreviewPrefab", &Skin::SkinPreviewPrefab);
}
