/*
 * Composes a frame from the separate GL passes and keeps the state they share: the bound
 * framebuffer, viewport and scissor. AfterFixedStep records poses at the simulation's rate, and
 * Draw later blends between the last two with its interpolation factor. Within Draw the scene
 * comes first, then the interface is gathered, the pictures it shows are rendered into their own
 * targets, and only then is it flushed to the window. Nothing works until Init has succeeded.
 * RenderCamera reuses the same passes outside the frame, at the moment last drawn.
 */
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/debug_renderer.h"
#include "platform/render/effects_renderer.h"
#include "platform/render/game_window.h"
#include "platform/render/imgui_overlay.h"
#include "platform/render/post_process_pass.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/render/ui_renderer.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Fills the whole drawable before the viewport is drawn, so it stays visible only in the bars
// around the viewport.
const Color kBarColor{0.06f, 0.07f, 0.12f, 1};

RenderPose PoseOf(const Transform& transform) {
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

// The bound target's pixels as a picture, top row first (GL's rows run bottom-up).
void ReadRows(int width, int height, Texture2D& image) {
    // Four bytes per pixel, matching GL_RGBA with GL_UNSIGNED_BYTE below.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // The row arithmetic assumes rows without padding, whatever alignment was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    image.width = width;
    image.height = height;
    image.rgba.resize(pixels.size());
    // Mirrors the rows: with a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and
    // row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
            image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
}

}  // namespace

struct GlRenderer::Passes {
    SceneRenderer scene;
    EffectsRenderer effects;
    DebugRenderer debug;
    PostProcessPass post;
    UiRenderer ui;
    ImGuiOverlay overlay;
};

// Leaves _ready false, so Draw, AfterFixedStep and RenderCamera return at once until Init has
// succeeded.
GlRenderer::GlRenderer(GameWindow& window) : _window(window), _passes(std::make_unique<Passes>()) {}

UiRenderer& GlRenderer::ui() {
    return _passes->ui;
}

// Deleting GL objects needs their context current, so the renderer has to be destroyed before the
// window's context goes.
GlRenderer::~GlRenderer() {
    if (!_ready) return;
    _passes->scene.Shutdown();
    _passes->effects.Shutdown();
    _passes->debug.Shutdown();
    _passes->post.Shutdown();
    _passes->ui.Shutdown();
    _passes->overlay.Shutdown();
}

// Starts the passes in order and stops at the first that fails. An empty resources path is passed
// on as empty, because joining it with "fonts" would give a relative path looked up in the working
// directory.
bool GlRenderer::Init(const std::filesystem::path& resources) {
    if (!_passes->scene.Init() || !_passes->effects.Init() || !_passes->debug.Init() ||
        !_passes->post.Init() ||
        !_passes->ui.Init(resources.empty() ? std::filesystem::path() : resources / "fonts")) {
        Debug::LogWarning("The renderer's shaders do not run on this GL context; nothing is drawn");
        return false;
    }
    // A missing font is not a failure: Init goes on and the rest is still drawn.
    if (!_passes->ui.hasText()) Debug::LogWarning("No font: the interface is drawn without text");
    _passes->overlay.Init(_window);
    _ready = true;
    return true;
}

// Walks from the main camera through its brain and live virtual camera to the Follow target; a gap
// anywhere in that chain gives null, which means the view is not carried.
Transform* GlRenderer::FollowedBody() const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const CameraBrain* brain = camera->gameObject().GetComponent<CameraBrain>();
    const VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
    return live ? live->Follow.get() : nullptr;
}

// Must run after each fixed step, once the transforms have moved, since Draw interpolates between
// the poses recorded here.
void GlRenderer::AfterFixedStep() {
    if (!_ready) return;
    _passes->scene.RecordPoses();
    Transform* followed = FollowedBody();
    if (followed != _followed.get()) {
        // A new body starts its history afresh; otherwise the first blend would run from the old
        // body's pose to the new one's.
        _followed = followed;
        _followRecorded = 0;
    }
    if (!followed) return;
    // Index 0 holds the older pose and index 1 the newest.
    _followPoses[0] = _followPoses[1];
    _followPoses[1] = PoseOf(*followed);
    // Stops at 2, the number of poses ViewOf needs before it interpolates.
    _followRecorded = std::min(_followRecorded + 1, 2);
}

