/*
 * Draws a frame in layers: bars, the main camera's scene and effects, optional post-processing,
 * debug lines, interface, then the overlay. AfterFixedStep records where the followed body stood
 * after each simulation step, and ViewOfMainCamera later uses the last two records to shift the
 * camera between steps. Draw and AfterFixedStep do nothing until Init has succeeded. Without a
 * main camera the scene layers are skipped, but canvases and overlay are still drawn.
 */
#include "platform/render/gl_renderer.h"

#include <chrono>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/game_window.h"
#include "platform/time/time.h"

namespace platform {
namespace {

const Color kBarColor{0.06f, 0.07f, 0.12f, 1};

RenderPose PoseOf(const Transform& transform) {
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

}  // namespace

GlRenderer::~GlRenderer() {
    if (!_ready) return;
    _scene.Shutdown();
    _effects.Shutdown();
    _debug.Shutdown();
    _post.Shutdown();
    _ui.Shutdown();
    _overlay.Shutdown();
}

bool GlRenderer::Init(const std::filesystem::path& resources) {
    // The chain stops at the first part that fails. An empty resource path is passed on empty,
    // because appending to it would give the relative path "fonts".
    if (!_scene.Init() || !_effects.Init() || !_debug.Init() || !_post.Init() ||
        !_ui.Init(resources.empty() ? std::filesystem::path() : resources / "fonts")) {
        Debug::LogWarning("The renderer's shaders do not run on this GL context; nothing is drawn");
        return false;
    }
    if (!_ui.hasText()) Debug::LogWarning("No font: the interface is drawn without text");
    _overlay.Init(_window);
    // Set last, so a failed Init leaves Draw and AfterFixedStep as no-ops.
    _ready = true;
    return true;
}

// Walks from the main camera through its brain to the live virtual camera's target; null as soon
// as one link is absent.
Transform* GlRenderer::FollowedBody() const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const CameraBrain* brain = camera->gameObject().GetComponent<CameraBrain>();
    const VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
    return live ? live->Follow.get() : nullptr;
}

void GlRenderer::AfterFixedStep() {
    if (!_ready) return;
    _scene.RecordPoses();
    Transform* followed = FollowedBody();
    // The stored poses belong to the previous body, so a change of target starts the count again.
    if (followed != _followed.get()) {
        _followed = followed;
        _followRecorded = 0;
    }
    if (!followed) return;
    _followPoses[0] = _followPoses[1];
    _followPoses[1] = PoseOf(*followed);
    // After one step _followPoses[0] may still hold the old target's pose; at 2 both entries are
    // this body's, and only then does ViewOfMainCamera interpolate.
    _followRecorded = std::min(_followRecorded + 1, 2);
}

bool GlRenderer::ViewOfMainCamera(ViewState& view, float interpolation) const {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Transform& transform = camera->transform();
    view.position = transform.position();
    view.rotation = transform.rotation();
    // Carry the view with the followed body's drawn (interpolated) pose.
    if (const Transform* followed = _followed.get();
        followed && _followRecorded == 2 && PoseOf(*followed) == _followPoses[1]) {
        // With recorded z positions 10 and 12 and an interpolation of 0.25, drawn is 10.5 and the
        // view moves by -1.5. The condition above skips this when the body has been moved since
        // the last fixed step, as the recorded poses no longer describe it. Rotation is left
        // alone.
        Vector3 drawn = glm::mix(_followPoses[0].position, _followPoses[1].position, interpolation);
        view.position += drawn - _followPoses[1].position;
    }
    view.fieldOfView = camera->fieldOfView;
    view.nearClip = camera->nearClipPlane;
    view.farClip = camera->farClipPlane;
    view.cullingMask = camera->cullingMask;
    const Viewport& viewport = _window.viewport();
    view.aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // Only position and rotation go in, so a scale on the camera's transform does not affect the
    // view.
    Matrix4x4 world = glm::translate(Matrix4x4(1), view.position) * glm::mat4_cast(view.rotation);
    // The engine's cameras look along +Z; GL's along -Z.
    Matrix4x4 viewMatrix = glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(world);
    // The mirror above turns a point 5 units ahead, z = 5, into z = -5, which GL sees as in front.
    // It also reverses the winding of triangles on screen, which matters for face culling.
    Matrix4x4 projection =
        glm::perspective(view.fieldOfView * math::kDegToRad, view.aspect, view.nearClip, view.farClip);
    view.viewProjection = projection * viewMatrix;
    return true;
}

void GlRenderer::Draw(float interpolation) {
    if (!_ready) return;
    auto started = std::chrono::steady_clock::now();
    const Viewport& viewport = _window.viewport();
    glViewport(0, 0, _window.drawableWidth(), _window.drawableHeight());
    // glClear ignores the viewport but obeys the scissor. The test is off here so the bars are
    // cleared, and on afterwards so the background clear stays inside the game area.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);

    ViewState view;
    bool hasView = ViewOfMainCamera(view, interpolation);
    int passes = 0;
    if (hasView) {
        const Camera* camera = Camera::main();
        PostProcessLook look = PostProcessStack::Evaluate(camera->transform());
        // Begin is not called for a neutral look, and End must run only when Begin returned true.
        bool graded = !PostProcessPass::IsNeutral(look) && _post.Begin(viewport.width, viewport.height);
        const Color& background = camera->backgroundColor;
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _scene.Draw(view, interpolation, Time::time());
        _effects.Draw(view, Time::time());
        if (graded) {
            _post.End(look, viewport);
            ++passes;
        }
        // Comes after End, so debug lines stay out of the post-processing.
        _debug.Draw(view);
    }
    // Lines nobody drew (no camera) are dropped with the frame.
    DebugDraw::Lines().clear();
    _ui.Begin(viewport.width, viewport.height);
    // Labels are placed through the camera's view and need one; canvases do not.
    if (hasView) _ui.DrawLabels(view);
    _ui.DrawCanvases();
    _ui.Flush();
    glDisable(GL_SCISSOR_TEST);
    // With the scissor off, the overlay is not clipped to the game area.
    _overlay.Draw(_window);
    _figures.drawCalls = _scene.drawCalls() + _effects.drawCalls() + _debug.drawCalls() + _ui.drawCalls() +
                         _overlay.drawCalls() + passes;
    _figures.meshInstances = _scene.instancesDrawn();
    _figures.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace platform
