/*
 * Draws the debug line list over the rendered scene. Each frame, Draw lets the physics world of
 * every loaded scene add its lines to the list DebugDraw shares with other callers, uploads the
 * whole list, draws it once and empties it. Init must succeed before Draw, and Shutdown releases
 * the GL objects.
 */
#include "platform/render/debug_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/object/scene_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/render/scene_renderer.h"

namespace platform {
namespace {

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

// Returns false when the shader program cannot be built, before any buffer or vertex array is
// created.
bool DebugRenderer::Init() {
    _program = gl::BuildProgram("debug lines", kLineVertex, kLineFragment);
    if (!_program) return false;
    constexpr GLsizeiptr kInitialBytes = 1 << 20;
    _buffer.Create(GL_ARRAY_BUFFER, kInitialBytes);
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // The buffer has to be bound before the attribute pointers are set, because each pointer
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DebugVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The colour is read from its real offset in DebugVertex, so this layout must follow any
    // change to that struct.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DebugVertex),
                          reinterpret_cast<const void*>(offsetof(DebugVertex, color)));
    glBindVertexArray(0);
    return true;
}

void DebugRenderer::Shutdown() {
    _buffer.Destroy();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
    // Zeroing the names keeps a second call from deleting them again.
    _vao = _program = 0;
}

// Points are expected in pairs, as they are drawn as separate lines.
void DebugRenderer::Append(const std::vector<Vector3>& points, const Color& color) {
    std::vector<DebugVertex>& lines = DebugDraw::Lines();
    for (const Vector3& point : points) lines.push_back({point, color});
}

void DebugRenderer::Draw(const ViewState& view) {
    _drawCalls = 0;
    std::vector<DebugVertex>& lines = DebugDraw::Lines();
    const bool colliders = DebugDraw::IsOn(DebugView::Colliders);
    const bool wheels = DebugDraw::IsOn(DebugView::WheelRays);
    const bool nav = DebugDraw::IsOn(DebugView::NavMesh);
    // The physics lines are collected only when a view that uses them is on; lines added by other
    // code are drawn in either case.
    if (colliders || wheels || nav) {
        SceneManager::ForEachLoadedScene([&](Scene& scene) {
            const PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
            if (!world) return;
            // One scratch object serves all scenes, so it is cleared first, or the previous
            // scene's lines would be added twice.
            _physics.Clear();
            world->CollectDebugLines(_physics);
            if (colliders) Append(_physics.colliders, {0.2f, 1, 0.3f, 1});
            if (colliders) Append(_physics.triggers, {1, 0.8f, 0.1f, 1});
            if (wheels) Append(_physics.wheelRays, {1, 0.2f, 0.9f, 1});
            if (wheels) Append(_physics.contacts, {1, 0.2f, 0.2f, 1});
            if (nav) Append(_physics.navPolygons, {0.2f, 0.7f, 1, 1});
        });
    }
    // `lines` refers to the same list Append writes to, so this test includes the physics lines.
    if (lines.empty()) return;
    _buffer.Upload(GL_ARRAY_BUFFER, lines.data(),
                   static_cast<GLsizeiptr>(lines.size() * sizeof(DebugVertex)));
    // Without the depth test, lines behind or inside geometry remain visible.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniformMatrix4fv(glGetUniformLocation(_program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    glBindVertexArray(_vao);
    // The count is in vertices, two for each line.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    glBindVertexArray(0);
    ++_drawCalls;
    // Emptied after drawing so that lines do not pile up over frames; the vector keeps its
    // capacity for the next one.
    lines.clear();
}

}  // namespace platform
