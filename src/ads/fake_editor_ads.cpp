/*
 * Displays placeholder banner and full-screen ads as overlays instantiated from templates.
 * Creation reuses a live overlay before it loads a template. A full-screen show picks the panel,
 * labels it with the provider's name and keeps the caller's callback, which runs when the close
 * action hides the overlay.
 */
#include "ads/fake_editor_ads.h"

#include "platform/log/debug.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"

VANTOR_REGISTER_COMPONENT(OmbrixFakeBannerEditorAdsCanvas) {
    type.Field("Overlay", &OmbrixFakeBannerEditorAdsCanvas::Overlay);
    type.Method("ShowBanner", &OmbrixFakeBannerEditorAdsCanvas::ShowBanner);
    type.Method("HideBanner", &OmbrixFakeBannerEditorAdsCanvas::HideBanner);
}

VANTOR_REGISTER_COMPONENT(OmbrixFakeFSEditorAdsCanvas) {
    type.Field("Overlay", &OmbrixFakeFSEditorAdsCanvas::Overlay);
    type.Field("InterstitialPanel", &OmbrixFakeFSEditorAdsCanvas::InterstitialPanel);
    type.Field("RewardedPanel", &OmbrixFakeFSEditorAdsCanvas::RewardedPanel);
    type.Field("ProviderLabel", &OmbrixFakeFSEditorAdsCanvas::ProviderLabel);
    type.Method("Close_GUIAction", &OmbrixFakeFSEditorAdsCanvas::Close_GUIAction);
}

namespace {

// Returns the existing overlay if there is one, otherwise builds it. The result is null when the
// template does not load, instantiation fails or the component is absent, and a single error is
// logged for all three.
template <class Overlay>
Overlay* CreateFromTemplate(const char* path) {
    if (Overlay::InstanceExist()) return Overlay::Instance();
    std::shared_ptr<const platform::Template> source = platform::Template::Load(path);
    platform::GameObject* created = source ? platform::Instantiate(source.get()) : nullptr;
    Overlay* overlay = created ? created->GetComponent<Overlay>() : nullptr;
    if (!overlay)
        platform::Debug::LogError(std::string("The overlay template ") + path + " could not be created");
    return overlay;
}

// An unset reference is skipped, so an overlay works without some of its parts.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

const char* AdsProviderName(AdsProvider provider) {
    switch (provider) {
        case AdsProvider::NoAds:
            return "NoAds";
        case AdsProvider::IronSource:
            return "IronSource";
        case AdsProvider::MoPub:
            return "MoPub";
        case AdsProvider::Pellam:
            return "Pellam";
    }
    return "Unknown";
}

OmbrixFakeBannerEditorAdsCanvas* OmbrixFakeBannerEditorAdsCanvas::CreateInstance() {
    return CreateFromTemplate<OmbrixFakeBannerEditorAdsCanvas>(TEMPLATE_PATH);
}

void OmbrixFakeBannerEditorAdsCanvas::ShowBanner() {
    SetActive(Overlay, true);
}

void OmbrixFakeBannerEditorAdsCanvas::HideBanner() {
    SetActive(Overlay, false);
}

OmbrixFakeFSEditorAdsCanvas* OmbrixFakeFSEditorAdsCanvas::CreateInstance() {
    return CreateFromTemplate<OmbrixFakeFSEditorAdsCanvas>(TEMPLATE_PATH);
}

void OmbrixFakeFSEditorAdsCanvas::ShowInterstitial(AdsProvider provider, AdsCallback OnShown) {
    Show(false, provider, std::move(OnShown));
}

void OmbrixFakeFSEditorAdsCanvas::ShowRewarded(AdsProvider provider, AdsCallback OnShown) {
    Show(true, provider, std::move(OnShown));
}

// Both panels are set each time because the overlay is reused and may still have the other kind
// active from an earlier show.
void OmbrixFakeFSEditorAdsCanvas::Show(bool rewarded, AdsProvider provider, AdsCallback OnShown) {
    SetActive(Overlay, true);
    SetActive(InterstitialPanel, !rewarded);
    SetActive(RewardedPanel, rewarded);
    if (ProviderLabel) ProviderLabel->text = AdsProviderName(provider);
    _onShown = std::move(OnShown);
}

void OmbrixFakeFSEditorAdsCanvas::Close_GUIAction() {
    SetActive(Overlay, false);
    // The callback is taken out before it runs, so it can show another ad and store a new callback
    // without losing it. A second close finds nothing to run.
    AdsCallback onShown = std::move(_onShown);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _onShown = nullptr;
    // Calling an empty std::function would throw, and a caller may pass none.
    if (onShown) onShown();
}
