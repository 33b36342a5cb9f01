// GuiController: the screen controller of the game scene. The game manager finds it at start and
// hands it the active main preset (InitializeGui); from then on it shows and hides every window
// (through the window rules of gui/window_rules.h), keeps the coin counter and the key slots up
// to date, runs the settings switches, the rate-app, daily-rewards and customise windows, the
// loader, the banner backdrop, the no-ads purchase and the free-coins video, and turns a level's
// end into the result screens (win window, lose window, rewarded offers, after-level extras).
//
// A plain component of the scene, reached by others through the game manager (GameManager::Gui).
// Buttons and events of the scene bind its operations as data. The implementation is split by
// concern: gui_controller.cpp (initialisation, windows), gui_controller_currency.cpp (coins,
// keys, switches, free coins, purchases) and gui_controller_results.cpp (end-of-level flows).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ads/ombrix_purchasing_manager.h"
#include "core/ads_types.h"
#include "core/config_enums.h"
#include "core/game_manager_links.h"
#include "gui/accumulation_screen_link.h"
#include "gui/gui_links.h"
#include "gui/window_rules.h"
#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

namespace platform {
class Animator;
class Button;
class CoinFlightEffect;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform
class AccumulationHelper;
class CommonGameConfig;
class GameManager;
class ScoreController;

class GuiController : public platform::Component,
                      public GuiLink,
                      public AccumulationScreenLink,
                      public PurchaseGui {
public:
    static constexpr const char* SWITCHER_TURN_ON_STATE = "SwitcherTurnOn";
    static constexpr const char* SWITCHER_TURN_OFF_STATE = "SwitcherTurnOff";
    static constexpr const char* SWITCHER_IDLE_ON_STATE = "SwitcherTurnOnIdle";
    static constexpr const char* SWITCHER_IDLE_OFF_STATE = "SwitcherTurnOffIdle";
    static constexpr const char* NOT_ENOUGH_SHOW_STATE = "NotEnoughShow";
    static constexpr const char* SHOW_PROGRESS_STATE = "ShowProgress";
    static constexpr const char* HIDE_PROGRESS_STATE = "HideProgress";
    static constexpr const char* SHOW_PRIZE_STATE = "ShowPrize";
    static constexpr const char* HIDE_PRIZE_STATE = "HidePrize";
    static constexpr const char* REVIVE_COUNTDOWN_STATE = "ReviveCountdown";
    static constexpr const char* IDLE_REVIVE_COUNTDOWN_STATE = "IdleReviveCountdown";
    static constexpr const char* REWARD_TEXT_FORMAT = "REWARD: {0}";
    static constexpr const char* ADS_SDK_NAME = "undefined";

    // The address prefix of the store's app-details page; the app's package id is appended
    // (a deployment setting of the scene).
    std::string GOOGLE_PLAY_LINK;

    // ---- screen elements (scene references) ----
    platform::Ref<ScoreController> _ScoreController;
    platform::Ref<platform::Text> CoinsCount;
    platform::Ref<platform::GameObject> CoinsObject;
    platform::Ref<platform::GameObject> KeysObject;
    // Slot i shown as filled / as empty; three slots.
    std::vector<platform::Ref<platform::GameObject>> KeysActive;
    std::vector<platform::Ref<platform::GameObject>> KeysInActive;
    platform::Ref<platform::Animator> MainScreenAnim;
    platform::Ref<platform::Animator> ScoreAnim;
    platform::Ref<platform::Animator> CurrencyAnim;
    platform::Ref<platform::Animator> SettingsAnim;
    platform::Ref<platform::Animator> ErrorAnim;
    platform::Ref<platform::Animator> RateAppAnim;
    platform::Ref<platform::Animator> DailiesAnim;
    platform::Ref<platform::Animator> SkinsAnim;
    platform::Ref<platform::Animator> SoundAnim;
    platform::Ref<platform::Animator> MusicAnim;
    platform::Ref<platform::Animator> VibrationAnim;
    platform::Ref<platform::GameObject> SettingsButton;
    platform::Ref<platform::GameObject> VibrationSettingsSwitcher;
    platform::Ref<platform::GameObject> SoundsSettingsSwitcher;
    platform::Ref<platform::GameObject> MusicSettingsSwitcher;
    // The stand-alone vibration switcher, used when there is no settings button.
    platform::Ref<platform::GameObject> VibrationSwitcherGroup;
    platform::Ref<platform::GameObject> VibrationOn;
    platform::Ref<platform::GameObject> VibrationOff;
    // Blocking overlay while a purchase runs.
    platform::Ref<platform::GameObject> Loader;
    // The tap-to-start area, active exactly while the main screen shows.
    platform::Ref<platform::GameObject> GameStartHelper;
    // The main screen's own virtual camera: active from the main screen's showing until a level
    // starts, so the windows opened over the main screen keep its view.
    platform::Ref<platform::GameObject> MainScreenCamera;
    platform::Ref<platform::GameObject> NoAdsButton;
    platform::Ref<platform::GameObject> RestorePurchaseButton;
    platform::Ref<platform::GameObject> SkinsButton;
    platform::Ref<platform::GameObject> BannersBG;
    platform::Ref<platform::GameObject> WithdrawConsentButton;
    // No-video notice of the free-coins button.
    platform::Ref<platform::Animator> NoAdsFreeGold;
    platform::Ref<platform::CoinFlightEffect> CoinsEffectController;
    // Where the free-coins flight starts, remembered between the request and the reward.
    platform::Ref<platform::Transform> coinsSpawnPos;
    // The rate-app window is up: the main screen stays hidden and the tap area keeps its state.
    bool RateAppShowned = false;

    // ---- result windows (scene references) ----
    platform::Ref<platform::Animator> WinWindow;
    platform::Ref<platform::Animator> ContinueGroupWin;
    platform::Ref<platform::Animator> MultiplyCoinsGroup;
    platform::Ref<platform::Animator> AccumulationGroup;
    platform::Ref<platform::Animator> BothMechanicsGroup;
    platform::Ref<platform::Image> AccumulationSkinImage;
    platform::Ref<platform::Image> BMAccumulationSkinImage;
    platform::Ref<AccumulationHelper> AccHelper;
    platform::Ref<AccumulationHelper> BMAccHelper;
    platform::Ref<platform::Button> AccumulationUnlockButton;
    platform::Ref<platform::Button> BMAccumulationUnlockButton;
    // The combined layout's plain continue: held while its bar fills, usable once the bar has
    // started below the goal or has reached it (the prize then waits for it).
    platform::Ref<platform::Button> BMContinueButton;
    platform::Ref<platform::Text> RewardText;
    platform::Ref<platform::Text> BMRewardText;
    platform::Ref<platform::GameObject> BMPrizeProgressGroup;
    platform::Ref<platform::GameObject> BMPrizeLabelGroup;
    // Seconds of game time between the level end and the win window.
    float DelayForWinWindow = 2;
    platform::Ref<platform::Animator> LoseWindow;
    platform::Ref<platform::Animator> SkipOrRevieveGroup;
    platform::Ref<platform::Animator> SkipOrRevieveCountdown;
    platform::Ref<platform::Animator> ContinueGroupLose;
    // Seconds of game time between the level end and the lose window.
    float DelayForLoseWindow = 1.5f;
    platform::Ref<platform::Animator> NoAdsRevive;
    platform::Ref<platform::Animator> NoAdsGetX3MultiplyView;
    platform::Ref<platform::Animator> NoAdsGetX3BothView;
    platform::Ref<platform::Animator> NoAdsGetSkinAccumView;
    platform::Ref<platform::Animator> NoAdsGetSkinBothView;
    // The accumulation target drawn for this win.
    int skinForAccumulation = 0;
    // The combined layout's bar reached 100 and the prize waits for the continue button.
    bool AccumulationGoalReady = false;

    // Every plain continue of the result windows (no video), and the buttons that close the
    // pop-ups covering the main screen (rate-app, error, daily rewards, settings, customise): the
    // drivers' way back to the main screen.
    std::vector<platform::Ref<platform::Button>> PlainContinueButtons;
    std::vector<platform::Ref<platform::Button>> WindowCloseButtons;

    // The windows this controller drives, found in the scene on first use.
    SceneLink<CustomizeScreenLink> CustomizeUiController;
    SceneLink<DailiesScreenLink> DailiesWindow;

    void Start() override;

    // ---- for drivers (autoplay, tests) ----
    // The tap-to-start area's rectangle; tap its centre (UiEventSystem::ScreenPointOf) to start.
    platform::RectTransform* TapArea() const;
    // The main screen is shown (or showing) and its tap area takes taps.
    bool IsMainScreenShown() const;
    // The button that leads back to the main screen without a video: while a result window is
    // up, its plain continue; otherwise the close button of a pop-up covering the main screen.
    // Only a button that is shown (fully faded in), interactable and not covered at its place counts;
    // null while there is none (the window's delay, the bar still filling, no pop-up).
    platform::Button* PlainContinueButton() const;

    // ---- called by code (gui_controller.cpp) ----
    void InitializeGui(const CommonGameConfig& activeConfig, int progressionPoints) override;
    void ShowHideMainScreen(bool show);
    void ShowHideScore(bool show);
    void ShowHideCurrency(bool show);
    void ShowHideSettings(bool show);
    void ShowHideRateApp(bool show) override;
    void ShowHideDailies(bool show) override;
    void InitializeDailies(const std::vector<DailyRewardEntity>& rewards) override;

    // ---- bound in the scene (gui_controller.cpp) ----
    void StartGame();
    void OpenSettings(bool show);
    void ShowHideSkins(bool show);
    void ShowHideError(bool show) override;
    void RateAppOpenStore();
    void ShowHideLoader(bool show) override;
    void ShowHideBannersBg(bool show);
    void WithdrawConsentClick_GUIAction();

    // ---- currency, switches, purchases (gui_controller_currency.cpp) ----
    // The counter shows the banked coins plus those collected in the level.
    void UpdateCoins(bool updateCustomizeBuyButton) override;
    void UpdateKeys() override;
    void PlayCoinsEffect(platform::Transform& pos) override;
    void ShowCoinsForced(bool show, bool hideKeys) override;
    void UpdateScore() override;
    void UpdateProgress() override;
    void ResetScoreController(int waypointsCount) override;
    float SummaryDelayForIncreaseCoins() const override;
    float DelayBeforeIncreaseCoins() const override;
    void UpdateVibrationButtonState();
    void UpdateSoundsButtonState();
    void UpdateMusicButtonState();
    void SwitchVibration();
    void SwitchSounds();
    void SwitchMusic();
    // Bound with the path of the flight's start node below this object ("Canvas/MainScreen/Free").
    void GetFreeCoins(const std::string& pos);
    void GetFreeCoins(platform::Transform* pos);
    void OnFreeCoinsSuccess();
    void BuyNoAds();
    void RestoreNoAds();
    void OnPurchaseComplete(const std::string& productId) override;
    void OnBuyNoAdsSuccess();
    void PurchaseProduct(const std::string& productId);
    void RestorePurchases();

    // ---- end-of-level flows (gui_controller_results.cpp) ----
    void GameOver(bool failed) override;
    void PrepareWinLoseWindows();
    void UnlockAccumulationScreen() override;
    void AccumulationGoalReached() override;
    void SkipOrReviveCountdownFailed();
    void ShowPrizeMachineOrDone() override;
    void ActionsAfterComplete() override;
    void PrizeMachineWasClosed();
    void NextLevel(bool coinsMultiplied);
    void OnNextLevelMultipliedSuccess();
    void GetAccumulatedSkin();
    void OnGetAccumulatedSkinSuccess();
    void LoseAccumulatedSkin();
    void UseSkipOrRevive();
    void OnSkipOrRevive();
    void RestartGame();
    void LevelDone();
    void ShowCollectedCoins();
    void HideWinWindow();
    void HideLoseWindow();
    void ShowPrizeMachine();

private:
    platform::Routine DelayedWinShow();
    platform::Routine DelayedLoseShow();
    void ShowWinOffer();
    void GenerateAccumulation();
    // Asks for a rewarded video whose success runs `onSuccess` only if the result window it was
    // asked from is still the current one.
    void RequestResultVideo(void (GuiController::*onSuccess)());
    // The win window's no-video notice of the layout in use: the combined layout's, or the
    // single-offer layout's when that is the mechanic; none otherwise.
    platform::Animator* NoVideoNotice(platform::Animator* bothMechanics, platform::Animator* single,
                                      WinAdsMechanicType singleMechanic) const;
    void HideAccumulationLayout(platform::Animator* group, platform::Button* unlockButton);
    // The bar of the layout in use (null without an accumulation layout).
    AccumulationHelper* ActiveAccumulationBar() const;
    // A combined-layout bar still heading for the goal when the player moves on is finished: the
    // goal counts as reached, so the prize is offered before the next level.
    void FinishAccumulationFill();
    // Loads the next (or the same) level and resets the score panel for it.
    void MoveToLevel(bool retry, bool skipOrReviveAds);
    // The win that opened the ads chests banks its coins and keys and loads the next level.
    void FinishAdsChestsWin();
    void UpdateSwitch(platform::Animator* switcher, bool muted);
    void ApplyCurrencyLayout();
    void PlayTapSound();
    void ReportRewarded(AdsPlacement placement) const;
    // The active preset (set by InitializeGui), or the defaults of a new one before that.
    const CommonGameConfig& Config() const;
    bool AdsEnabled() const;
    static GameManager* Manager();
    static void SetActive(platform::GameObject* object, bool active);

    const CommonGameConfig* _commonGameConfig = nullptr;
    SceneLink<AudioLink> _sound;
    SceneLink<SkinsScreenLink> _skins;
    SceneLink<AdsChestsScreenLink> _adsChests;
    SceneLink<PrizeMachineScreenLink> _prizeMachine;
    // Which result window takes the player's choice; none while no result window is up.
    enum class ResultWindow { None, Win, Lose };
    ResultWindow _resultWindow = ResultWindow::None;
    // Bumped by every level end and level transition: a video that closes after its window was
    // left (the player took another button meanwhile) finds it changed and grants nothing.
    int _resultSerial = 0;
    // A won level that opened the ads chests instead of the win window.
    bool _adsChestsOpened = false;
};
