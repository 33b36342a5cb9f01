/*
 * Binds the screen controller to scene data, sets the screen up from a preset and moves between
 * the main screen and the windows over it. InitializeGui stores the preset first, and later
 * decisions read it through Config(). Opening a window usually hides the main screen and its
 * panels and closing reverses that, so one bool drives both directions, passed on as show to the
 * window and !show to what lies behind. RateAppShowned is the shared state that overrules a
 * request to show the main screen. Scene references and links to other windows may be empty, and
 * most steps check for that and skip.
 */
#include "gui/gui_controller.h"

#include "ads/ombrix_ads_manager.h"
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "gui/accumulation_helper.h"
#include "gui/score_controller.h"
#include "platform/anim/animator.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/coin_flight_effect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "services/ombrix_gdpr.h"

using platform::Animator;
using window_rules::ShowHide;

// The strings are the names under which scene data fills the fields and binds buttons, so changing
// one here also means changing the scene.
VANTOR_REGISTER_COMPONENT(GuiController) {
    type.Field("GOOGLE_PLAY_LINK", &GuiController::GOOGLE_PLAY_LINK);
    type.Field("_ScoreController", &GuiController::_ScoreController);
    type.Field("CoinsCount", &GuiController::CoinsCount);
    type.Field("CoinsObject", &GuiController::CoinsObject);
    type.Field("KeysObject", &GuiController::KeysObject);
    type.Field("KeysActive", &GuiController::KeysActive);
    type.Field("KeysInActive", &GuiController::KeysInActive);
    type.Field("MainScreenAnim", &GuiController::MainScreenAnim);
    type.Field("ScoreAnim", &GuiController::ScoreAnim);
    type.Field("CurrencyAnim", &GuiController::CurrencyAnim);
    type.Field("SettingsAnim", &GuiController::SettingsAnim);
    type.Field("ErrorAnim", &GuiController::ErrorAnim);
    type.Field("RateAppAnim", &GuiController::RateAppAnim);
    type.Field("DailiesAnim", &GuiController::DailiesAnim);
    type.Field("SkinsAnim", &GuiController::SkinsAnim);
    type.Field("SoundAnim", &GuiController::SoundAnim);
    type.Field("MusicAnim", &GuiController::MusicAnim);
    type.Field("VibrationAnim", &GuiController::VibrationAnim);
    type.Field("SettingsButton", &GuiController::SettingsButton);
    type.Field("VibrationSettingsSwitcher", &GuiController::VibrationSettingsSwitcher);
    type.Field("SoundsSettingsSwitcher", &GuiController::SoundsSettingsSwitcher);
    type.Field("MusicSettingsSwitcher", &GuiController::MusicSettingsSwitcher);
    type.Field("VibrationSwitcherGroup", &GuiController::VibrationSwitcherGroup);
    type.Field("VibrationOn", &GuiController::VibrationOn);
    type.Field("VibrationOff", &GuiController::VibrationOff);
    type.Field("Loader", &GuiController::Loader);
    type.Field("GameStartHelper", &GuiController::GameStartHelper);
    type.Field("MainScreenCamera", &GuiController::MainScreenCamera);
    type.Field("NoAdsButton", &GuiController::NoAdsButton);
    type.Field("RestorePurchaseButton", &GuiController::RestorePurchaseButton);
    type.Field("SkinsButton", &GuiController::SkinsButton);
    type.Field("BannersBG", &GuiController::BannersBG);
    type.Field("WithdrawConsentButton", &GuiController::WithdrawConsentButton);
    type.Field("NoAdsFreeGold", &GuiController::NoAdsFreeGold);
    type.Field("CoinsEffectController", &GuiController::CoinsEffectController);
    type.Field("coinsSpawnPos", &GuiController::coinsSpawnPos);
    type.Field("WinWindow", &GuiController::WinWindow);
    type.Field("ContinueGroupWin", &GuiController::ContinueGroupWin);
    type.Field("MultiplyCoinsGroup", &GuiController::MultiplyCoinsGroup);
    type.Field("AccumulationGroup", &GuiController::AccumulationGroup);
    type.Field("BothMechanicsGroup", &GuiController::BothMechanicsGroup);
    type.Field("AccumulationSkinImage", &GuiController::AccumulationSkinImage);
    type.Field("BMAccumulationSkinImage", &GuiController::BMAccumulationSkinImage);
    type.Field("AccHelper", &GuiController::AccHelper);
    type.Field("BMAccHelper", &GuiController::BMAccHelper);
    type.Field("AccumulationUnlockButton", &GuiController::AccumulationUnlockButton);
    type.Field("BMAccumulationUnlockButton", &GuiController::BMAccumulationUnlockButton);
    type.Field("BMContinueButton", &GuiController::BMContinueButton);
    type.Field("RewardText", &GuiController::RewardText);
    type.Field("BMRewardText", &GuiController::BMRewardText);
    type.Field("BMPrizeProgressGroup", &GuiController::BMPrizeProgressGroup);
    type.Field("BMPrizeLabelGroup", &GuiController::BMPrizeLabelGroup);
    type.Field("DelayForWinWindow", &GuiController::DelayForWinWindow);
    type.Field("LoseWindow", &GuiController::LoseWindow);
    type.Field("SkipOrRevieveGroup", &GuiController::SkipOrRevieveGroup);
    type.Field("SkipOrRevieveCountdown", &GuiController::SkipOrRevieveCountdown);
    type.Field("ContinueGroupLose", &GuiController::ContinueGroupLose);
    type.Field("DelayForLoseWindow", &GuiController::DelayForLoseWindow);
    type.Field("NoAdsRevive", &GuiController::NoAdsRevive);
    type.Field("NoAdsGetX3MultiplyView", &GuiController::NoAdsGetX3MultiplyView);
    type.Field("NoAdsGetX3BothView", &GuiController::NoAdsGetX3BothView);
    type.Field("NoAdsGetSkinAccumView", &GuiController::NoAdsGetSkinAccumView);
    type.Field("NoAdsGetSkinBothView", &GuiController::NoAdsGetSkinBothView);
    type.Field("PlainContinueButtons", &GuiController::PlainContinueButtons);
    type.Field("WindowCloseButtons", &GuiController::WindowCloseButtons);

    type.Method("StartGame", &GuiController::StartGame);
    type.Method("OpenSettings", &GuiController::OpenSettings);
    type.Method("ShowHideSettings", &GuiController::ShowHideSettings);
    type.Method("SwitchVibration", &GuiController::SwitchVibration);
    type.Method("SwitchSounds", &GuiController::SwitchSounds);
    type.Method("SwitchMusic", &GuiController::SwitchMusic);
    type.Method("ShowHideSkins", &GuiController::ShowHideSkins);
    type.Method("ShowHideError", &GuiController::ShowHideError);
    type.Method("ShowHideRateApp", &GuiController::ShowHideRateApp);
    type.Method("ShowHideDailies", &GuiController::ShowHideDailies);
    type.Method("RateAppOpenStore", &GuiController::RateAppOpenStore);
    type.Method("BuyNoAds", &GuiController::BuyNoAds);
    type.Method("RestoreNoAds", &GuiController::RestoreNoAds);
    type.Method("PurchaseProduct", &GuiController::PurchaseProduct);
    type.Method("RestorePurchases", &GuiController::RestorePurchases);
    type.Method("OnPurchaseComplete", &GuiController::OnPurchaseComplete);
    type.Method("ShowHideLoader", &GuiController::ShowHideLoader);
    type.Method("ShowHideBannersBg", &GuiController::ShowHideBannersBg);
    // GetFreeCoins has two overloads; the explicit argument type picks the one taking a path
    // string, which is what scene data can supply.
    type.Method<const std::string&>("GetFreeCoins", &GuiController::GetFreeCoins);
    type.Method("WithdrawConsentClick_GUIAction", &GuiController::WithdrawConsentClick_GUIAction);
    type.Method("NextLevel", &GuiController::NextLevel);
    type.Method("GetAccumulatedSkin", &GuiController::GetAccumulatedSkin);
    type.Method("LoseAccumulatedSkin", &GuiController::LoseAccumulatedSkin);
    type.Method("UseSkipOrRevive", &GuiController::UseSkipOrRevive);
    type.Method("RestartGame", &GuiController::RestartGame);
    type.Method("SkipOrReviveCountdownFailed", &GuiController::SkipOrReviveCountdownFailed);
    type.Method("PrizeMachineWasClosed", &GuiController::PrizeMachineWasClosed);
}

