#include "gui/pause_sign.h"

#include "platform/reflect/registry.h"
#include "services/ombrix_localization.h"

VANTOR_REGISTER_COMPONENT(PauseSign) {
    type.Field("Sign", &PauseSign::Sign);
    type.Field("Label", &PauseSign::Label);
}

void PauseSign::Awake() {
    if (Sign) Sign->SetActive(false);
}

void PauseSign::OnApplicationPause(bool paused) {
    // Read when shown: the texts are loaded by then, whenever the sign was made.
    if (paused && Label) {
        if (std::optional<std::string> text =
                OmbrixLocalization::GetLocalizationText(LocalizationKeys::PAUSED))
            Label->text = *text;
    }
    if (Sign) Sign->SetActive(paused);
}
