/*
 * Registers the catalogue's list and finds skins by a front-to-back scan, so a duplicate Index is
 * never reached.
 */
#include "rewards/skins_configuration_preset.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(SkinsConfigurationPreset) {
    type.Field("Skins", &SkinsConfigurationPreset::Skins);
}

const Skin* SkinsConfigurationPreset::GetSkinById(int id) const {
    for (const Skin& skin : Skins) {
        if (skin.Index == id) return &skin;
    }
    return nullptr;
}
