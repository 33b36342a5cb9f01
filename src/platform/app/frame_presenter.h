// FramePresenter: what shows a frame to a person (the window's renderer). The engine tells it
// after every fixed step, so it can keep the poses that motion is interpolated between, and
// after LateUpdate and OnGUI, to draw. Headless engines have none and pay nothing.
#pragma once

namespace platform {

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void AfterFixedStep() = 0;
    // `interpolation`: the fraction of a fixed step that has passed since the last one.
    virtual void Draw(float interpolation) = 0;
};

}  // namespace platform
