/*
 * Animates a percentage label and a fill image from one progress value to another.
 * StartAccumulation records the step, DelayedStart waits and then lets Update advance the fill.
 * Below the goal the screen is unlocked as soon as the fill begins; at the goal it is told only
 * after the fill ends and DelayedUnlock has waited. `_stepPending` covers the time until that
 * signal and AccumulationStarted the time the fill moves.
 */
#include "gui/accumulation_helper.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "gui/accumulation_screen_link.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"

VANTOR_REGISTER_COMPONENT(AccumulationHelper) {
    type.Field("Percents", &AccumulationHelper::Percents);
    type.Field("FillImage", &AccumulationHelper::FillImage);
    type.Field("FillSpeed", &AccumulationHelper::FillSpeed);
    type.Method("InitializePercent", &AccumulationHelper::InitializePercent);
}

namespace {

// Nearest integer, halves to even (36.5 shows 36, 37.5 shows 38).
int RoundHalfToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void AccumulationHelper::Start() {
    InitializePercent();
}

AccumulationScreenLink* AccumulationHelper::Screen() {
    GameManager* gameManager = GameManager::Instance();
    return gameManager ? gameManager->Gui.As<AccumulationScreenLink>() : nullptr;
}

void AccumulationHelper::Show(int percent, float fillAmount) {
    // Update calls this every frame, so the text is rebuilt only when the whole number changes,
    // while the fill moves every time.
    if (platform::Text* label = Percents.get(); label && percent != _shownPercent) {
        label->text = std::to_string(percent) + "%";
        _shownPercent = percent;
    }
    if (platform::Image* fill = FillImage.get()) fill->fillAmount = fillAmount;
}

void AccumulationHelper::InitializePercent() {
    const GameManager* gameManager = GameManager::Instance();
    int progress = gameManager ? gameManager->CurrentAccumulationProgress : 0;
    // The cast makes this a floating-point division, so progress at half of GOAL fills half the
    // image.
    Show(progress, static_cast<float>(progress) / GOAL);
}

void AccumulationHelper::StartAccumulation(int startProgress, int endProgress, int skinIndex) {
    LocalStartProgress = static_cast<float>(startProgress);
    LocalEndProgress = static_cast<float>(endProgress);
    LocalSkinIndex = skinIndex;
    NeedUnlockSkin = endProgress >= GOAL;
    // A new step replaces one still running, so no earlier signal arrives late.
    StopAllRoutines();
    AccumulationStarted = false;
    _stepPending = true;
    StartRoutine(DelayedStart());
}

// Jumps a running step to its end. True means the goal was reached but AccumulationGoalReached had
// not been called; the pending routine is stopped, so that signal will not come from here.
bool AccumulationHelper::SettleAccumulation() {
    // Both flags are needed: below the goal the fill still runs after the signal, and at the goal
    // the signal is still due after the fill.
    if (!_stepPending && !AccumulationStarted) return false;
    const bool goalPending = _stepPending && NeedUnlockSkin;
    _stepPending = false;
    StopAllRoutines();
    AccumulationStarted = false;
    CurrentProgress = LocalEndProgress;
    if (NeedUnlockSkin) {
        // An end value beyond GOAL is still shown as GOAL percent and a full image.
        Show(GOAL, 1);
    } else {
        Show(RoundHalfToEven(CurrentProgress), CurrentProgress / GOAL);
    }
    return goalPending;
}

platform::Routine AccumulationHelper::DelayedStart() {
    co_await platform::WaitForSeconds{START_DELAY};
    AccumulationStarted = true;
    CurrentProgress = LocalStartProgress;
    if (!NeedUnlockSkin) {
        _stepPending = false;
        if (AccumulationScreenLink* screen = Screen()) screen->UnlockAccumulationScreen();
    }
}

void AccumulationHelper::Update() {
    if (!AccumulationStarted) return;
    if (LocalEndProgress - CurrentProgress > END_TOLERANCE) {
        CurrentProgress += FillSpeed * platform::Time::deltaTime();
        Show(RoundHalfToEven(CurrentProgress), CurrentProgress / GOAL);
        return;
    }
    // The label and fill keep their last values unless the goal is reached.
    CurrentProgress = LocalEndProgress;
    AccumulationStarted = false;
    if (!NeedUnlockSkin) return;
    Show(GOAL, 1);
    StartRoutine(DelayedUnlock());
}

platform::Routine AccumulationHelper::DelayedUnlock() {
    co_await platform::WaitForSeconds{UNLOCK_DELAY};
    // Cleared only after the wait, so SettleAccumulation called during it still reports the goal
    // as pending.
    _stepPending = false;
    if (AccumulationScreenLink* screen = Screen()) screen->AccumulationGoalReached();
}