void GuiController::Start() {
    OmbrixPurchasingManager::BindGui(*this);
}

GameManager* GuiController::Manager() {
    return GameManager::Instance();
}

// Falls back in three steps: the preset from InitializeGui, then the manager's active one, then a
// static default. The default is static because a reference is returned and must outlive the call.
const CommonGameConfig& GuiController::Config() const {
    if (_commonGameConfig) return *_commonGameConfig;
    if (const GameManager* manager = Manager()) return manager->ActiveConfig();
    static const CommonGameConfig kNewPreset;
    return kNewPreset;
}

bool GuiController::AdsEnabled() const {
    return Config().CurrentAdsProvider != AdsProvider::NoAds;
}

// Accepts null, so callers can pass scene references that were left empty. It is static, which
// lets a callback use it without holding this component.
void GuiController::SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void GuiController::PlayTapSound() {
    if (AudioLink* sound = _sound.Find()) sound->PlaySound(AudioClipsEnum::Tap);
}

// ---- for drivers ----

platform::RectTransform* GuiController::TapArea() const {
    return GameStartHelper ? GameStartHelper->GetComponent<platform::RectTransform>() : nullptr;
}

bool GuiController::IsMainScreenShown() const {
    // Both conditions count: while the rate-app window is up the main screen is hidden but the tap
    // area keeps its state, so the area alone would not tell.
    return window_rules::IsInAnyState(MainScreenAnim, {SHOW_WINDOW_STATE, IDLE_WINDOW_STATE}) &&
           GameStartHelper && GameStartHelper->activeInHierarchy();
}

