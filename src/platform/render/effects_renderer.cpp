/*
 * Draws trails and particles as blended triangles in a single draw call. Each frame, Draw gathers
 * the enabled trails and particle systems, turns them into quads on the CPU in one vertex list,
 * uploads it and draws it. Ribbons and sprites share one vertex layout and one shader, told apart
 * by a mode stored in each vertex. The gathering lists are members, so their memory is reused from
 * frame to frame. Init must succeed before Draw.
 */
#include "platform/render/effects_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/trail.h"

namespace platform {
namespace {

// The mode travels in the w of the position, which is why the position is rebuilt with w = 1. It
// is `flat`, so it reaches the fragment shader without interpolation.
const char* const kEffectsVertex = R"(
layout(location = 0) in vec4 aPositionMode;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
flat out float vMode;
void main() {
    vColor = aColor;
    vUv = aUv.xy;
    vMode = aPositionMode.w;
    gl_Position = uViewProjection * vec4(aPositionMode.xyz, 1.0);
}
)";

const char* const kEffectsFragment = R"(
in vec4 vColor;
in vec2 vUv;
flat in float vMode;
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (vMode < 0.5) alpha *= smoothstep(1.0, 0.55, length(vUv * 2.0 - 1.0));
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// The two modes must stay on opposite sides of the 0.5 that the fragment shader compares with.
constexpr float kModeSprite = 0;
constexpr float kModeRibbon = 1;
// Skid marks float this far above the ground they were laid on.
constexpr float kRibbonLift = 0.04f;

}  // namespace

bool EffectsRenderer::Init() {
    _program = gl::BuildProgram("effects", kEffectsVertex, kEffectsFragment);
    if (!_program) return false;
    // Room for 1365 quads of six vertices before the list has to grow.
    constexpr std::size_t kInitialVertices = 8192;
    _vertices.reserve(kInitialVertices);
    _systems.reserve(64);
    _trails.reserve(64);
    _buffer.Create(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kInitialVertices * sizeof(Vertex)));
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.buffer);
    // Three attributes of four floats at byte offsets 0, 16 and 32. Vertex must keep its twelve
    // floats in this order: position and mode, colour, texture coordinates and padding.
    for (GLuint location = 0; location < 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(location * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    return true;
}

void EffectsRenderer::Shutdown() {
    _buffer.Destroy();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
    _vao = _program = 0;
}

// Corners must run around the outline, since the quad is split into the triangles 0-1-2 and 0-2-3.
// There is no index buffer, so corners 0 and 2 are written twice.
void EffectsRenderer::Quad(const Vector3 (&corners)[4], const Color& color) {
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int index : {0, 1, 2, 0, 2, 3}) {
        const Vector3& p = corners[index];
        _vertices.push_back({p.x, p.y, p.z, kModeSprite, color.r, color.g, color.b, color.a, uvs[index][0],
                             uvs[index][1], 0, 0});
    }
}

// `right` and `up` are expected to be unit vectors; half the size goes each way, so size 2 reaches
// 1 from the centre.
void EffectsRenderer::Sprite(Vector3 centre, Vector3 right, Vector3 up, float size, const Color& color) {
    const Vector3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    Quad({centre - r - u, centre + r - u, centre + r + u, centre - r + u}, color);
}

void EffectsRenderer::Ribbon(const RibbonEnd& a, const RibbonEnd& b) {
    const Vector3 lift(0, kRibbonLift, 0);
    // The order is one side of a, across to its other side, then b on that same side and back,
    // which keeps the outline from crossing itself.
    const Vector3 corners[4] = {
        a.position + lift - a.side * (a.width * 0.5f), a.position + lift + a.side * (a.width * 0.5f),
        b.position + lift + b.side * (b.width * 0.5f), b.position + lift - b.side * (b.width * 0.5f)};
    // Each end gives its colour to its two corners, so the fade between trail points is
    // interpolated along the ribbon.
    const Color* colors[4] = {&a.color, &a.color, &b.color, &b.color};
    for (int index : {0, 1, 2, 0, 2, 3}) {
        const Vector3& p = corners[index];
        const Color& c = *colors[index];
        _vertices.push_back({p.x, p.y, p.z, kModeRibbon, c.r, c.g, c.b, c.a, 0, 0, 0, 0});
    }
}

