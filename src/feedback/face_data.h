// FaceData: shows one face of a face atlas on a character. The face is the texture offset of the
// material number MaterialId of the character's renderer (material numbers: renderer_materials.h).
// Before the first frame it shows DefaultFace, then a random cell of the atlas when Random is set.
#pragma once

#include "feedback/faces_texture_settings.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class MeshRenderer;
}

class FaceData : public platform::Component {
public:
    platform::Ref<platform::MeshRenderer> SkinnedMeshRenderer;
    platform::Vector2 DefaultFace{0, 0};
    int MaterialId = 1;
    bool Random = false;
    ::FacesTextureSettings FacesTextureSettings;

    // Sets the face material's texture offset; nothing without a renderer, a warning when the
    // renderer's object has no material of that number.
    void SetupFace(platform::Vector2 offset);
    void SetupRandomFaceForced();

    void Start() override;
};
