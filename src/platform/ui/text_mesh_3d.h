// TextMesh3D: a text label in the 3D world (a nickname over a car, a speed read-out). It is drawn
// at its object's pose; when `follow` is set it is moved, after every Update, to the followed
// object's position plus `offset` (world axes), so it need not be that object's child. Text and
// colour are plain fields the renderer reads each frame.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"

namespace platform {

class TextMesh3D final : public Component {
public:
    std::string text;
    Color color;
    // World units per line of text (times the object's scale).
    float characterSize = 1;
    // The size it is drawn at on screen stays within these, in pixels, near and far.
    float minPixelSize = 18;
    float maxPixelSize = 40;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Ref<Transform> follow;
    Vector3 offset{0, 0, 0};

    void LateUpdate() override;
};

}  // namespace platform