platform::Button* GuiController::PlainContinueButton() const {
    platform::UiEventSystem* events = gameObject().scene().FindSystem<platform::UiEventSystem>();
    if (!events) return nullptr;
    // A result window decides which list is searched, and the other list is not a fallback. While
    // the win window is still fading in, the result is null even if a pop-up's close button could
    // be pressed.
    const bool resultWindowUp = _resultWindow != ResultWindow::None;
    for (const platform::Ref<platform::Button>& button :
         resultWindowUp ? PlainContinueButtons : WindowCloseButtons) {
        // The first button in list order that passes wins. Interactable and active are not enough:
        // TapReaches also has to confirm that a tap at the button's place would get to it.
        if (button && button->isActiveAndEnabled() && button->IsInteractable() &&
            window_rules::TapReaches(*events, *button))
            return button.get();
    }
    return nullptr;
}

// ---- initialisation ----

void GuiController::InitializeGui(const CommonGameConfig& activeConfig, int progressionPoints) {
    // Only the address is kept, so the preset must outlive this component or be replaced by
    // another call. It is set before the other steps because AdsEnabled below reads it through
    // Config().
    _commonGameConfig = &activeConfig;
    UpdateVibrationButtonState();
    UpdateSoundsButtonState();
    UpdateMusicButtonState();
    if (ScoreController* score = _ScoreController.get()) {
        score->InitializeScore(progressionPoints);
        score->SetupProgressView();
    }
    ApplyCurrencyLayout();
    if (CustomizeScreenLink* customize = CustomizeUiController.Find()) customize->InitializeSkinsPages();
    const GameManager* manager = Manager();
    if (activeConfig.InAppsEnabled) {
        // Without a manager the purchase counts as not made and the button shows: !(null && ...)
        // is true. With NoAds set it is hidden, while the restore button stays available either
        // way.
        SetActive(NoAdsButton, !(manager && manager->NoAds));
        SetActive(RestorePurchaseButton, true);
    } else {
        SetActive(NoAdsButton, false);
        SetActive(RestorePurchaseButton, false);
    }
    SetActive(SkinsButton, activeConfig.GameHasSkins);
    // The objects of the branch not taken are left as the scene has them.
    if (activeConfig.ShowSettingsButton) {
        SetActive(SettingsButton, true);
        SetActive(VibrationSettingsSwitcher, activeConfig.VibrationSettings);
        SetActive(SoundsSettingsSwitcher, activeConfig.SoundsSettings);
        SetActive(MusicSettingsSwitcher, activeConfig.MusicSettings);
    } else {
        SetActive(SettingsButton, false);
        SetActive(VibrationSwitcherGroup, activeConfig.ShowVibrationSwitcher);
    }
    // This only switches the backdrop on. With ads disabled or no-ads bought, it keeps whatever
    // state it has.
    if (AdsEnabled() && !SaveHelper::isNoAdsPurchased()) SetActive(BannersBG, true);
    PrepareWinLoseWindows();
    // The answer may come later, so the callback captures a copy of the reference instead of this
    // and does not depend on the component still existing.
    platform::Ref<platform::GameObject> withdrawButton = WithdrawConsentButton;
    OmbrixGDPR::RequestGdprApplicability(
        [withdrawButton](bool applies) { SetActive(withdrawButton, applies); });
    OmbrixGDPR::CheckGDPR();
}

void GuiController::InitializeDailies(const std::vector<DailyRewardEntity>& rewards) {
    DailiesScreenLink* dailies = DailiesWindow.Find();
    if (!dailies) return;
    // The rewards are handed over before the window is rebuilt, so that the rebuild works from the
    // new list. Without a dailies window the list is dropped.
    dailies->SetLocalRewards(rewards);
    dailies->ReinitilizeWindow();
}

// ---- windows ----

void GuiController::ShowHideMainScreen(bool show) {
    // While the rate-app window is up, a request to show turns into a hide here and the tap area
    // is left alone. The camera, the consent check and the cross-promotion follow show by itself.
    ShowHide(MainScreenAnim, WindowRule::Resident, show && !RateAppShowned);
    if (!RateAppShowned) SetActive(GameStartHelper, show);
    if (show) {
        SetActive(MainScreenCamera, true);
        OmbrixGDPR::CheckGDPR();
        OmbrixAdsManager::ShowCrossPromo();
    } else {
        OmbrixAdsManager::HideCrossPromo();
    }
}