// Leaves the view untouched and returns false when there is no main camera; Draw then skips the
// scene but still draws the interface. The aspect ratio is the letterboxed viewport's, not the
// window's.
bool GlRenderer::ViewOfMainCamera(ViewState& view, float interpolation) const {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Viewport& viewport = _window.viewport();
    ViewOf(*camera, static_cast<float>(viewport.width) / static_cast<float>(viewport.height), interpolation,
           view);
    return true;
}

void GlRenderer::ViewOf(const Camera& camera, float aspect, float interpolation, ViewState& view) const {
    const Transform& transform = camera.transform();
    view.position = transform.position();
    view.rotation = transform.rotation();
    // Carry the main camera's view with the followed body's drawn (interpolated) pose.
    if (const Transform* followed = _followed.get(); &camera == Camera::main() && followed &&
                                                     _followRecorded == 2 &&
                                                     PoseOf(*followed) == _followPoses[1]) {
        // Reached only if the body still stands at its newest recorded pose; one moved since the
        // step would make the offset wrong. With recorded x of 10 and 12 and an interpolation of
        // 0.25, the body is drawn at 10.5, so the camera shifts by -1.5 and keeps its distance.
        // Its rotation is not changed.
        Vector3 drawn = glm::mix(_followPoses[0].position, _followPoses[1].position, interpolation);
        view.position += drawn - _followPoses[1].position;
    }
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = camera.nearClipPlane;
    view.farClip = camera.farClipPlane;
    view.cullingMask = camera.cullingMask;
    view.aspect = aspect;
    // Built from position and rotation alone, so a scale on the camera's transform cannot distort
    // the view.
    Matrix4x4 world = glm::translate(Matrix4x4(1), view.position) * glm::mat4_cast(view.rotation);
    // The engine's cameras look along +Z; GL's along -Z.
    Matrix4x4 viewMatrix = glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(world);
    // The field of view is the vertical angle, held in degrees, while glm expects radians.
    Matrix4x4 projection =
        glm::perspective(view.fieldOfView * math::kDegToRad, view.aspect, view.nearClip, view.farClip);
    view.viewProjection = projection * viewMatrix;
}

