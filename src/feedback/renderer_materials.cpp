/*
 * Turns a material number into the mesh renderer at that place among the object's own renderers.
 */
#include "feedback/renderer_materials.h"

#include <vector>

#include "platform/object/game_object.h"
#include "platform/render/mesh_renderer.h"

platform::MeshRenderer* RendererMaterial(const platform::GameObject& object, int index) {
    // Rejected before the cast below, which would turn a negative number into a huge index.
    if (index < 0) return nullptr;
    std::vector<platform::MeshRenderer*> renderers;
    object.GetComponents(renderers);
    return static_cast<std::size_t>(index) < renderers.size() ? renderers[static_cast<std::size_t>(index)]
                                                              : nullptr;
}
