// GlRenderer: draws each frame of a windowed engine: the main camera's view of the scene (its
// background colour, the lit meshes, the 3D labels), then the canvases, into the window's
// letterboxed viewport. When the live virtual camera follows a moving body, the view is carried
// along with that body's interpolated pose, so the followed car stays steady on screen while
// everything is drawn between fixed steps. Frame figures (draw calls, CPU time of the draw
// submission) are kept for the developer overlay and the benchmarks.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/app/frame_presenter.h"
#include "platform/object/object.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class Camera;
class GameWindow;
class Transform;
class UiRenderer;
struct ViewState;

struct FrameFigures {
    int drawCalls = 0;
    int meshInstances = 0;
    double submitMilliseconds = 0;
};

class GlRenderer final : public FramePresenter {
public:
    explicit GlRenderer(GameWindow& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the GL objects; false (and a log line) when the context cannot run the shaders.
    bool Init(const std::filesystem::path& resources);

    void AfterFixedStep() override;
    void Draw(float interpolation) override;
    bool RenderCamera(const Camera& camera, int width, int height, bool transparentBackground,
                      Texture2D& image) override;

    const FrameFigures& figures() const { return _figures; }
    UiRenderer& ui();

private:
    // The GL passes, kept out of this header so that its includers never see GL.
    struct Passes;

    bool ViewOfMainCamera(ViewState& view, float interpolation) const;
    void ViewOf(const Camera& camera, float aspect, float interpolation, ViewState& view) const;
    // Draws the cameras whose pictures the interface shows this frame into their textures.
    void DrawCameraPictures(float interpolation, int& drawCalls, int& instances);
    // Renders the interface's pictures first shown this frame (a skin's icon) into their cells.
    void DrawIconPictures(int& drawCalls);
    // Binds the window again, with its letterboxed viewport and scissor.
    void RestoreWindowTarget();
    Transform* FollowedBody() const;

    GameWindow& _window;
    std::unique_ptr<Passes> _passes;
    bool _ready = false;
    FrameFigures _figures;
    float _lastInterpolation = 0;
    // The followed body's last two fixed-step poses.
    Ref<Transform> _followed;
    RenderPose _followPoses[2];
    int _followRecorded = 0;
};

}  // namespace platform
