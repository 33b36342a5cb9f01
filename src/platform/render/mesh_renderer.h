// MeshRenderer: what its object looks like, as a procedural low-poly shape the renderer builds once
// and shares between every renderer of the same shape and detail. Pure data: headless runs carry
// it and never read it.
//
// Every shape fills the box `size` centred on `center` (object space, scaled by the transform), so
// a renderer lines up with a BoxCollider of the same size and centre:
//   Box       a cuboid; the top face takes `color`, the other faces `trimColor`.
//   Cylinder  axis along Y, diameters size.x and size.z; the top cap takes `color`, the side and
//             the bottom cap `trimColor`.
//   Ramp      a wedge whose slope rises from the -Z edge (height 0) to the +Z edge (height size.y);
//             the slope takes `color`, the sides, back and bottom `trimColor`.
//   Wheel     a cylinder with its axle along X (width size.x, diameters size.y and size.z); the tread
//             takes `color`, both hubs `trimColor`.
//   Plane     a flat rectangle at the centre's height facing up, size.x by size.z.
//   Sphere    an ellipsoid of diameters `size`; the upper half takes `color`, the lower `trimColor`.
//   Model     the `model` asset's parts (ShapeModel), in its own metres scaled by `size` (1 keeps
//             them as described) around `center`; each part takes `color`, `trimColor` or its own.
// A trim colour with zero alpha means "no trim": those faces take `color` too. A colour whose alpha
// is below 1 (and every Zone material) draws translucent after the opaque scene.
//
// Enabled renderers keep themselves in a process-wide list (OnEnable / OnDisable) that the
// renderer walks; `renderPoses` is the renderer's own record of the object's world pose after the
// last two fixed steps, which motion is interpolated between.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"

namespace platform {

struct ShapeModel;

struct RenderPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool operator==(const RenderPose&) const = default;
};

enum class MeshShape { Box = 0, Cylinder = 1, Ramp = 2, Wheel = 3, Plane = 4, Sphere = 5, Model = 6 };

enum class MaterialKind {
    // Flat-shaded under the sun, the ambient and the fog, casting and receiving shadows.
    Lit = 0,
    // Its colour as it stands (zone edges, markers, glows); fogged, casts no shadow.
    Unlit = 1,
    // Lit, with a gentle ripple pattern that scrolls with `textureOffset`.
    Water = 2,
    // A safe zone on a Cylinder: the wall without its top cap, fading upwards under a bright top
    // edge, and a bright rim on the ground around a faint floor; unlit and translucent by its
    // colour's alpha, casts no shadow.
    Zone = 3,
    // Lit, with broad light and dark patches and fine mottling in world space on its upward faces
    // (open ground: grass, sand, earth).
    Ground = 4,
};

class MeshRenderer final : public Component {
public:
    MeshShape shape = MeshShape::Box;
    // The parts a Model shape draws.
    AssetRef<ShapeModel> model;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    Color color{0.9f, 0.9f, 0.9f, 1};
    Color trimColor{0, 0, 0, 0};
    MaterialKind material = MaterialKind::Lit;
    // Sides of round shapes (cylinder, wheel, sphere); 0 takes the shape's default, at most 64.
    int segments = 0;
    bool castShadows = true;
    // Offset of the material's texture pattern (the water's ripples), in texture units.
    Vector2 textureOffset{0, 0};

    // The trim colour in effect: trimColor, or color when it has no alpha.
    Color EffectiveTrimColor() const;
    // The segment count in effect for this shape.
    int EffectiveSegments() const;
    bool IsTranslucent() const;
    // Object-space placement of the unit shape: translate to `center`, scale by `size`.
    Matrix4x4 ShapeMatrix() const;

    // Previous and latest fixed-step poses, and how many of them are recorded (0 to 2).
    RenderPose renderPoses[2];
    int recordedPoses = 0;

    static const std::vector<MeshRenderer*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
