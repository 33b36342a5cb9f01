// Post-processing looks, as data: a PostProcessVolume holds one look (colour grading and a
// vignette) and a weight in [0, 1]. The looks of a camera are volumes on it or under it, switched
// and faded by the camera's animator (its "alpha" tracks write a volume's weight, "active" tracks
// switch it), so a look change is an animator state: "postProcessIdle", "postProcessFail", and the
// countdown pulse. PostProcessStack::Evaluate blends the enabled volumes under a root by weight,
// in tree order, over the neutral look; the renderer applies the result.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

class Transform;

struct PostProcessLook {
    // 1 = unchanged colour, 0 = grey.
    float saturation = 1;
    // Stops of brightness (0 = unchanged).
    float exposure = 0;
    float contrast = 1;
    Color colorFilter{1, 1, 1, 1};
    Color vignetteColor{0, 0, 0, 1};
    // 0 = no vignette.
    float vignetteIntensity = 0;

    // From this look towards `other` by t.
    PostProcessLook Lerp(const PostProcessLook& other, float t) const;
};

class PostProcessVolume final : public Component {
public:
    float weight = 1;
    PostProcessLook look;
};

class PostProcessStack {
public:
    // The blended look of the enabled volumes on active objects at or under `root`.
    static PostProcessLook Evaluate(const Transform& root);
};

}  // namespace platform
