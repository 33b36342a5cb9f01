/*
 * Registers the label's fields for reflection and moves the label along with the object it
 * follows.
 */
#include "platform/ui/text_mesh_3d.h"

#include "platform/object/transform.h"
#include "platform/reflect/registry.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::TextMesh3D) {
    type.Field("text", &TextMesh3D::text);
    type.Field("color", &TextMesh3D::color);
    type.Field("characterSize", &TextMesh3D::characterSize);
    type.Field("minPixelSize", &TextMesh3D::minPixelSize);
    type.Field("maxPixelSize", &TextMesh3D::maxPixelSize);
    type.Field("anchor", &TextMesh3D::anchor);
    type.Field("follow", &TextMesh3D::follow);
    type.Field("offset", &TextMesh3D::offset);
}

void TextMesh3D::LateUpdate() {
    // With follow unset the label keeps its own position. A followed object at (5, 0, 2) and
    // offset (0, 3, 0) put it at (5, 3, 2).
    if (const Transform* followed = follow.get()) transform().SetPosition(followed->position() + offset);
}

}  // namespace platform
