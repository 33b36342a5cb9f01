/*
 * Registers the atlas layout and turns a randomly drawn cell into a texture offset.
 */
#include "feedback/faces_texture_settings.h"

#include "platform/random/random.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(FacesTextureSettings) {
    type.Field("FaceXOffset", &FacesTextureSettings::FaceXOffset);
    type.Field("FaceYOffset", &FacesTextureSettings::FaceYOffset);
    type.Field("FaceXCount", &FacesTextureSettings::FaceXCount);
    type.Field("FaceYCount", &FacesTextureSettings::FaceYCount);
}

namespace FacesTextureExtention {

platform::Vector2 GetRandomFace(const FacesTextureSettings& settings) {
    // Column is drawn before row; swapping them would change the face a given random sequence
    // yields. With steps of 0.25, column 2 and row 3 give (0.5, 0.75).
    const int column = platform::Random::Range(0, settings.FaceXCount);
    const int row = platform::Random::Range(0, settings.FaceYCount);
    return {settings.FaceXOffset * static_cast<float>(column),
            settings.FaceYOffset * static_cast<float>(row)};
}

}  // namespace FacesTextureExtention