// A trail's point as a strip end: its side runs across the strip's direction through the point
// (from the point before it to the point after it, within its strip), so bends are mitred.
EffectsRenderer::RibbonEnd EffectsRenderer::TrailEnd(const Trail& trail, int index, float time) const {
    const TrailPoint& point = trail.point(index);
    // The first point of a trail has to be a strip start; otherwise the point at index -1 would be
    // read.
    const bool hasBefore = !point.stripStart;
    const bool hasAfter = index + 1 < trail.pointCount() && !trail.point(index + 1).stripStart;
    const Vector3 before = hasBefore ? trail.point(index - 1).position : point.position;
    const Vector3 after = hasAfter ? trail.point(index + 1).position : point.position;
    Vector3 along = after - before;
    // Only the horizontal direction counts, so ribbons lie flat across their width even on a
    // slope.
    along.y = 0;
    // For points (0,0,0), (1,0,0) and (1,0,1), the middle one has the direction (1,0,1) and the
    // side (0.71,0,-0.71), halfway between the two segments. Points that coincide or differ only
    // in height have no horizontal direction, and normalising zero would give NaN, so a fixed side
    // is used.
    const Vector3 side =
        glm::dot(along, along) > 1e-8f ? glm::normalize(glm::cross(math::Up(), along)) : Vector3(1, 0, 0);
    const float age = time - point.birthTime;
    Color color = trail.color;
    // Alpha falls evenly to zero over the trail's time: at age 0.5 of 2 seconds, 0.75 is left. The
    // lower bound on the time avoids dividing by zero.
    color.a *= std::clamp(1 - age / std::max(trail.time, 1e-3f), 0.0f, 1.0f);
    return {point.position, side, trail.WidthAt(age), color};
}

void EffectsRenderer::GatherParticles(const ViewState& view) {
    _systems.clear();
    FindObjectsOfType<ParticleSystem>(_systems);
    // The view's own axes in world space, so that sprites built on them face the camera.
    const Vector3 right = view.rotation * math::Right();
    const Vector3 up = view.rotation * math::Up();
    const Vector3 forward = view.rotation * math::Forward();
    for (const ParticleSystem* system : _systems) {
        if (!system->enabled() || system->particleCount() == 0) continue;
        const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
        const Matrix4x4& toWorld = system->transform().localToWorldMatrix();
        const std::vector<Particle>& particles = system->particles();
        // The loop is bounded by particleCount, not by the size of the vector.
        for (int i = 0; i < system->particleCount(); ++i) {
            const Particle& particle = particles[static_cast<std::size_t>(i)];
            // Local particles are stored relative to their system; the fourth component of 1 lets
            // the matrix apply its translation too. Their velocity is not transformed, and they
            // are drawn as plain sprites below.
            Vector3 position = local ? Vector3(toWorld * Vector4(particle.position, 1)) : particle.position;
            if (system->velocityStretch > 0 && !local)
                StretchedSprite(position, particle, system->velocityStretch, forward, right, up);
            else
                Sprite(position, right, up, particle.size, particle.color);
        }
    }
}

// A particle drawn as a streak: as wide as its size and as long as the way it moves across the
// view in `stretch` seconds.
void EffectsRenderer::StretchedSprite(Vector3 centre, const Particle& particle, float stretch,
                                      Vector3 forward, Vector3 right, Vector3 up) {
    // Removes the part of the velocity along the view direction, so a particle flying straight at
    // the camera does not stretch.
    const Vector3 across = particle.velocity - forward * glm::dot(particle.velocity, forward);
    const float speed = glm::length(across);
    // Too slow to have a usable direction, and the division below needs a speed above zero.
    if (speed < 1e-3f) {
        Sprite(centre, right, up, particle.size, particle.color);
        return;
    }
    const Vector3 along = across / speed;
    // With size 0.2, speed 10 and a stretch of 0.05 the streak is 0.2 + 0.5 = 0.7 long and 0.2
    // wide.
    const Vector3 r = along * ((particle.size + speed * stretch) * 0.5f);
    const Vector3 u = glm::cross(forward, along) * (particle.size * 0.5f);
    Quad({centre - r - u, centre + r - u, centre + r + u, centre - r + u}, particle.color);
}

void EffectsRenderer::GatherTrails(float time) {
    _trails.clear();
    FindObjectsOfType<Trail>(_trails);
    for (const Trail* trail : _trails) {
        // A ribbon needs two ends, so a single point draws nothing.
        if (!trail->enabled() || trail->pointCount() < 2) continue;
        RibbonEnd from = TrailEnd(*trail, 0, time);
        for (int i = 1; i < trail->pointCount(); ++i) {
            const RibbonEnd to = TrailEnd(*trail, i, time);
            // No quad leads into a strip start, which leaves the gap between two strips. `from`
            // still moves on, so the new strip begins at this point.
            if (!trail->point(i).stripStart) Ribbon(from, to);
            from = to;
        }
    }
}

void EffectsRenderer::Draw(const ViewState& view, float time) {
    _drawCalls = 0;
    _vertices.clear();
    // Trails are added first, so particles blend over them where both pass the depth test.
    GatherTrails(time);
    GatherParticles(view);
    if (_vertices.empty()) return;
    _buffer.Upload(GL_ARRAY_BUFFER, _vertices.data(),
                   static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)));
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid geometry but do not write depth, so overlapping transparent
    // quads do not cut each other out.
    glDepthMask(GL_FALSE);
    // Ribbons and streaks may face either way depending on their direction, so both sides are
    // drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniformMatrix4fv(glGetUniformLocation(_program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    // Must be turned back on: while the mask is off, later passes cannot write depth and even
    // clearing the depth buffer has no effect.
    glDepthMask(GL_TRUE);
    ++_drawCalls;
}

}  // namespace platform
