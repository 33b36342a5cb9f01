// ScoreController: the score panel. During play it shows the level's score with a short growth
// animation, optional floating "+N" texts and praise words for quick gains, and one of two
// progress displays chosen by the main preset: a bar between the current and the next level
// number, or a row of points (semaphore) that light up one by one. On the result windows it shows
// the level number, the best score and "COMPLETED" or the percentage reached. The GUI controller
// owns the panel's visibility; this component fills it. Texts are fixed English strings.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"
#include "platform/routine/routine.h"

namespace platform {
class Animator;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace platform
class CommonGameConfig;

class ScoreController : public platform::Component {
public:
    static constexpr const char* BEST_SCORE_FORMAT = "BEST: {0}";
    static constexpr const char* LEVEL_PASSED_FORMAT = "COMPLETED";
    static constexpr const char* LEVEL_PERCENT_FORMAT = "{0}% COMPLETED";
    static constexpr const char* LEVEL_FORMAT = "LEVEL {0}";
    static constexpr const char* SCORE_EFFECT_FORMAT = "+{0}";
    static constexpr const char* SCORE_IDLE_LOW_STATE = "ScoreIdleLow";
    static constexpr const char* SCORE_SCALE_UP_STATE = "ScoreScaleUp";
    static constexpr const char* SCORE_IDLE_HIGH_STATE = "ScoreIdleHigh";
    static constexpr const char* PRAISE_IDLE_STATE = "PraiseTextIdle";
    static constexpr const char* PRAISE_SHOW_STATE = "PraiseTextShow";
    // Seconds of game time a praise counting window stays open.
    static constexpr float PRAISE_WINDOW_SECONDS = 1;

    std::vector<std::string> PraisePhrases{"AMAZING!", "PERFECT!", "GREAT!"};
    // Places where floating "+N" texts may appear.
    std::vector<platform::Ref<platform::Transform>> ScoreEffectRoots;
    bool ScoreEffectEnabled = false;
    bool PraiseEffectEnabled = true;
    // The floating text; its root carries a ScoreIncreaseEffectController.
    platform::TemplateRef ScoreEffect;
    // The result information group (level caption, score copy, best score, info line).
    platform::Ref<platform::Animator> AdditionalScoreGroup;
    platform::Ref<platform::Animator> PraiseAnim;
    // The score number's size animation.
    platform::Ref<platform::Animator> ScoreAnim;
    // Score gained within one counting window that earns praise.
    int ScoreInSecForPraise = 10;
    platform::Ref<platform::Text> PraiseText;
    platform::Ref<platform::Text> Score;
    platform::Ref<platform::Text> AdditionalScore;
    platform::Ref<platform::Text> BestScore;
    // The progress bar, 0 to 1.
    platform::Ref<platform::Slider> Progress;
    // The semaphore group.
    platform::Ref<platform::GameObject> ProgressPoints;
    // Lit and unlit version of each semaphore point; each pair sits under its point's own parent.
    std::vector<platform::Ref<platform::GameObject>> ProgressPointsPassed;
    std::vector<platform::Ref<platform::GameObject>> ProgressPointsNotPassed;
    // Current and next level number beside the bar.
    platform::Ref<platform::Text> CurLevel;
    platform::Ref<platform::Text> NextLevel;
    // "LEVEL {0}" above the semaphore and in the result information.
    platform::Ref<platform::Text> CurLevel2;
    platform::Ref<platform::Text> AdditionalCurLevel;
    // "COMPLETED" or "{0}% COMPLETED".
    platform::Ref<platform::Text> AdditionalInfo;
    // Where the score text moves when no progress display is used.
    platform::Ref<platform::Transform> ScoreSecondPoint;

    // Bar value and maximum in score points.
    int CurrentSliderValue = 0;
    int MaxSliderValue = 1;
    // CurrentScore when the level's display was reset.
    int StartScore = 0;
    // Score gained since the last praise or the end of the last counting window.
    int ScoreInRow = 0;
    bool PraiseCounterStarted = false;

    // ResetData, then the best score.
    void InitializeScore(int maxProgressValue);
    void ResetData(int maxProgressValue);
    void SetupProgressView();
    void UpdateScore();
    void UpdateProgress();
    void ShowBestScore();
    void ShowLevelPassed();
    // With a progress display: the bar value as a percentage (halves round to even).
    void ShowPercentCompleted();
    void SetMaxProgress();
    void ShowHideAdditionalInfo(bool show);
    void ResetProgress(int maxProgressValue);
    void PraisePlayer();
    void ResizeScore();
    void SpawnScoreEffect(const std::string& message);

private:
    platform::Routine PraiseCounter();
    void StopPraiseCounter();
    void SetBar(float value);
    float BarValue() const;
    // The number the score text shows (0 when it shows none).
    int ShownScore() const;
    void ShowScore(int score);
    void ShowSemaphorePoint(std::size_t point, bool lit);
    const CommonGameConfig& Config() const;

    platform::RoutineHandle _praiseCounter;
};
