// Graphics of the UI tree: Image (a sprite by name, a colour, and a fill for bars and radial
// timers), RawImage (a camera's picture) and Text (a string with size, colour and alignment).
// Each fills its object's RectTransform rectangle. They are data the renderer draws each frame
// and the UiEventSystem hit-tests (raycastTarget); changing a field needs no other call. Image is
// a raycast target by default; Text is not, so labels laid over buttons never swallow their taps.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // color.a times the alphas of the CanvasGroups above.
    float EffectiveAlpha() const;
    // Whether the UiEventSystem may hit it now.
    bool IsRaycastTarget() const { return raycastTarget && isActiveAndEnabled(); }
};

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Graphic {
public:
    // A sprite name the renderer resolves; empty draws a plain rectangle of `color`.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Edge or angle the fill starts from (0 = left / bottom / first quadrant).
    int fillOrigin = 0;
    // Fraction shown when type is Filled; values outside [0, 1] draw as the nearest bound.
    float fillAmount = 1;
};

// Shows a render texture (a camera's picture: the camera whose targetTexture names it) over its
// rectangle, tinted by `color`, with the interface's rounded corners; nothing while no camera
// draws into that texture.
class RawImage final : public Graphic {
public:
    std::string texture;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Width of a dark rim around the letters, in the canvas's units (0: none, only a soft shadow).
    float outline = 0;
};

}  // namespace platform
