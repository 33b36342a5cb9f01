/*
 * Shows a face by shifting the texture offset of one numbered material; the default and the random
 * choice both go through SetupFace, so its renderer and material checks cover both.
 */
#include "feedback/face_data.h"

#include <string>

#include "feedback/renderer_materials.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"

VANTOR_REGISTER_COMPONENT(FaceData) {
    type.Field("SkinnedMeshRenderer", &FaceData::SkinnedMeshRenderer);
    type.Field("DefaultFace", &FaceData::DefaultFace);
    type.Field("MaterialId", &FaceData::MaterialId);
    type.Field("Random", &FaceData::Random);
    type.Field("FacesTextureSettings", &FaceData::FacesTextureSettings);
    type.Method("SetupRandomFaceForced", &FaceData::SetupRandomFaceForced);
}

void FaceData::Start() {
    SetupFace(DefaultFace);
    // Runs after the default face, so a random cell replaces DefaultFace when Random is set.
    if (Random) SetupRandomFaceForced();
}

void FaceData::SetupFace(platform::Vector2 offset) {
    const platform::MeshRenderer* renderer = SkinnedMeshRenderer.get();
    if (!renderer) return;
    // The offset goes to the MeshRenderer this lookup returns for the material number, which need
    // not be the one SkinnedMeshRenderer refers to.
    platform::MeshRenderer* face = RendererMaterial(renderer->gameObject(), MaterialId);
    if (!face) {
        platform::Debug::LogWarning("FaceData: the renderer of " + renderer->gameObject().name +
                                    " has no material " + std::to_string(MaterialId));
        return;
    }
    face->textureOffset = offset;
}

void FaceData::SetupRandomFaceForced() {
    SetupFace(FacesTextureExtention::GetRandomFace(FacesTextureSettings));
}
