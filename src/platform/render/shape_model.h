// ShapeModel: a mesh described as data (an asset under meshes/), for shapes with more character
// than one primitive: a car body with bevelled blocks, wheel arches, bumpers and lights. A
// MeshRenderer whose shape is Model draws it; the renderer builds it once and shares it between
// every renderer that names the same asset.
//
// Parts are in the model's own metres (the renderer's size scales them, its center moves them):
//   Block     a box of `size` around `center` whose edges are bevelled by `bevel`; its top face is
//             `top` times the bottom one (x and z) and shifted by `topShift` along z, so one block
//             makes a wedge nose, a sloped windscreen or a leaning bar.
//   Cylinder  diameters and length from `size`, its axis along `axis`; `segments` sides.
//   Arch      a wheel arch: a half ring over an axle along x at `center`, `radius` inside,
//             `thickness` deep, size.x wide.
// Each part takes the renderer's colour (paint Body), its trim colour (Trim) or its own `color`
// (Own: glass, lights, grilles, tyres that no skin repaints).
#pragma once

#include <vector>

#include "platform/object/math.h"

namespace platform {

enum class ShapePartKind { Block = 0, Cylinder = 1, Arch = 2 };
enum class ShapePaint { Body = 0, Trim = 1, Own = 2 };
enum class ShapeAxis { X = 0, Y = 1, Z = 2 };

struct ShapePart {
    ShapePartKind kind = ShapePartKind::Block;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    float bevel = 0;
    Vector2 top{1, 1};
    float topShift = 0;
    ShapeAxis axis = ShapeAxis::Y;
    float radius = 0.5f;
    float thickness = 0.1f;
    int segments = 12;
    ShapePaint paint = ShapePaint::Body;
    Color color{1, 1, 1, 1};
};

struct ShapeModel {
    std::vector<ShapePart> parts;
};

}  // namespace platform
