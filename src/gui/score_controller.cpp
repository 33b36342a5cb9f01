/*
 * Fills the score panel from the game manager's current values. ResetData sets a level's baseline:
 * it writes the score text, resets the progress display and records StartScore. UpdateScore then
 * takes the gain as the new score minus the number the Score text still shows, so that text is
 * working state as well as display. UpdateProgress measures from StartScore or from the player's
 * progression points, as the preset's indicator asks. Gains add up in ScoreInRow, which the timed
 * PraiseCounter routine and StopPraiseCounter both clear. Without a game manager, default values
 * stand in.
 */
#include "gui/score_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/player_controller.h"
#include "core/saturating.h"
#include "gui/score_increase_effect_controller.h"
#include "gui/text_format.h"
#include "gui/window_rules.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "services/ombrix_localization.h"

using platform::GameObject;
using window_rules::IsInAnyState;
using window_rules::IsInState;
using window_rules::Play;

VANTOR_REGISTER_COMPONENT(ScoreController) {
    type.Field("PraisePhrases", &ScoreController::PraisePhrases);
    type.Field("ScoreEffectRoots", &ScoreController::ScoreEffectRoots);
    type.Field("ScoreEffectEnabled", &ScoreController::ScoreEffectEnabled);
    type.Field("PraiseEffectEnabled", &ScoreController::PraiseEffectEnabled);
    type.Field("ScoreEffect", &ScoreController::ScoreEffect);
    type.Field("AdditionalScoreGroup", &ScoreController::AdditionalScoreGroup);
    type.Field("PraiseAnim", &ScoreController::PraiseAnim);
    type.Field("ScoreAnim", &ScoreController::ScoreAnim);
    type.Field("ScoreInSecForPraise", &ScoreController::ScoreInSecForPraise);
    type.Field("PraiseText", &ScoreController::PraiseText);
    type.Field("Score", &ScoreController::Score);
    type.Field("AdditionalScore", &ScoreController::AdditionalScore);
    type.Field("BestScore", &ScoreController::BestScore);
    type.Field("Progress", &ScoreController::Progress);
    type.Field("ProgressPoints", &ScoreController::ProgressPoints);
    type.Field("ProgressPointsPassed", &ScoreController::ProgressPointsPassed);
    type.Field("ProgressPointsNotPassed", &ScoreController::ProgressPointsNotPassed);
    type.Field("CurLevel", &ScoreController::CurLevel);
    type.Field("NextLevel", &ScoreController::NextLevel);
    type.Field("CurLevel2", &ScoreController::CurLevel2);
    type.Field("AdditionalCurLevel", &ScoreController::AdditionalCurLevel);
    type.Field("AdditionalInfo", &ScoreController::AdditionalInfo);
    type.Field("ScoreSecondPoint", &ScoreController::ScoreSecondPoint);
}

