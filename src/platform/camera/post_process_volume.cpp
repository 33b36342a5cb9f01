/*
 * Folds the looks of the volumes under a root into one look. Evaluate starts from a default
 * PostProcessLook and hands it by reference to Blend, which walks the tree depth first and moves
 * it towards one volume after another through Lerp. Order matters: a volume at weight 1 replaces
 * what was blended before it.
 */
#include "platform/camera/post_process_volume.h"

#include <algorithm>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

namespace platform {

VANTOR_REGISTER_RECORD(PostProcessLook) {
    type.Field("saturation", &PostProcessLook::saturation);
    type.Field("exposure", &PostProcessLook::exposure);
    type.Field("contrast", &PostProcessLook::contrast);
    type.Field("colorFilter", &PostProcessLook::colorFilter);
    type.Field("vignetteColor", &PostProcessLook::vignetteColor);
    type.Field("vignetteIntensity", &PostProcessLook::vignetteIntensity);
}

VANTOR_REGISTER_COMPONENT(PostProcessVolume) {
    type.Field("weight", &PostProcessVolume::weight);
    type.Field("look", &PostProcessVolume::look);
}

namespace {
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

void Blend(const GameObject& object, PostProcessLook& look) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        auto* volume = dynamic_cast<const PostProcessVolume*>(component.get());
        // Lerp does not limit t, so the weight is clamped here. From saturation 1, two volumes of
        // saturation 0 at weight 0.5 give 0.5 and then 0.25.
        if (volume && volume->enabled())
            look = look.Lerp(volume->look, std::clamp(volume->weight, 0.0f, 1.0f));
    }
    // Children come after the object's own volumes, so their looks blend over the parent's.
    for (Transform* child : object.transform().children()) Blend(child->gameObject(), look);
}
}  // namespace

PostProcessLook PostProcessLook::Lerp(const PostProcessLook& other, float t) const {
    // Starts from the defaults, so a new field must be mixed below or it falls back to its default
    // at each blend.
    PostProcessLook mixed;
    mixed.saturation = Mix(saturation, other.saturation, t);
    mixed.exposure = Mix(exposure, other.exposure, t);
    mixed.contrast = Mix(contrast, other.contrast, t);
    mixed.colorFilter = Mix(colorFilter, other.colorFilter, t);
    mixed.vignetteColor = Mix(vignetteColor, other.vignetteColor, t);
    mixed.vignetteIntensity = Mix(vignetteIntensity, other.vignetteIntensity, t);
    return mixed;
}

PostProcessLook PostProcessStack::Evaluate(const Transform& root) {
    PostProcessLook look;
    Blend(root.gameObject(), look);
    return look;
}

}  // namespace platform
