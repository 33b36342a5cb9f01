// Procedural low-poly geometry for the MeshRenderer shapes: unit shapes filling the cube
// [-0.5, 0.5]^3 as plain triangle lists, wound counter-clockwise seen from outside. Each vertex
// carries a trim weight (0 takes the renderer's colour, 1 its trim colour). Normals are left to
// the shader (flat shading from the surface's slope), so shared vertices never smooth an edge.
#pragma once

#include <vector>

#include "platform/render/mesh_renderer.h"

namespace platform {

struct MeshVertex {
    float x, y, z;
    float trim;
};

// Replaces `out` with the shape's triangles; `segments` as MeshRenderer::EffectiveSegments gives.
void BuildShapeMesh(MeshShape shape, int segments, std::vector<MeshVertex>& out);

}  // namespace platform
