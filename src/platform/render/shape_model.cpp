/*
 * Registers the shape model's enums and records by field name, each name bound to the member that
 * holds its value. A model is one list of parts.
 */
#include "platform/render/shape_model.h"

#include "platform/reflect/registry.h"

namespace platform {

// The numbers equal the enumerators' values in the header, so a reordered or added enumerator has
// to be changed in both places.
VANTOR_REGISTER_ENUM(ShapePartKind, {"Block", 0}, {"Cylinder", 1}, {"Arch", 2});
VANTOR_REGISTER_ENUM(ShapePaint, {"Body", 0}, {"Trim", 1}, {"Own", 2});
VANTOR_REGISTER_ENUM(ShapeAxis, {"X", 0}, {"Y", 1}, {"Z", 2});

VANTOR_REGISTER_RECORD(platform::ShapePart) {
    type.Field("kind", &ShapePart::kind);
    type.Field("size", &ShapePart::size);
    type.Field("center", &ShapePart::center);
    type.Field("bevel", &ShapePart::bevel);
    type.Field("top", &ShapePart::top);
    type.Field("topShift", &ShapePart::topShift);
    type.Field("axis", &ShapePart::axis);
    type.Field("radius", &ShapePart::radius);
    type.Field("thickness", &ShapePart::thickness);
    type.Field("segments", &ShapePart::segments);
    type.Field("paint", &ShapePart::paint);
    type.Field("color", &ShapePart::color);
}

VANTOR_REGISTER_RECORD(platform::ShapeModel) {
    type.Field("parts", &ShapeModel::parts);
}

}  // namespace platform
