/*
 * Holds the one resolver that turns a sprite name into a picture, and builds picture parts from a
 * tree of mesh renderers. The resolver sits with its owner in a single engine-owned record, which
 * setting, clearing and resolving all go through.
 */
#include "platform/render/sprite_pictures.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/run/engine_owned.h"

namespace platform::SpritePictures {
namespace {
struct Registered {
    const void* owner = nullptr;
    Resolver resolver;
};

Registered& Current() {
    return EngineOwned<Registered>();
}
}  // namespace

void SetResolver(const void* owner, Resolver resolver) {
    Current() = {owner, std::move(resolver)};
}

// An owner that was already replaced changes nothing here, so a late clear cannot remove its
// successor's resolver.
void ClearResolver(const void* owner) {
    if (Current().owner == owner) Current() = {};
}

// With no resolver set the empty function tests false, and calling it would throw.
bool Resolve(std::string_view sprite, SpritePicture& picture) {
    const Resolver& resolver = Current().resolver;
    return resolver && resolver(sprite, picture);
}

void Capture(const GameObject& root, SpritePicture& picture) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers);
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->enabled()) continue;
        const Transform& transform = renderer->transform();
        PicturePart part;
        part.shape = renderer->shape;
        part.segments = renderer->EffectiveSegments();
        part.model = renderer->model;
        // Applied right to left: shape matrix, scale, rotation, then world position.
        part.transform = glm::translate(Matrix4x4(1), transform.position()) *
                         glm::mat4_cast(transform.rotation()) *
                         glm::scale(Matrix4x4(1), transform.lossyScale()) * renderer->ShapeMatrix();
        part.color = renderer->color;
        part.trimColor = renderer->EffectiveTrimColor();
        picture.parts.push_back(std::move(part));
    }
}

}  // namespace platform::SpritePictures
