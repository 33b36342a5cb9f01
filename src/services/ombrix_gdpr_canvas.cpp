/*
 * Runs the consent window: its tick box, its texts and its show and hide animations. Whether the
 * window is shown is read from the animator's current state, not from a flag, so ShowHide, GoBack
 * and IsShown all rest on InState. The tick is only local state until OK is clicked; that click
 * passes the consent to OmbrixGDPR and then tells the services initializer, if there is one.
 */
#include "services/ombrix_gdpr_canvas.h"

#include "platform/reflect/registry.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_localization.h"
#include "services/services_initializer.h"

namespace {

// The search goes on behind the inserted text, so an argument that itself contains {0} is not
// expanded again and cannot loop for ever. With "Hi {0}, {0}" and "Bo", the first hit is at 3 and
// the next search starts at 5.
std::string Formatted(std::string format, const std::string& argument) {
    const std::string placeholder = "{0}";
    for (std::size_t at = format.find(placeholder); at != std::string::npos;
         at = format.find(placeholder, at + argument.size()))
        format.replace(at, placeholder.size(), argument);
    return format;
}

// Fills the label from the localised format; a missing text keeps the label's own.
void SetFormatted(platform::Text* label, const char* key, const std::string& argument) {
    if (!label) return;
    if (std::optional<std::string> format = OmbrixLocalization::GetLocalizationText(key))
        label->text = Formatted(*format, argument);
}

// A reference left unset in the template is skipped.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void OmbrixGDPRCanvas::ShowHide(bool show) {
    if (!show) {
        // InState is false without an animator, so the call behind it does not meet a null one. A
        // window already hiding is not restarted.
        if (InState(SHOW_WINDOW_STATE)) _animator->Play(HIDE_WINDOW_STATE);
        return;
    }
    // A tick left from the last showing must not count as new consent.
    Accept(false);
    if (_acceptBtn) _acceptBtn->interactable = true;
    FillTexts();
    if (InState(HIDE_WINDOW_STATE) || InState(IDLE_WINDOW_STATE)) _animator->Play(SHOW_WINDOW_STATE);
}

bool OmbrixGDPRCanvas::GoBack() {
    // Once the hide animation has begun, IsShown is false and a second press is not taken.
    if (!hasWayBack || !IsShown()) return false;
    ShowHide(false);
    return true;
}

bool OmbrixGDPRCanvas::IsShown() const {
    return InState(SHOW_WINDOW_STATE);
}

bool OmbrixGDPRCanvas::InState(const char* state) const {
    return _animator && _animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void OmbrixGDPRCanvas::FillTexts() {
    // General labels come first: this pass could put a raw format with its {0} into the title or
    // body, which the two calls below then replace.
    OmbrixLocalization::LocalizeLabels(gameObject());
    SetFormatted(_gdprTitleText, LocalizationKeys::GDPR_TITLE_FORMAT, OmbrixGDPR::ProjectName());
    SetFormatted(_gdprUpperText, LocalizationKeys::GDPR_UPPER_TEXT_FORMAT, OmbrixGDPR::CompanyName());
}

void OmbrixGDPRCanvas::Accept(bool accept) {
    _isAccepted = accept;
    SetActive(_acceptInactiveImg, accept);
    SetActive(_acceptedState, accept);
    SetActive(_okInactiveImg, !accept);
    if (_okBtn) _okBtn->interactable = accept;
}

void OmbrixGDPRCanvas::AcceptClick_GUIAction() {
    Accept(!_isAccepted);
}

void OmbrixGDPRCanvas::OKClick_GUIAction() {
    // Blocks a second click while the window hides; the next tick enables the button again.
    if (_okBtn) _okBtn->interactable = false;
    ShowHide(false);
    // Consent is recorded before the initializer is told, so GetGDPRStatus is already true when
    // GDPRAccepted runs.
    OmbrixGDPR::AcceptConsent();
    // Never through a new, settings-less initializer: without one, nothing waits on consent.
    if (ServicesInitializer::InstanceExist()) ServicesInitializer::Instance()->GDPRAccepted();
}

void OmbrixGDPRCanvas::OpenUrl_GUIAction() {
    OmbrixGDPR::OpenPrivacyUrl();
}

VANTOR_REGISTER_COMPONENT(OmbrixGDPRCanvas) {
    type.Field("_animator", &OmbrixGDPRCanvas::_animator);
    type.Field("_acceptedState", &OmbrixGDPRCanvas::_acceptedState);
    type.Field("_acceptBtn", &OmbrixGDPRCanvas::_acceptBtn);
    type.Field("_acceptInactiveImg", &OmbrixGDPRCanvas::_acceptInactiveImg);
    type.Field("_okBtn", &OmbrixGDPRCanvas::_okBtn);
    type.Field("_okInactiveImg", &OmbrixGDPRCanvas::_okInactiveImg);
    type.Field("_gdprTitleText", &OmbrixGDPRCanvas::_gdprTitleText);
    type.Field("_gdprUpperText", &OmbrixGDPRCanvas::_gdprUpperText);
    type.Method("AcceptClick_GUIAction", &OmbrixGDPRCanvas::AcceptClick_GUIAction);
    type.Method("OKClick_GUIAction", &OmbrixGDPRCanvas::OKClick_GUIAction);
    type.Method("OpenUrl_GUIAction", &OmbrixGDPRCanvas::OpenUrl_GUIAction);
}
