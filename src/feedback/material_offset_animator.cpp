/*
 * Resolves one mesh renderer at start, then writes a time-based texture offset into it every frame
 * unless paused. The axis is read on each update, so it can change while running, whereas the
 * renderer is looked up only in Start.
 */
#include "feedback/material_offset_animator.h"

#include "feedback/renderer_materials.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"

VANTOR_REGISTER_ENUM(OffsetAxis, {"X", 0}, {"Y", 1});

VANTOR_REGISTER_COMPONENT(MaterialOffsetAnimator) {
    type.Field("Axis", &MaterialOffsetAnimator::Axis);
    type.Field("Speed", &MaterialOffsetAnimator::Speed);
    type.Field("MaterialIndex", &MaterialOffsetAnimator::MaterialIndex);
    type.Field("Paused", &MaterialOffsetAnimator::Paused);
    type.Method("PauseAnim", &MaterialOffsetAnimator::PauseAnim);
}

void MaterialOffsetAnimator::Start() {
    MaterialReference = RendererMaterial(gameObject(), MaterialIndex);
    if (!MaterialReference)
        platform::Debug::LogWarning("MaterialOffsetAnimator: the renderer has no material " +
                                    std::to_string(MaterialIndex));
}

void MaterialOffsetAnimator::Update() {
    if (Paused) return;
    // Computed from total time rather than summed per frame, so frame rate does not alter it: a
    // Speed of -0.1 at 30 seconds gives -3.
    Offset = platform::Time::time() * Speed;
    platform::MeshRenderer* renderer = MaterialReference.get();
    if (!renderer) return;
    if (Axis == OffsetAxis::X)
        renderer->textureOffset.x = Offset;
    else
        renderer->textureOffset.y = Offset;
}
