// DebugRenderer: draws the developer views that are on (DebugDraw) as coloured lines over the
// scene, in one draw call: the physics world's collider, trigger, contact, wheel-ray and nav-mesh
// lines and whatever game code added this frame. Needs a current GL context.
#pragma once

#include "platform/physics/debug_lines.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl_program.h"

namespace platform {

struct ViewState;

class DebugRenderer {
public:
    bool Init();
    void Shutdown();
    void Draw(const ViewState& view);
    int drawCalls() const { return _drawCalls; }

private:
    void Append(const std::vector<Vector3>& points, const Color& color);

    gl::Name _program = 0;
    gl::Name _vao = 0;
    gl::StreamBuffer _buffer;
    PhysicsDebugLines _physics;
    int _drawCalls = 0;
};

}  // namespace platform