void GlRenderer::Draw(float interpolation) {
    if (!_ready) return;
    // Kept for RenderCamera, so that a picture taken between frames shows the same moment as the
    // last frame.
    _lastInterpolation = interpolation;
    auto started = std::chrono::steady_clock::now();
    const Viewport& viewport = _window.viewport();
    glViewport(0, 0, _window.drawableWidth(), _window.drawableHeight());
    // glClear ignores the viewport but obeys the scissor, so the scissor must be off for the bars
    // to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // From here the scissor keeps the camera's background clear from painting over the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);

    ViewState view;
    bool hasView = ViewOfMainCamera(view, interpolation);
    int passes = 0, sceneCalls = 0, sceneInstances = 0;
    if (hasView) {
        const Camera* camera = Camera::main();
        PostProcessLook look = PostProcessStack::Evaluate(camera->transform());
        // Begin is called only for a look that changes something. If it fails, the scene is drawn
        // without grading and End is skipped.
        bool graded =
            !PostProcessPass::IsNeutral(look) && _passes->post.Begin(viewport.width, viewport.height);
        const Color& background = camera->backgroundColor;
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const bool sky = _passes->scene.DrawSky(view);
        _passes->scene.Draw(view, interpolation, Time::time());
        _passes->effects.Draw(view, Time::time());
        // Read now, because DrawCameraPictures runs the same two passes again before the figures
        // are summed.
        sceneCalls = _passes->scene.drawCalls() + _passes->effects.drawCalls() + (sky ? 1 : 0);
        sceneInstances = _passes->scene.instancesDrawn();
        if (graded) {
            _passes->post.End(look, viewport);
            ++passes;
        }
        // Comes after post.End, so the grading does not alter the debug lines.
        _passes->debug.Draw(view);
    }
    // Lines nobody drew (no camera) are dropped with the frame.
    DebugDraw::Lines().clear();
    // The interface is laid out on the screen's pixels, which the viewport may scale.
    _passes->ui.Begin(Screen::width(), Screen::height());
    if (hasView) _passes->ui.DrawLabels(view);
    _passes->ui.DrawCanvases();
    int pictureCalls = 0, pictureInstances = 0;
    // Pictures are rendered after the canvases have been gone through and before Flush, so their
    // textures are current when the interface is submitted.
    DrawCameraPictures(interpolation, pictureCalls, pictureInstances);
    DrawIconPictures(pictureCalls);
    _passes->ui.Flush();
    // The overlay may cover the bars too, so it is drawn without the scissor.
    glDisable(GL_SCISSOR_TEST);
    _passes->overlay.Draw(_window);
    _figures.drawCalls = sceneCalls + _passes->debug.drawCalls() + _passes->ui.drawCalls() +
                         _passes->overlay.drawCalls() + passes + pictureCalls;
    _figures.meshInstances = sceneInstances + pictureInstances;
    _figures.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Adds to both counters instead of setting them, since the caller shares the draw call count with
// the icon pictures.
void GlRenderer::DrawCameraPictures(float interpolation, int& drawCalls, int& instances) {
    bool drew = false;
    for (UiRenderer::CameraTexture& picture : _passes->ui.cameraTextures()) {
        if (!picture.shown) continue;
        drew = true;
        glBindFramebuffer(GL_FRAMEBUFFER, picture.target.framebuffer);
        // The window's scissor rectangle is still active and would clip both the clear and the
        // drawing in this texture.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, picture.width, picture.height);
        const Camera* camera = Camera::ForTexture(picture.name);
        // Without a camera the texture is cleared to transparent, so the last picture does not
        // linger.
        const Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 0};
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!camera) continue;
        ViewState view;
        ViewOf(*camera, static_cast<float>(picture.width) / static_cast<float>(picture.height), interpolation,
               view);
        _passes->scene.Draw(view, interpolation, Time::time());
        _passes->effects.Draw(view, Time::time());
        drawCalls += _passes->scene.drawCalls() + _passes->effects.drawCalls();
        instances += _passes->scene.instancesDrawn();
    }
    if (drew) RestoreWindowTarget();
}

void GlRenderer::DrawIconPictures(int& drawCalls) {
    const int calls = _passes->ui.icons().RenderPending(_passes->scene);
    if (calls == 0) return;
    drawCalls += calls;
    RestoreWindowTarget();
}

// Viewport and scissor are context state, not part of a framebuffer, so binding the window alone
// would leave the picture's rectangles in force.
void GlRenderer::RestoreWindowTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Viewport& viewport = _window.viewport();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Renders into temporary buffers and reads them back, which waits for the GPU. Only the scene and
// effects are drawn, without grading, debug lines or interface. On failure the image is left as it
// was.
bool GlRenderer::RenderCamera(const Camera& camera, int width, int height, bool transparentBackground,
                              Texture2D& image) {
    if (!_ready) return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width <= 0 || height <= 0 || width > largest || height > largest) {
        Debug::LogError("A camera picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " cannot be rendered here (at most " + std::to_string(largest) + " a side)");
        return false;
    }
    GLuint framebuffer = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    // Renderbuffers are enough here, as the result is read back and never sampled as a texture.
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        const Color background = transparentBackground ? Color{0, 0, 0, 0} : camera.backgroundColor;
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ViewState view;
        ViewOf(camera, static_cast<float>(width) / static_cast<float>(height), _lastInterpolation, view);
        _passes->scene.Draw(view, _lastInterpolation, Time::time());
        _passes->effects.Draw(view, Time::time());
        // Must happen while the temporary framebuffer is still bound, since glReadPixels reads
        // from the bound one.
        ReadRows(width, height, image);
    } else {
        Debug::LogError("A camera picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " has no render target on this GL context");
    }
    // Runs for the incomplete case too, so the temporary objects are released either way. Viewport
    // and scissor are not restored; Draw sets both itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

}  // namespace platform
