// FacesTextureSettings: a face atlas of FaceXCount x FaceYCount cells, each FaceXOffset x
// FaceYOffset texture units. FacesTextureExtention::GetRandomFace picks the texture offset of one
// cell, column then row, from the engine's random.
#pragma once

#include "platform/object/math.h"

struct FacesTextureSettings {
    float FaceXOffset = 0.25f;
    float FaceYOffset = 0.25f;
    int FaceXCount = 4;
    int FaceYCount = 4;
};

namespace FacesTextureExtention {

platform::Vector2 GetRandomFace(const FacesTextureSettings& settings);

}  // namespace FacesTextureExtention
