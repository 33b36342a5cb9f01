// The screen controller's currency display, settings switches, free-coins video and purchases.
#include <string>

#include "ads/ombrix_ads_manager.h"
#include "ads/ombrix_purchasing_manager.h"
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/saturating.h"
#include "gui/gui_controller.h"
#include "gui/score_controller.h"
#include "platform/anim/animator.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/ui/coin_flight_effect.h"
#include "platform/ui/graphic.h"
#include "services/ombrix_analytics.h"

namespace {

// Keeps the coin counter, key slots and settings switches in step with the game manager, and
// starts the free-coins video and the purchases. Each refresh reads the manager's current fields
// and pushes them to the scene, so a change in the manager shows once the matching update is
// called. The switch operations therefore change the manager first and redraw afterwards. The
// free-coins video reports back through OnFreeCoinsSuccess, and a purchase through
// OnPurchaseComplete, which also lowers the loader.
constexpr int kKeySlots = 3;

bool ShowsKeys(CurrencyTypeEnum currency) {
    return currency == CurrencyTypeEnum::Keys || currency == CurrencyTypeEnum::CoinsAndKeys;
}

bool ShowsCoins(CurrencyTypeEnum currency) {
    return currency == CurrencyTypeEnum::Coins || currency == CurrencyTypeEnum::CoinsAndKeys;
}

}  // namespace

// ---- coins and keys ----

void GuiController::UpdateCoins(bool updateCustomizeBuyButton) {
    const GameManager* manager = Manager();
    if (manager && CoinsCount) {
        // With 120 banked and 7 collected in the level the counter reads "127"; the sum stops at
        // the integer limit instead of wrapping to a negative number.
        std::string shown =
            std::to_string(SaturatingAdd(manager->CoinsCount, manager->CurrentCoinsCollected));
        // An unchanged number leaves the text (and its memory) alone.
        if (CoinsCount->text != shown) CoinsCount->text = std::move(shown);
    }
    if (!updateCustomizeBuyButton) return;
    if (CustomizeScreenLink* customize = CustomizeUiController.Find()) customize->UpdateUnlockButtonState(-1);
}

// A count of 2 shows slots 0 and 1 as filled and slot 2 as empty; a count of 5 fills all three,
// and a missing manager counts as 0 and leaves them all empty.
void GuiController::UpdateKeys() {
    const GameManager* manager = Manager();
    const int keys = manager ? SaturatingAdd(manager->KeysCount, manager->CurrentKeysCollected) : 0;
    // The slot count is fixed at three, whatever the key cap of the preset says.
    for (int slot = 0; slot < kKeySlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        // The two lists are set up in the scene and may be shorter than the slot count, so each
        // index is checked against its own list.
        if (index < KeysActive.size()) SetActive(KeysActive[index], slot < keys);
        if (index < KeysInActive.size()) SetActive(KeysInActive[index], slot >= keys);
    }
}

void GuiController::PlayCoinsEffect(platform::Transform& pos) {
    if (CoinsEffectController) CoinsEffectController->Collect(pos);
}

// Switches on what the currency uses and leaves the rest as it is: with Coins, for example,
// KeysObject is not touched. ShowCoinsForced(false, ...) is the call that sets both objects either
// way.
void GuiController::ApplyCurrencyLayout() {
    switch (Config().GameCurrency) {
        case CurrencyTypeEnum::CoinsAndKeys:
            SetActive(CoinsObject, true);
            SetActive(KeysObject, true);
            UpdateCoins(false);
            UpdateKeys();
            break;
        case CurrencyTypeEnum::Keys:
            SetActive(KeysObject, true);
            // The coin text is refreshed although this layout does not switch the counter on:
            // ShowCoinsForced can reveal it later and does not update the number itself.
            UpdateCoins(false);
            UpdateKeys();
            break;
        case CurrencyTypeEnum::Coins:
            SetActive(CoinsObject, true);
            UpdateCoins(false);
            break;
        case CurrencyTypeEnum::NoCurrency:
            break;
    }
}

// hideKeys counts only while showing, and only for a currency with keys; with show false it is
// ignored and both objects follow the configured currency.
void GuiController::ShowCoinsForced(bool show, bool hideKeys) {
    const CurrencyTypeEnum currency = Config().GameCurrency;
    if (show) {
        SetActive(CoinsObject, true);
        if (ShowsKeys(currency)) SetActive(KeysObject, !hideKeys);
        return;
    }
    // Back to the main screen's layout.
    SetActive(CoinsObject, ShowsCoins(currency));
    SetActive(KeysObject, ShowsKeys(currency));
}

float GuiController::SummaryDelayForIncreaseCoins() const {
    return CoinsEffectController ? CoinsEffectController->SummaryDelayForIncreaseCoins : 0.f;
}

float GuiController::DelayBeforeIncreaseCoins() const {
    return CoinsEffectController ? CoinsEffectController->DelayBeforeIncreaseCoins : 0.f;
}

// ---- score panel forwarders ----

void GuiController::UpdateScore() {
    if (_ScoreController) _ScoreController->UpdateScore();
}

void GuiController::UpdateProgress() {
    if (_ScoreController) _ScoreController->UpdateProgress();
}

void GuiController::ResetScoreController(int waypointsCount) {
    if (_ScoreController) _ScoreController->InitializeScore(waypointsCount);
}

// ---- settings switches ----

