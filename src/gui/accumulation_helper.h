// AccumulationHelper: the accumulation bar of a win-window layout: a percentage label and a
// filled image. StartAccumulation animates it from the old to the new stored progress after a
// short delay; on the way it tells the game manager's GUI that the layout's buttons may be used
// (the goal will not be reached) or, 0.5 s after filling up to 100 %, that the goal is reached.
// It never changes the stored progress. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class AccumulationScreenLink;

class AccumulationHelper : public platform::Component {
public:
    static constexpr float START_DELAY = 0.8f;
    static constexpr float UNLOCK_DELAY = 0.5f;
    // The fill stops once it is this close to the end value.
    static constexpr float END_TOLERANCE = 0.05f;
    static constexpr int GOAL = 100;

    platform::Ref<platform::Text> Percents;
    platform::Ref<platform::Image> FillImage;
    // Percent points per second of the fill animation.
    float FillSpeed = 9;
    float LocalStartProgress = 0;
    float LocalEndProgress = 0;
    bool AccumulationStarted = false;
    // The end value reaches the goal.
    bool NeedUnlockSkin = false;
    int LocalSkinIndex = 0;
    // The displayed value during the animation.
    float CurrentProgress = 0;

    void Start() override;
    void Update() override;

    // Shows the profile's stored progress.
    void InitializePercent();
    // Animates from startProgress to endProgress towards skinIndex; restarts a running animation.
    void StartAccumulation(int startProgress, int endProgress, int skinIndex);
    // Brings a running step to its end at once (its window hides, or the player moves on): the bar
    // shows the end value and no signal of that step arrives later. True when the step was heading
    // for the goal and had not reported it: the caller then acts on the goal itself.
    bool SettleAccumulation();

private:
    platform::Routine DelayedStart();
    platform::Routine DelayedUnlock();
    void Show(int percent, float fillAmount);
    // The game manager's current GUI, as the receiver of the bar's signals.
    static AccumulationScreenLink* Screen();

    // The percent the label shows, so the text changes only when the number does.
    int _shownPercent = -1;
    // A started step has yet to send its last signal (the unlock below the goal, the goal at it).
    bool _stepPending = false;
};
