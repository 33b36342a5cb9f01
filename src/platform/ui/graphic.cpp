/*
 * Registers the graphic components and their enums for reflection by name, and combines a
 * graphic's own alpha with that of its groups. The derived types name Graphic as their base, so
 * color and raycastTarget are listed once.
 */
#include "platform/ui/graphic.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/canvas.h"

namespace platform {

// The numbers repeat the header's enumerator values, so Filled is 3 with nothing at 1 or 2; change
// both together.
VANTOR_REGISTER_ENUM(ImageType, {"Simple", 0}, {"Filled", 3});
VANTOR_REGISTER_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
                     {"Radial360", 4});
VANTOR_REGISTER_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                     {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                     {"LowerRight", 8});

VANTOR_REGISTER_COMPONENT(platform::Graphic) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

VANTOR_REGISTER_COMPONENT(platform::Image) {
    type.Base<Graphic>();
    type.Field("sprite", &Image::sprite);
    type.Field("imageType", &Image::imageType);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillAmount", &Image::fillAmount);
}

VANTOR_REGISTER_COMPONENT(platform::RawImage) {
    type.Base<Graphic>();
    type.Field("texture", &RawImage::texture);
}

VANTOR_REGISTER_COMPONENT(platform::Text) {
    type.Base<Graphic>();
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
    type.Field("outline", &Text::outline);
}

// A color.a of 0.8 under two enabled groups of 0.5 gives 0.2; a group on the graphic's own object
// counts too.
float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::CombinedAlpha(transform());
}

}  // namespace platform
