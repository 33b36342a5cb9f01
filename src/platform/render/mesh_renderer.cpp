/*
 * Registers the renderer's fields, keeps the list of enabled renderers and resolves settings into
 * the values in effect. Enabled() hands out the live list, so enabling or disabling a renderer
 * while walking it invalidates the walk.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/reflect/registry.h"
#include "platform/render/shape_model.h"
#include "platform/run/engine_owned.h"

namespace platform {

VANTOR_REGISTER_ENUM(MeshShape, {"Box", 0}, {"Cylinder", 1}, {"Ramp", 2}, {"Wheel", 3}, {"Plane", 4},
                     {"Sphere", 5}, {"Model", 6});
VANTOR_REGISTER_ENUM(MaterialKind, {"Lit", 0}, {"Unlit", 1}, {"Water", 2}, {"Zone", 3}, {"Ground", 4});

VANTOR_REGISTER_COMPONENT(platform::MeshRenderer) {
    type.Field("shape", &MeshRenderer::shape);
    type.Field("model", &MeshRenderer::model);
    type.Field("size", &MeshRenderer::size);
    type.Field("center", &MeshRenderer::center);
    type.Field("color", &MeshRenderer::color);
    type.Field("trimColor", &MeshRenderer::trimColor);
    type.Field("material", &MeshRenderer::material);
    type.Field("segments", &MeshRenderer::segments);
    type.Field("castShadows", &MeshRenderer::castShadows);
    type.Field("textureOffset", &MeshRenderer::textureOffset);
}

namespace {
constexpr int kMaxSegments = 64;
constexpr int kMinSegments = 3;

std::vector<MeshRenderer*>& EnabledRenderers() {
    return EngineOwned<std::vector<MeshRenderer*>>();
}

int DefaultSegments(MeshShape shape) {
    switch (shape) {
        case MeshShape::Cylinder:
            return 16;
        case MeshShape::Wheel:
            return 12;
        case MeshShape::Sphere:
            return 12;
        default:
            // Zero marks a shape without round sides.
            return 0;
    }
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    return EnabledRenderers();
}

void MeshRenderer::OnEnable() {
    // Forgets poses from before a disable, so motion is not interpolated from an old place.
    recordedPoses = 0;
    EnabledRenderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& renderers = EnabledRenderers();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

Color MeshRenderer::EffectiveTrimColor() const {
    // The whole trim colour is replaced, alpha included, so an unset trim follows a translucent
    // color.
    return trimColor.a > 0 ? trimColor : color;
}

int MeshRenderer::EffectiveSegments() const {
    const int fallback = DefaultSegments(shape);
    if (fallback == 0) return 0;
    if (segments <= 0) return fallback;
    // For a Cylinder, 0 gives 16, 2 gives 3 and 100 gives 64.
    return std::clamp(segments, kMinSegments, kMaxSegments);
}

bool MeshRenderer::IsTranslucent() const {
    // One translucent colour is enough to make the whole renderer translucent.
    return material == MaterialKind::Zone || color.a < 1 || EffectiveTrimColor().a < 1;
}

Matrix4x4 MeshRenderer::ShapeMatrix() const {
    // Scaling acts on the vertex first: x 0.5 with size 4 and centre 1 lands at 3.
    return glm::scale(glm::translate(Matrix4x4(1), center), size);
}

}  // namespace platform
