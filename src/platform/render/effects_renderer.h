// EffectsRenderer: particle systems as soft round sprites facing the camera and trails (skid
// marks) as ribbons laid just above the ground, fading with age; all in one translucent draw,
// depth-tested against the scene but not writing depth. Needs a current GL context.
#pragma once

#include <vector>

#include "platform/object/math.h"
#include "platform/render/gl_program.h"

namespace platform {

class ParticleSystem;
class Trail;
struct Particle;
struct ViewState;

class EffectsRenderer {
public:
    bool Init();
    void Shutdown();
    void Draw(const ViewState& view, float time);
    int drawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        float x, y, z, mode;
        float r, g, b, a;
        float u, v, unused0, unused1;
    };
    // Two triangles of a sprite, its corners anticlockwise from its (0, 0) corner.
    void Quad(const Vector3 (&corners)[4], const Color& color);
    void Sprite(Vector3 centre, Vector3 right, Vector3 up, float size, const Color& color);
    // One piece of a ribbon strip between two points, each with its own sideways direction, so
    // neighbouring pieces share their edge and the strip has no gaps or overlaps at its bends.
    struct RibbonEnd {
        Vector3 position;
        Vector3 side;
        float width;
        Color color;
    };
    void Ribbon(const RibbonEnd& a, const RibbonEnd& b);
    void StretchedSprite(Vector3 centre, const Particle& particle, float stretch, Vector3 forward,
                         Vector3 right, Vector3 up);
    RibbonEnd TrailEnd(const Trail& trail, int index, float time) const;
    void GatherParticles(const ViewState& view);
    void GatherTrails(float time);

    gl::Name _program = 0;
    gl::Name _vao = 0;
    gl::StreamBuffer _buffer;
    std::vector<Vertex> _vertices;
    std::vector<ParticleSystem*> _systems;
    std::vector<Trail*> _trails;
    int _drawCalls = 0;
};

}  // namespace platform
