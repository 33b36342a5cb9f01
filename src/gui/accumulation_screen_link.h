// What the accumulation bar (AccumulationHelper) signals to the screen controller, which
// implements this interface next to GuiLink. Main thread only.
#pragma once

class AccumulationScreenLink {
public:
    virtual ~AccumulationScreenLink() = default;
    // The bar started filling and will not reach the goal: the layouts' buttons become usable.
    virtual void UnlockAccumulationScreen() = 0;
    // The bar reached 100 %: the prize is presented.
    virtual void AccumulationGoalReached() = 0;
};