namespace {

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the component's whole object, so whatever else sits on or under that object goes with
// it.
void SetActive(platform::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Assigns only on a real change, so callers may repeat the same text freely. The value is taken by
// copy so that a temporary can be moved in.
void SetText(platform::Text* text, std::string value) {
    if (text && text->text != value) text->text = std::move(value);
}

const GameManager* Manager() {
    return GameManager::Instance();
}

int CurrentScore() {
    const GameManager* manager = Manager();
    return manager ? manager->CurrentScore : 0;
}

int CurrentLevel() {
    const GameManager* manager = Manager();
    return manager ? manager->CurrentLevel : 1;
}

int CurrentProgressionPoints() {
    const GameManager* manager = Manager();
    const PlayerController* player =
        manager ? manager->CurrentPlayerController.As<PlayerController>() : nullptr;
    return player ? player->CurrentProgressionPoints : 0;
}

// Puts `node` where `target` is: the same rectangle placement when both are UI nodes, else the
// same world position.
void MoveTo(platform::Transform& node, const platform::Transform& target) {
    // The size is not copied, so the node keeps its own. Anchors and anchoredPosition are relative
    // to the parent, so both nodes land on the same spot only when their parents' rectangles
    // match.
    auto* rect = node.gameObject().GetComponent<platform::RectTransform>();
    const auto* targetRect = target.gameObject().GetComponent<platform::RectTransform>();
    if (rect && targetRect) {
        rect->anchorMin = targetRect->anchorMin;
        rect->anchorMax = targetRect->anchorMax;
        rect->pivot = targetRect->pivot;
        rect->anchoredPosition = targetRect->anchoredPosition;
        return;
    }
    node.SetPosition(target.position());
}

}  // namespace

// The fallback is a function-local static because a reference is returned: it has to outlive the
// call.
const CommonGameConfig& ScoreController::Config() const {
    if (const GameManager* manager = Manager()) return manager->ActiveConfig();
    static const CommonGameConfig kNewPreset;
    return kNewPreset;
}

// ---- set-up and resets ----

void ScoreController::SetupProgressView() {
    const CommonGameConfig& config = Config();
    // Each case sets the same six display objects on or off, so changing from one indicator to
    // another leaves nothing of the former one visible.
    switch (config.GameProgressIndicator) {
        case ProgressTypeEnum::ProgressBar:
            SetActive(Progress.get(), true);
            SetActive(CurLevel.get(), true);
            SetActive(NextLevel.get(), true);
            SetActive(ProgressPoints.get(), false);
            SetActive(CurLevel2.get(), false);
            SetActive(AdditionalInfo.get(), true);
            break;
        case ProgressTypeEnum::Semaphore:
            SetActive(ProgressPoints.get(), true);
            SetActive(CurLevel2.get(), true);
            SetActive(Progress.get(), false);
            SetActive(CurLevel.get(), false);
            SetActive(NextLevel.get(), false);
            SetActive(AdditionalInfo.get(), true);
            break;
        case ProgressTypeEnum::None:
            SetActive(Progress.get(), false);
            SetActive(ProgressPoints.get(), false);
            SetActive(CurLevel.get(), false);
            SetActive(NextLevel.get(), false);
            SetActive(CurLevel2.get(), false);
            if (Score && ScoreSecondPoint) MoveTo(Score->transform(), *ScoreSecondPoint);
            SetActive(AdditionalInfo.get(), false);
            break;
    }
    // Applied after the switch because the score texts depend on GameHasScore alone, whichever
    // indicator is chosen.
    SetActive(Score.get(), config.GameHasScore);
    SetActive(AdditionalScore.get(), config.GameHasScore);
    SetActive(BestScore.get(), config.GameHasScore);
}

void ScoreController::InitializeScore(int maxProgressValue) {
    ResetData(maxProgressValue);
    ShowBestScore();
}

void ScoreController::ResetData(int maxProgressValue) {
    // Writing the score first makes the shown number equal to the current score, so the next
    // UpdateScore counts only what is gained from here on.
    ShowScore(CurrentScore());
    ResetProgress(maxProgressValue);
    ShowHideAdditionalInfo(false);
    // UpdateProgress subtracts this, so a score carried over from before the reset does not fill
    // the bar.
    StartScore = CurrentScore();
    StopPraiseCounter();
}

// Sets the chosen display back to its start; maxProgressValue is score points for the bar and the
// number of points for the semaphore. StartScore is left alone here: ResetData records it.
void ScoreController::ResetProgress(int maxProgressValue) {
    const int level = CurrentLevel();
    SetText(AdditionalCurLevel, FormatText(LocalizedFormat(LocalizationKeys::LEVEL, LEVEL_FORMAT), level));
    switch (Config().GameProgressIndicator) {
        case ProgressTypeEnum::ProgressBar:
            CurrentSliderValue = 0;
            MaxSliderValue = maxProgressValue;
            SetText(CurLevel, std::to_string(level));
            SetText(NextLevel, std::to_string(SaturatingAdd(level, 1)));
            SetBar(0);
            break;
        case ProgressTypeEnum::Semaphore: {
            SetText(CurLevel2, FormatText(LocalizedFormat(LocalizationKeys::LEVEL, LEVEL_FORMAT), level));
            // Hides every point through its parent, which carries both the lit and the unlit
            // version. The loop below brings back just the ones this level uses, so a shorter
            // level leaves no extra points from a longer one.
            for (const platform::Ref<GameObject>& lit : ProgressPointsPassed) {
                if (lit && lit->transform().parent())
                    lit->transform().parent()->gameObject().SetActive(false);
            }
            // A single point would be lit from the start: no points at all.
            if (maxProgressValue < 2) break;
            // The count is capped by the points the panel has. With maxProgressValue 3 and five
            // points, points 0 to 2 appear and 3 and 4 stay hidden; with 8, all five appear. The
            // break above also keeps negative values out of this cast, where they would become
            // huge and show the full row.
            const std::size_t points =
                std::min(static_cast<std::size_t>(maxProgressValue), ProgressPointsPassed.size());
            for (std::size_t point = 0; point < points; ++point) {
                // Point 0 starts lit, matching UpdateProgress, which lights point 0 at zero
                // progression points.
                ShowSemaphorePoint(point, point == 0);
                if (point < ProgressPointsNotPassed.size())
                    SetActive(ProgressPointsNotPassed[point].get(), true);
                GameObject* lit = ProgressPointsPassed[point].get();
                if (lit && lit->transform().parent()) lit->transform().parent()->gameObject().SetActive(true);
            }
            break;
        }
        case ProgressTypeEnum::None:
            break;
    }
}

// Indexes past the end are ignored, and so is an empty reference.
void ScoreController::ShowSemaphorePoint(std::size_t point, bool lit) {
    if (point < ProgressPointsPassed.size()) SetActive(ProgressPointsPassed[point].get(), lit);
}

// ---- during play ----

void ScoreController::UpdateProgress() {
    switch (Config().GameProgressIndicator) {
        case ProgressTypeEnum::ProgressBar:
            // With StartScore 120 and MaxSliderValue 60, a score of 150 gives 30 and a bar at 0.5;
            // a score of 200 gives 80, cut to 60, and a full bar.
            CurrentSliderValue = std::min(CurrentScore() - StartScore, MaxSliderValue);
            // A zero maximum would divide by zero, so the bar stays empty then. The casts keep the
            // division from being done in integers.
            SetBar(MaxSliderValue != 0
                       ? static_cast<float>(CurrentSliderValue) / static_cast<float>(MaxSliderValue)
                       : 0.f);
            break;
        case ProgressTypeEnum::Semaphore: {
            const int reached = CurrentProgressionPoints();
            // The bound is inclusive: 2 progression points light points 0, 1 and 2. The loop only
            // lights points, never puts one out; that is left to ResetProgress.
            for (int point = 0; point <= reached && point < static_cast<int>(ProgressPointsPassed.size());
                 ++point) {
                const auto index = static_cast<std::size_t>(point);
                ShowSemaphorePoint(index, true);
                if (index < ProgressPointsNotPassed.size())
                    SetActive(ProgressPointsNotPassed[index].get(), false);
            }
            break;
        }
        case ProgressTypeEnum::None:
            break;
    }
}

void ScoreController::UpdateScore() {
    const int score = CurrentScore();
    // Must be read before ShowScore below overwrites the text; after it the gain would be 0.
    const int gain = score - ShownScore();
    ScoreInRow += gain;
    if (ScoreEffectEnabled) SpawnScoreEffect(FormatText(SCORE_EFFECT_FORMAT, gain));
    // A window that is already open is carried on even if PraiseEffectEnabled has been switched
    // off since.
    if (PraiseEffectEnabled || PraiseCounterStarted) {
        if (!PraiseCounterStarted) {
            // The gain that opens a window counts towards it but earns nothing by itself.
            PraiseCounterStarted = true;
            _praiseCounter = StartRoutine(PraiseCounter());
        } else if (ScoreInRow >= ScoreInSecForPraise) {
            PraisePlayer();
            StopPraiseCounter();
        }
    }
    ShowScore(score);
    ResizeScore();
}

// Closes the window when its time is up: a sum that did not reach the threshold is lost, not
// carried into the next window.
platform::Routine ScoreController::PraiseCounter() {
    co_await platform::WaitForSeconds{PRAISE_WINDOW_SECONDS};
    ScoreInRow = 0;
    PraiseCounterStarted = false;
}

void ScoreController::StopPraiseCounter() {
    // The waiting routine has to be stopped as well as the values cleared; left running, it would
    // wake in the middle of a later window and wipe its sum early.
    if (_praiseCounter) StopRoutine(_praiseCounter);
    _praiseCounter = {};
    ScoreInRow = 0;
    PraiseCounterStarted = false;
}

void ScoreController::PraisePlayer() {
    // A praise earned while the previous one still shows is dropped.
    if (!IsInState(PraiseAnim, PRAISE_IDLE_STATE) || PraisePhrases.empty()) return;
    // The pick is used directly as an index, so it relies on the upper bound of Range being
    // exclusive. The empty list is ruled out above.
    const int pick = platform::Random::Range(0, static_cast<int>(PraisePhrases.size()));
    SetText(PraiseText, PraisePhrases[static_cast<std::size_t>(pick)]);
    Play(PraiseAnim, PRAISE_SHOW_STATE);
}

// Growth starts only from the low idle state. A gain during the growth lets it run on, and a gain
// in any other state plays the high idle state from its beginning.
void ScoreController::ResizeScore() {
    if (IsInState(ScoreAnim, SCORE_IDLE_LOW_STATE)) {
        Play(ScoreAnim, SCORE_SCALE_UP_STATE);
    } else if (!IsInState(ScoreAnim, SCORE_SCALE_UP_STATE)) {
        Play(ScoreAnim, SCORE_IDLE_HIGH_STATE);
    }
}

// Picks a random root and puts a copy of the template under it. The copy is not kept here, since
// the effect removes its own object after its lifetime.
void ScoreController::SpawnScoreEffect(const std::string& message) {
    if (!ScoreEffect || ScoreEffectRoots.empty()) return;
    const int pick = platform::Random::Range(0, static_cast<int>(ScoreEffectRoots.size()));
    platform::Transform* root = ScoreEffectRoots[static_cast<std::size_t>(pick)].get();
    if (!root) return;
    GameObject* copy = platform::Instantiate(ScoreEffect, root);
    if (!copy) return;
    if (auto* effect = copy->GetComponent<ScoreIncreaseEffectController>()) effect->StartEffect(message);
}

// ---- result texts ----

void ScoreController::ShowBestScore() {
    const GameManager* manager = Manager();
    SetText(BestScore, FormatText(LocalizedFormat(LocalizationKeys::BEST_SCORE_FORMAT, BEST_SCORE_FORMAT),
                                  manager ? manager->BestScore : 0));
}

void ScoreController::ShowLevelPassed() {
    SetText(AdditionalInfo, LocalizedFormat(LocalizationKeys::COMPLETED, LEVEL_PASSED_FORMAT));
}

void ScoreController::ShowPercentCompleted() {
    if (Config().GameProgressIndicator == ProgressTypeEnum::None) return;
    // nearbyint rounds halves to even in the default rounding mode.
    const int percent = static_cast<int>(std::nearbyint(BarValue() * 100.f));
    SetText(
        AdditionalInfo,
        FormatText(LocalizedFormat(LocalizationKeys::LEVEL_PERCENT_FORMAT, LEVEL_PERCENT_FORMAT), percent));
}

// Fills the bar without touching CurrentSliderValue, so a later UpdateProgress in bar mode sets it
// back to the computed value.
void ScoreController::SetMaxProgress() {
    SetBar(1);
}

// The group is a pop-up, so IdleWindow counts as hidden: showing starts from there or from
// HideWindow, and hiding only from ShowWindow. Repeated calls therefore do not restart an
// animation.
void ScoreController::ShowHideAdditionalInfo(bool show) {
    if (show) {
        if (IsInAnyState(AdditionalScoreGroup, {HIDE_WINDOW_STATE, IDLE_WINDOW_STATE}))
            Play(AdditionalScoreGroup, SHOW_WINDOW_STATE);
    } else if (IsInState(AdditionalScoreGroup, SHOW_WINDOW_STATE)) {
        Play(AdditionalScoreGroup, HIDE_WINDOW_STATE);
    }
}

// ---- helpers ----

void ScoreController::SetBar(float value) {
    if (Progress) Progress->SetValue(value);
}

float ScoreController::BarValue() const {
    return Progress ? Progress->value() : 0.f;
}

int ScoreController::ShownScore() const {
    if (!Score) return 0;
    const std::string& text = Score->text;
    int shown = 0;
    // Reads the leading digits. Text that does not start with a number leaves the 0 in place,
    // because from_chars writes nothing on failure.
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

void ScoreController::ShowScore(int score) {
    std::string text = std::to_string(score);
    // The copy for AdditionalScore comes first because the next line moves the string away.
    SetText(AdditionalScore, text);
    SetText(Score, std::move(text));
}
