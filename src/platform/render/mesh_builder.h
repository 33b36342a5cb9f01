// Procedural low-poly geometry for the MeshRenderer shapes: unit shapes filling the cube
// [-0.5, 0.5]^3 (and data-described models in their own metres) as plain triangle lists, wound
// counter-clockwise seen from outside. Each vertex carries a trim weight (0 takes the renderer's
// colour, 1 its trim colour) and an own colour that, when its alpha is set, is shown instead of
// either. Normals are left to the shader (flat shading from the surface's slope), so shared
// vertices never smooth an edge.
#pragma once

#include <vector>

#include "platform/render/mesh_renderer.h"

namespace platform {

struct ShapeModel;

struct MeshVertex {
    float x, y, z;
    float trim;
    float r = 0, g = 0, b = 0, a = 0;
};

// Replaces `out` with the shape's triangles; `segments` as MeshRenderer::EffectiveSegments gives.
// A Model without its asset is left empty (BuildModelMesh builds it).
void BuildShapeMesh(MeshShape shape, int segments, std::vector<MeshVertex>& out);
// Replaces `out` with the model's parts, in the model's metres.
void BuildModelMesh(const ShapeModel& model, std::vector<MeshVertex>& out);

}  // namespace platform
