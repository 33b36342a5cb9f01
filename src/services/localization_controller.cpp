/*
 * Localizes a scene's labels in two passes at Start: first each root object's tree through
 * OmbrixLocalization, then the entries listed on the component, looked up by key. The order
 * matters for a label covered by both, where the keyed text is written last and stays.
 */
#include "services/localization_controller.h"

#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/reflect/registry.h"
#include "services/ombrix_localization.h"

void LocalizationUIEntity::SetLocaleText(const std::string& localedText) {
    if (TextBox) TextBox->text = localedText;
}

void LocalizationController::Start() {
    for (platform::GameObject* root : gameObject().scene().roots()) OmbrixLocalization::LocalizeLabels(*root);
    SetLocalizationTexts();
}

void LocalizationController::SetLocalizationTexts() {
    for (LocalizationUIEntity& entity : LocalizationUiEntities) {
        if (!entity.TextBox) continue;
        std::optional<std::string> text = OmbrixLocalization::GetLocalizationText(entity.LocalizationKey);
        // A missing text and an empty one are treated alike, so a gap in the translations never
        // blanks a label.
        if (text && !text->empty()) entity.SetLocaleText(*text);
    }
}

VANTOR_REGISTER_RECORD(LocalizationUIEntity) {
    type.Field("LocalizationKey", &LocalizationUIEntity::LocalizationKey);
    type.Field("TextBox", &LocalizationUIEntity::TextBox);
}

VANTOR_REGISTER_COMPONENT(LocalizationController) {
    type.Field("LocalizationUiEntities", &LocalizationController::LocalizationUiEntities);
}