void GuiController::ShowHideScore(bool show) {
    ShowHide(ScoreAnim, WindowRule::Resident, show);
}

void GuiController::ShowHideCurrency(bool show) {
    ShowHide(CurrencyAnim, WindowRule::Resident, show);
}

void GuiController::ShowHideSettings(bool show) {
    PlayTapSound();
    ShowHide(SettingsAnim, WindowRule::PopUp, show);
}

// ShowHideSettings moves the settings window alone; this one also swaps the panels behind it. The
// tap sound comes from the inner call, so it is not played again here.
void GuiController::OpenSettings(bool show) {
    ShowHideSettings(show);
    ShowHideMainScreen(!show);
    ShowHideScore(!show);
    ShowHideCurrency(!show);
}

// The two directions differ: showing the error hides nothing beneath it, while closing it brings
// back the main screen and the score, whichever screen was up before.
void GuiController::ShowHideError(bool show) {
    if (!show) {
        ShowHideMainScreen(true);
        ShowHideScore(true);
    }
    ShowHide(ErrorAnim, WindowRule::PopUp, show);
}

void GuiController::ShowHideRateApp(bool show) {
    // Must be set before ShowHideMainScreen, which reads it. On closing, show is false, the flag
    // drops first and ShowHideMainScreen(true) can show the window and the tap area; with the old
    // value the main screen would stay hidden.
    RateAppShowned = show;
    ShowHide(RateAppAnim, WindowRule::PopUp, show);
    ShowHideMainScreen(!show);
    ShowHideScore(!show);
    ShowHideCurrency(!show);
}

void GuiController::RateAppOpenStore() {
    // The two parts are joined as they are, so the configured prefix must end exactly where the
    // package id begins.
    platform::Device::OpenURL(GOOGLE_PLAY_LINK + platform::Device::identifier());
    ShowHideRateApp(false);
}

void GuiController::ShowHideDailies(bool show) {
    DailiesScreenLink* dailies = DailiesWindow.Find();
    if (show) {
        // The window is rebuilt on each opening, before its animation starts. On closing, its
        // timer flag is cleared instead.
        if (dailies) dailies->ReinitilizeWindow();
    } else if (dailies) {
        dailies->SetTimerStarted(false);
    }
    ShowHide(DailiesAnim, WindowRule::PopUp, show);
    ShowHideMainScreen(!show);
    ShowHideScore(!show);
}

// Each linked window is checked separately, so a scene with only one of them still runs that one's
// steps. On opening, the preview camera comes on before the preview of the current skin is
// prepared, and the start page opens after the buttons are updated. On closing, the preview object
// is removed.
void GuiController::ShowHideSkins(bool show) {
    PlayTapSound();
    CustomizeScreenLink* customize = CustomizeUiController.Find();
    SkinsScreenLink* skins = _skins.Find();
    if (customize) customize->UpdateUnlockButtonState(-1);
    if (skins) skins->ShowHidePreviewCamera(show);
    if (customize) customize->ShowHideDetails(show);
    if (show) {
        if (customize) customize->UpdateAllButtons();
        // The current skin comes from the manager; without one the window still opens, but no
        // preview is prepared.
        if (skins && Manager()) skins->PreparePreview(Manager()->CurrentSkin);
        if (customize) customize->OpenStartPage();
    } else if (skins) {
        skins->RemovePreviewObj();
    }
    ShowHide(SkinsAnim, WindowRule::PopUp, show);
    ShowHideMainScreen(!show);
    ShowHideScore(!show);
    // Coins are forced visible while the customise window is open, with the keys hidden (the
    // second argument); closing withdraws the forcing.
    ShowCoinsForced(show, true);
}

void GuiController::ShowHideLoader(bool show) {
    SetActive(Loader, show);
}

void GuiController::ShowHideBannersBg(bool show) {
    SetActive(BannersBG, show);
}

void GuiController::StartGame() {
    // The manager starts the level before the main screen goes. Without a manager the screen is
    // still hidden, but no level starts.
    if (GameManager* manager = Manager()) manager->StartGame();
    ShowHideMainScreen(false);
    // ShowHideMainScreen(false) leaves this camera on so that windows opened over the main screen
    // keep its view; starting a level therefore has to switch it off separately.
    SetActive(MainScreenCamera, false);
    if (ScoreController* score = _ScoreController.get()) score->ShowHideAdditionalInfo(false);
}

void GuiController::WithdrawConsentClick_GUIAction() {
    OmbrixGDPR::WithdrawConsent();
}
