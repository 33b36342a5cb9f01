// FramePresenter: what shows a frame to a person (the window's renderer). The engine tells it
// after every fixed step, so it can keep the poses that motion is interpolated between, and
// after LateUpdate and OnGUI, to draw. Headless engines have none and pay nothing. Between frames
// game code may ask it to render one camera into a picture of its own size.
#pragma once

namespace platform {

class Camera;
struct Texture2D;

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void AfterFixedStep() = 0;
    // `interpolation`: the fraction of a fixed step that has passed since the last one.
    virtual void Draw(float interpolation) = 0;
    // Renders `camera`'s view (the scene and its effects, no interface) into a width x height
    // picture, on a transparent black background when asked, else the camera's own; false when
    // this presenter cannot (the default) or the size cannot be had.
    virtual bool RenderCamera(const Camera& /*camera*/, int /*width*/, int /*height*/,
                              bool /*transparentBackground*/, Texture2D& /*image*/) {
        return false;
    }
};

}  // namespace platform
