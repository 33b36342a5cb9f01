// The screen controller's end-of-level flows: the win and lose windows with their rewarded
// offers, the accumulation step, the after-level extras and the moves to the next level.
#include "ads/ombrix_ads_manager.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "gui/accumulation_helper.h"
#include "gui/gui_controller.h"
#include "gui/score_controller.h"
#include "gui/text_format.h"
#include "platform/anim/animator.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "services/ombrix_localization.h"

using platform::Animator;
using window_rules::Hide;
using window_rules::IsInAnyState;
using window_rules::IsInState;
using window_rules::Play;
using window_rules::PlayUnlessIn;

namespace {

constexpr int kNoAccumulationSkin = -1;

void SetInteractable(platform::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

// The layouts a configuration does not use are switched off as objects, once.
void Deactivate(Animator* layout) {
    if (layout) layout->gameObject().SetActive(false);
}

}  // namespace

// ---- preparing the windows ----

void GuiController::PrepareWinLoseWindows() {
    // At most one rewarded win layout stays active: CoinsMultiply, for example, keeps
    // MultiplyCoinsGroup and switches off the other two, while None switches off all three.
    const CommonGameConfig& config = Config();
    if (!AdsEnabled()) {
        Deactivate(AccumulationGroup);
        Deactivate(MultiplyCoinsGroup);
        Deactivate(BothMechanicsGroup);
        Deactivate(SkipOrRevieveGroup);
        return;
    }
    const WinAdsMechanicType mechanic = config.WinAdsMechanic;
    if (mechanic != WinAdsMechanicType::Accumulation) Deactivate(AccumulationGroup);
    if (mechanic != WinAdsMechanicType::CoinsMultiply) Deactivate(MultiplyCoinsGroup);
    if (mechanic != WinAdsMechanicType::BothMechanics) Deactivate(BothMechanicsGroup);
    if (config.LoseAdsMechanic == LoseAdsMechanicType::None) Deactivate(SkipOrRevieveGroup);
}

// ---- level end ----

void GuiController::GameOver(bool failed) {
    // A new number for each level end: RequestResultVideo compares it when a video closes, so a
    // reward asked for at an earlier result is dropped instead of being granted to this one.
    ++_resultSerial;
    if (failed) {
        StartRoutine(DelayedLoseShow());
        return;
    }
    GameManager* manager = Manager();
    // Without an ads-chests window in the scene the win window shows instead.
    AdsChestsScreenLink* chests = manager && manager->CanShowAdsChests() ? _adsChests.Find() : nullptr;
    // This path returns before LevelDone, so it does not open the win window's flow. The flag
    // remembers that coins and keys are still to be saved; ShowPrizeMachineOrDone sees it and runs
    // FinishAdsChestsWin.
    if (chests) {
        _adsChestsOpened = true;
        chests->ShowWindow();
        return;
    }
    LevelDone();
}

void GuiController::LevelDone() {
    if (ScoreController* score = _ScoreController.get()) {
        score->SetMaxProgress();
        score->ShowLevelPassed();
    }
    StartRoutine(DelayedWinShow());
}

platform::Routine GuiController::DelayedWinShow() {
    co_await platform::WaitForSeconds{DelayForWinWindow};
    ShowHideScore(false);
    ShowCollectedCoins();
    if (ScoreController* score = _ScoreController.get()) {
        score->ShowLevelPassed();
        score->ShowBestScore();
        score->ShowHideAdditionalInfo(true);
    }
    PlayUnlessIn(WinWindow, SHOW_WINDOW_STATE);
    // Must come before ShowWinOffer, which can start the accumulation bar:
    // UnlockAccumulationScreen and AccumulationGoalReached drop signals unless the result window
    // is Win, and a dropped first signal would leave the layout's button disabled.
    _resultWindow = ResultWindow::Win;
    ShowWinOffer();
}

void GuiController::ShowCollectedCoins() {
    const GameManager* manager = Manager();
    const std::string reward =
        FormatText(LocalizedFormat(LocalizationKeys::REWARD_TEXT_FORMAT, REWARD_TEXT_FORMAT),
                   manager ? manager->CurrentCoinsCollected : 0);
    if (RewardText) RewardText->text = reward;
    if (BMRewardText) BMRewardText->text = reward;
}

// ContinueGroupWin is the way on whenever ads are off, no mechanic is configured or no video is
// ready, so a missing offer still leaves a way to the next level.
void GuiController::ShowWinOffer() {
    if (!AdsEnabled()) {
        Play(ContinueGroupWin, SHOW_WINDOW_STATE);
        return;
    }
    const bool videoReady = OmbrixAdsManager::RewardedAdsIsAvailable();
    switch (Config().WinAdsMechanic) {
        case WinAdsMechanicType::None:
            Play(ContinueGroupWin, SHOW_WINDOW_STATE);
            break;
        case WinAdsMechanicType::CoinsMultiply:
            Play(videoReady ? MultiplyCoinsGroup : ContinueGroupWin, SHOW_WINDOW_STATE);
            break;
        case WinAdsMechanicType::Accumulation:
        case WinAdsMechanicType::BothMechanics: {
            const bool both = Config().WinAdsMechanic == WinAdsMechanicType::BothMechanics;
            if (AccumulationHelper* helper = both ? BMAccHelper.get() : AccHelper.get())
                helper->InitializePercent();
            // Accumulation points are added inside GenerateAccumulation, so a win without a ready
            // video adds none here, although the bar above has been given its percent.
            if (videoReady) {
                GenerateAccumulation();
            } else {
                Play(ContinueGroupWin, SHOW_WINDOW_STATE);
            }
            break;
        }
    }
}

// Chooses the prize skin, adds this win's points and starts the bar from the old progress to the
// new one. The bar reports back through UnlockAccumulationScreen and AccumulationGoalReached,
// which release the button disabled here. The skin stays in the member because
// OnGetAccumulatedSkinSuccess unlocks it later.
void GuiController::GenerateAccumulation() {
    const bool both = Config().WinAdsMechanic == WinAdsMechanicType::BothMechanics;
    SkinsScreenLink* skins = _skins.Find();
    skinForAccumulation = skins ? skins->GetRandomSkinForAccumulation() : kNoAccumulationSkin;
    if (skinForAccumulation == kNoAccumulationSkin) {
        if (!both) {
            Play(ContinueGroupWin, SHOW_WINDOW_STATE);
            return;
        }
        // The combined layout goes on with coin multiplying alone.
        SetActive(BMPrizeProgressGroup, false);
        SetActive(BMPrizeLabelGroup, false);
        // No bar starts in this case, so no signal would come to enable the button; it has to be
        // enabled here.
        SetInteractable(BMContinueButton, true);
    } else if (GameManager* manager = Manager()) {
        // Read before AccumulatePoints so that the bar starts at the progress from before this
        // win. With 40 stored and 65 returned, for example, it runs from 40 to 65.
        const int start = manager->CurrentAccumulationProgress;
        const int end = manager->AccumulatePoints();
        if (both) {
            SetActive(BMPrizeProgressGroup, true);
            SetActive(BMPrizeLabelGroup, true);
        }
        // The layout's way on waits for the bar's first signal.
        SetInteractable(both ? BMContinueButton.get() : AccumulationUnlockButton.get(), false);
        // skins cannot be null at this point: without a skins window the index is
        // kNoAccumulationSkin, which takes the branch above.
        if (platform::Image* image = both ? BMAccumulationSkinImage.get() : AccumulationSkinImage.get())
            image->sprite = skins->GetIconForSkin(skinForAccumulation);
        // The bar sets its goal flag from `end` and starts its delayed fill.
        if (AccumulationHelper* helper = both ? BMAccHelper.get() : AccHelper.get())
            helper->StartAccumulation(start, end, skinForAccumulation);
    }
    Play(both ? BothMechanicsGroup : AccumulationGroup, SHOW_PROGRESS_STATE);
}

// ---- signals of the accumulation bar ----

void GuiController::UnlockAccumulationScreen() {
    if (_resultWindow != ResultWindow::Win) return;
    SetInteractable(AccumulationUnlockButton, true);
    SetInteractable(BMAccumulationUnlockButton, true);
    SetInteractable(BMContinueButton, true);
}

void GuiController::AccumulationGoalReached() {
    // A bar's signal after its window was left belongs to no offer.
    if (_resultWindow != ResultWindow::Win) return;
    // Also reached from FinishAccumulationFill when a press cuts the fill short. The combined
    // layout just notes the goal, since its coin offer is still open; the single layout shows the
    // prize at once.
    switch (Config().WinAdsMechanic) {
        case WinAdsMechanicType::BothMechanics:
            // The prize waits for the continue button.
            AccumulationGoalReady = true;
            SetInteractable(BMAccumulationUnlockButton, false);
            SetInteractable(BMContinueButton, true);
            break;
        case WinAdsMechanicType::Accumulation:
            SetInteractable(AccumulationUnlockButton, false);
            PlayUnlessIn(AccumulationGroup, SHOW_PRIZE_STATE);
            break;
        default:
            break;
    }
}

// ---- the win window's buttons ----

Animator* GuiController::NoVideoNotice(Animator* bothMechanics, Animator* single,
                                       WinAdsMechanicType singleMechanic) const {
    // The single notice applies only while its own mechanic is configured. Asked for CoinsMultiply
    // while the mechanic is Accumulation, for example, this returns nullptr.
    const WinAdsMechanicType mechanic = Config().WinAdsMechanic;
    if (mechanic == WinAdsMechanicType::BothMechanics) return bothMechanics;
    return mechanic == singleMechanic ? single : nullptr;
}

void GuiController::RequestResultVideo(void (GuiController::*onSuccess)()) {
    // The callback can run long after this call, so it holds a Ref, checked for null, and a copy
    // of the serial. Requested at serial 7 and closed after MoveToLevel made it 8, a video grants
    // nothing; if it is still 7, onSuccess runs.
    platform::Ref<GuiController> self(this);
    const int serial = _resultSerial;
    OmbrixAdsManager::ShowRewarded([self, serial, onSuccess] {
        GuiController* gui = self.get();
        if (!gui) return;
        if (gui->_resultSerial != serial) {
            platform::Debug::LogWarning(
                "A rewarded video closed after its result window was left; nothing granted");
            return;
        }
        (gui->*onSuccess)();
    });
}

// Closes the result before anything else: the new serial voids pending videos and None makes the
// window's buttons inert, even when there is no manager. Whatever needs the window to be Win, such
// as FinishAccumulationFill, must therefore run before this call.
void GuiController::MoveToLevel(bool retry, bool skipOrReviveAds) {
    ++_resultSerial;
    _resultWindow = ResultWindow::None;
    GameManager* manager = Manager();
    if (!manager) return;
    const int progressionPoints = manager->NextLevel(retry, false, skipOrReviveAds);
    if (ScoreController* score = _ScoreController.get()) score->ResetData(progressionPoints);
}

void GuiController::NextLevel(bool coinsMultiplied) {
    // A second press while the window hides finds no result window and does nothing.
    if (_resultWindow != ResultWindow::Win) return;
    GameManager* manager = Manager();
    if (!manager) return;
    manager->LevelNext();
    PlayTapSound();
    if (coinsMultiplied) {
        if (!OmbrixAdsManager::RewardedAdsIsAvailable())
            Play(NoVideoNotice(NoAdsGetX3BothView, NoAdsGetX3MultiplyView, WinAdsMechanicType::CoinsMultiply),
                 NOT_ENOUGH_SHOW_STATE);
        RequestResultVideo(&GuiController::OnNextLevelMultipliedSuccess);
        return;
    }
    manager->SaveCollectedCoins(false);
    manager->SaveCollectedKeys();
    // Settles a bar still filling before the flag is read. Without this, continuing in mid-fill on
    // a win that reaches the goal would pass over the prize.
    FinishAccumulationFill();
    // The win window stays open for the prize, with _resultWindow still Win so that
    // GetAccumulatedSkin and LoseAccumulatedSkin accept a press; those flows make the move to the
    // next level. The coins and keys are already saved by then.
    if (AccumulationGoalReady) {
        PlayUnlessIn(BothMechanicsGroup, SHOW_PRIZE_STATE);
        return;
    }
    MoveToLevel(false, false);
    ShowPrizeMachineOrDone();
}

// Second half of NextLevel(true), run as the video's success callback. LevelNext was already
// called on the press, so it is not repeated; the rest mirrors the plain continue, with multiplied
// coins.
void GuiController::OnNextLevelMultipliedSuccess() {
    GameManager* manager = Manager();
    if (!manager) return;
    manager->SaveCollectedCoins(true);
    manager->SaveCollectedKeys();
    // The video may end before the bar reaches the goal.
    FinishAccumulationFill();
    if (AccumulationGoalReady) {
        PlayUnlessIn(BothMechanicsGroup, SHOW_PRIZE_STATE);
    } else {
        MoveToLevel(false, true);
        ShowPrizeMachineOrDone();
    }
    ReportRewarded(AdsPlacement::add_coins);
}

void GuiController::GetAccumulatedSkin() {
    if (_resultWindow != ResultWindow::Win) return;
    if (!OmbrixAdsManager::RewardedAdsIsAvailable())
        Play(NoVideoNotice(NoAdsGetSkinBothView, NoAdsGetSkinAccumView, WinAdsMechanicType::Accumulation),
             NOT_ENOUGH_SHOW_STATE);
    RequestResultVideo(&GuiController::OnGetAccumulatedSkinSuccess);
}

void GuiController::OnGetAccumulatedSkinSuccess() {
    if (GameManager* manager = Manager()) manager->UnlockAccumulatedSkin(skinForAccumulation);
    // Cleared before leaving, as a flag left set would make the next win's continue show a prize
    // that its bar has not reached.
    AccumulationGoalReady = false;
    MoveToLevel(false, true);
    ShowPrizeMachineOrDone();
    ReportRewarded(AdsPlacement::skin);
}

void GuiController::LoseAccumulatedSkin() {
    if (_resultWindow != ResultWindow::Win) return;
    // Declining loses the progress only when the skin could have been taken; without a video the
    // full bar stays and the prize is offered again at the next win.
    if (GameManager* manager = Manager()) {
        if (OmbrixAdsManager::RewardedAdsIsAvailable()) {
            manager->ResetAccumulationProgress();
        } else {
            platform::Debug::Log(
                "The accumulated skin was passed over without a video to take it; "
                "the progress stays");
        }
    }
    AccumulationGoalReady = false;
    MoveToLevel(false, false);
    ShowPrizeMachineOrDone();
}

// ---- after-level extras ----

void GuiController::FinishAdsChestsWin() {
    // Cleared first, so a later ShowPrizeMachineOrDone for another win does not save and advance a
    // second time.
    _adsChestsOpened = false;
    GameManager* manager = Manager();
    if (!manager) return;
    // As the win window's plain continue does: the level's coins unmultiplied, its keys, then the
    // next level (the level number advanced when the level ended).
    manager->LevelNext();
    manager->SaveCollectedCoins(false);
    manager->SaveCollectedKeys();
    MoveToLevel(false, false);
}

void GuiController::ShowPrizeMachineOrDone() {
    // Has to come first: it saves the level's keys, and CanShowPrizeMachine should be asked after
    // that.
    if (_adsChestsOpened) FinishAdsChestsWin();
    GameManager* manager = Manager();
    // Both the game manager's consent and a machine in the scene are needed. With a machine,
    // ActionsAfterComplete waits for PrizeMachineWasClosed; without one it runs at once, as there
    // is no window whose closing would resume the flow.
    if (manager && manager->CanShowPrizeMachine() && _prizeMachine.Find()) {
        ShowPrizeMachine();
    } else {
        ActionsAfterComplete();
    }
}

void GuiController::ShowPrizeMachine() {
    ShowCoinsForced(true, true);
    if (PrizeMachineScreenLink* machine = _prizeMachine.Find()) machine->ShowPrizeMachine();
}

void GuiController::ActionsAfterComplete() {
    ShowHideScore(true);
    HideWinWindow();
    ShowHideMainScreen(true);
    if (ScoreController* score = _ScoreController.get()) score->ShowBestScore();
}

void GuiController::PrizeMachineWasClosed() {
    ActionsAfterComplete();
}

// Plays the hide animation that belongs to the shown state, progress or prize; a layout already
// hiding or idle is left alone so its animation does not start over. The buttons and the bar are
// dealt with in either case.
void GuiController::HideAccumulationLayout(Animator* group, platform::Button* unlockButton) {
    if (!IsInAnyState(group, {HIDE_PRIZE_STATE, HIDE_PROGRESS_STATE, IDLE_WINDOW_STATE})) {
        if (IsInState(group, SHOW_PROGRESS_STATE)) Play(group, HIDE_PROGRESS_STATE);
        if (IsInState(group, SHOW_PRIZE_STATE)) Play(group, HIDE_PRIZE_STATE);
    }
    SetInteractable(unlockButton, false);
    SetInteractable(BMContinueButton, false);
    // A fill cut short stops here rather than going on behind the next screens.
    if (AccumulationHelper* bar = ActiveAccumulationBar()) bar->SettleAccumulation();
}

AccumulationHelper* GuiController::ActiveAccumulationBar() const {
    switch (Config().WinAdsMechanic) {
        case WinAdsMechanicType::BothMechanics:
            return BMAccHelper.get();
        case WinAdsMechanicType::Accumulation:
            return AccHelper.get();
        default:
            return nullptr;
    }
}

void GuiController::FinishAccumulationFill() {
    // Only the combined layout holds the prize back behind its continue button, so only it needs
    // the goal settled on a press. When SettleAccumulation returns true, the goal is handled as if
    // the bar had signalled it.
    if (Config().WinAdsMechanic != WinAdsMechanicType::BothMechanics) return;
    if (AccumulationHelper* bar = BMAccHelper.get(); bar && bar->SettleAccumulation())
        AccumulationGoalReached();
}

void GuiController::HideWinWindow() {
    Hide(WinWindow, WindowRule::PopUp);
    Hide(ContinueGroupWin, WindowRule::PopUp);
    // With ads off PrepareWinLoseWindows has switched the rewarded layouts off, and the plain
    // continue group hidden above was the one in use.
    if (!AdsEnabled()) return;
    switch (Config().WinAdsMechanic) {
        case WinAdsMechanicType::CoinsMultiply:
            Hide(MultiplyCoinsGroup, WindowRule::PopUp);
            break;
        case WinAdsMechanicType::BothMechanics:
            HideAccumulationLayout(BothMechanicsGroup, BMAccumulationUnlockButton);
            break;
        case WinAdsMechanicType::Accumulation:
            HideAccumulationLayout(AccumulationGroup, AccumulationUnlockButton);
            break;
        case WinAdsMechanicType::None:
            break;
    }
}

// ---- the lose window ----

platform::Routine GuiController::DelayedLoseShow() {
    co_await platform::WaitForSeconds{DelayForLoseWindow};
    ShowHideScore(false);
    if (ScoreController* score = _ScoreController.get()) {
        score->ShowPercentCompleted();
        score->ShowBestScore();
        score->ShowHideAdditionalInfo(true);
    }
    PlayUnlessIn(LoseWindow, SHOW_WINDOW_STATE);
    _resultWindow = ResultWindow::Lose;
    // Either the rewarded offer shows with its countdown, or the plain continue shows and the
    // countdown is put to idle, so that it does not run without the offer.
    if (Config().LoseAdsMechanic != LoseAdsMechanicType::None && OmbrixAdsManager::RewardedAdsIsAvailable()) {
        Play(SkipOrRevieveGroup, SHOW_WINDOW_STATE);
        Play(SkipOrRevieveCountdown, REVIVE_COUNTDOWN_STATE);
    } else {
        Play(ContinueGroupLose, SHOW_WINDOW_STATE);
        Play(SkipOrRevieveCountdown, IDLE_REVIVE_COUNTDOWN_STATE);
    }
}

void GuiController::SkipOrReviveCountdownFailed() {
    // The time to take the offer is up and the continue group takes its place. _resultWindow stays
    // Lose, so RestartGame still accepts a press.
    Hide(SkipOrRevieveGroup, WindowRule::PopUp);
    PlayUnlessIn(ContinueGroupLose, SHOW_WINDOW_STATE);
}

void GuiController::UseSkipOrRevive() {
    if (_resultWindow != ResultWindow::Lose) return;
    PlayTapSound();
    if (!OmbrixAdsManager::RewardedAdsIsAvailable()) Play(NoAdsRevive, NOT_ENOUGH_SHOW_STATE);
    RequestResultVideo(&GuiController::OnSkipOrRevive);
}

void GuiController::OnSkipOrRevive() {
    GameManager* manager = Manager();
    if (!manager) return;
    // Records the level as won; with Skip it banks the level's coins and keys and advances the
    // level number, with Revive the game manager puts the car back into play (no level end).
    manager->LevelCompleted(false, true);
    // Skip goes on to the next level and the main screen; otherwise play resumes on the same
    // level, so NextLevel is not called.
    if (Config().LoseAdsMechanic == LoseAdsMechanicType::Skip) {
        MoveToLevel(false, true);
        ShowHideMainScreen(true);
    } else {
        // The revived player goes on with this level: the window's choice is taken.
        ++_resultSerial;
        // The same closing that MoveToLevel does, needed here because this branch does not call
        // it: a later press or video for this loss finds nothing open.
        _resultWindow = ResultWindow::None;
    }
    HideLoseWindow();
    ShowHideScore(true);
    Play(SkipOrRevieveCountdown, IDLE_REVIVE_COUNTDOWN_STATE);
    if (ScoreController* score = _ScoreController.get()) score->ShowBestScore();
    ReportRewarded(AdsPlacement::skip_or_revive);
}

void GuiController::RestartGame() {
    if (_resultWindow != ResultWindow::Lose) return;
    GameManager* manager = Manager();
    if (!manager) return;
    manager->LevelRestart();
    PlayTapSound();
    MoveToLevel(true, false);
    HideLoseWindow();
    ShowHideMainScreen(true);
    ShowHideScore(true);
    Play(SkipOrRevieveCountdown, IDLE_REVIVE_COUNTDOWN_STATE);
}

void GuiController::HideLoseWindow() {
    // Both groups are hidden without asking which was shown, since SkipOrReviveCountdownFailed may
    // have swapped them.
    Hide(LoseWindow, WindowRule::PopUp);
    Hide(SkipOrRevieveGroup, WindowRule::PopUp);
    Hide(ContinueGroupLose, WindowRule::PopUp);
}