void GuiController::UpdateSwitch(platform::Animator* switcher, bool muted) {
    const char* target = muted ? SWITCHER_TURN_OFF_STATE : SWITCHER_TURN_ON_STATE;
    const char* resting = muted ? SWITCHER_IDLE_OFF_STATE : SWITCHER_IDLE_ON_STATE;
    // The turning animation and its resting state both count as already there, so refreshing an
    // unchanged setting does not replay the switch.
    window_rules::PlayUnlessIn(switcher, target, {resting, target});
}

void GuiController::UpdateVibrationButtonState() {
    const GameManager* manager = Manager();
    const bool muted = manager && manager->VibrationMuted;
    UpdateSwitch(VibrationAnim, muted);
    SetActive(VibrationOn, !muted);
    SetActive(VibrationOff, muted);
}

void GuiController::UpdateSoundsButtonState() {
    const GameManager* manager = Manager();
    UpdateSwitch(SoundAnim, manager && manager->SoundsMuted);
}

void GuiController::UpdateMusicButtonState() {
    const GameManager* manager = Manager();
    UpdateSwitch(MusicAnim, manager && manager->MusicMuted);
}

void GuiController::SwitchVibration() {
    if (GameManager* manager = Manager()) manager->SwitchVibration();
    PlayTapSound();
    UpdateVibrationButtonState();
}

void GuiController::SwitchSounds() {
    // The manager changes the setting before the redraw, because UpdateSoundsButtonState reads the
    // mute flag back from it.
    if (GameManager* manager = Manager()) manager->SwitchSounds();
    PlayTapSound();
    UpdateSoundsButtonState();
}

void GuiController::SwitchMusic() {
    if (GameManager* manager = Manager()) manager->SwitchMusic();
    PlayTapSound();
    UpdateMusicButtonState();
}

// ---- free coins ----

void GuiController::GetFreeCoins(const std::string& pos) {
    platform::Transform* node = transform().Find(pos);
    // A wrong path is logged but does not stop the request: the null node goes on, the reward is
    // still granted, and just the coin flight is left out.
    if (!node) platform::Debug::LogError("GetFreeCoins: no node '" + pos + "' below " + gameObject().name);
    GetFreeCoins(node);
}

void GuiController::GetFreeCoins(platform::Transform* pos) {
    PlayTapSound();
    coinsSpawnPos = pos;
    // The request is still passed on: the ads manager refuses it without a video.
    if (!OmbrixAdsManager::RewardedAdsIsAvailable()) window_rules::Play(NoAdsFreeGold, NOT_ENOUGH_SHOW_STATE);
    // The video ends later, possibly after this component is gone, so the callback holds a Ref and
    // tests it. No result serial is compared here, since these coins belong to no result window.
    platform::Ref<GuiController> self(this);
    OmbrixAdsManager::ShowRewarded([self] {
        if (self) self->OnFreeCoinsSuccess();
    });
}

void GuiController::OnFreeCoinsSuccess() {
    // The manager's call comes first so that the counter and the customise button are refreshed
    // from the state it leaves behind.
    if (GameManager* manager = Manager()) manager->GetFreeCoins();
    UpdateCoins(false);
    if (coinsSpawnPos) PlayCoinsEffect(*coinsSpawnPos);
    if (CustomizeScreenLink* customize = CustomizeUiController.Find()) customize->UpdateUnlockButtonState(-1);
    ReportRewarded(AdsPlacement::coins);
}

void GuiController::ReportRewarded(AdsPlacement placement) const {
    OmbrixAnalytics::AdShow(AdsType::Rewarded, placement, ADS_SDK_NAME);
}

// ---- purchases ----

void GuiController::BuyNoAds() {
    PlayTapSound();
    if (SaveHelper::isNoAdsPurchased()) return;
    // The loader goes up before the purchase starts, so an answer that arrives during the call
    // still finds it up and lowers it. An owner has already returned above and does not see it.
    SetActive(Loader, true);
    OmbrixPurchasingManager::BuyProduct(OmbrixPurchasingManager::NO_ADS_PRODUCT);
}

void GuiController::RestoreNoAds() {
    PlayTapSound();
    if (!SaveHelper::isNoAdsPurchased()) OmbrixPurchasingManager::RestorePurchases();
}

// Any product lowers the loader; the no-ads product first runs its own steps, which lower it too,
// and the second call changes nothing.
void GuiController::OnPurchaseComplete(const std::string& productId) {
    if (productId == OmbrixPurchasingManager::NO_ADS_PRODUCT) OnBuyNoAdsSuccess();
    SetActive(Loader, false);
}

void GuiController::OnBuyNoAdsSuccess() {
    // The purchase is stored before the flag, the buttons and the banner change, so the record
    // does not depend on the screen steps that follow.
    SaveHelper::SaveNoAds();
    if (GameManager* manager = Manager()) manager->NoAds = true;
    SetActive(NoAdsButton, false);
    SetActive(Loader, false);
    OmbrixAdsManager::HideBanner();
    OmbrixPurchasingManager::OnProductPurchasedSuccessfull(OmbrixPurchasingManager::NO_ADS_PRODUCT);
    SetActive(BannersBG, false);
}

void GuiController::PurchaseProduct(const std::string& productId) {
    OmbrixPurchasingManager::BuyProduct(productId);
}

void GuiController::RestorePurchases() {
    OmbrixPurchasingManager::RestorePurchases();
}
