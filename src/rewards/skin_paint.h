// SkinPaint: gives a car built from a shared template its skin's paint. Every mesh renderer of the
// object's tree whose colour (or trim colour) is the template's BaseBodyColor is a body part, and
// whose colour (or trim colour) is BaseTrimColor a trim part; tyres, glass and lights keep theirs.
// When the car is built the body parts take BodyColor and the trim parts TrimColor (the shared
// template sets the base colours, a skin's template may set its own two: an instance's root
// component takes the fields it names); Paint later gives them another pair, as a colour chosen in
// the garage does. A colour with zero alpha is unset: an unset base matches nothing and an unset
// paint leaves the parts as they are. In the same way a skin's template may give the car another
// body: renderers drawing the template's BaseBodyModel draw BodyModel instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"

namespace platform {
class MeshRenderer;
struct ShapeModel;
}  // namespace platform

class SkinPaint : public platform::Component {
public:
    platform::Color BaseBodyColor{0, 0, 0, 0};
    platform::Color BaseTrimColor{0, 0, 0, 0};
    platform::Color BodyColor{0, 0, 0, 0};
    platform::Color TrimColor{0, 0, 0, 0};
    platform::AssetRef<platform::ShapeModel> BaseBodyModel;
    platform::AssetRef<platform::ShapeModel> BodyModel;

    void Awake() override;
    // Body parts take `body` and trim parts `trim` (an unset colour leaves its parts as they are).
    void Paint(const platform::Color& body, const platform::Color& trim);

private:
    enum Channel : std::uint8_t { kBodyInColor = 1, kTrimInColor = 2, kBodyInTrim = 4, kTrimInTrim = 8 };
    struct Part {
        platform::Ref<platform::MeshRenderer> renderer;
        std::uint8_t channels = 0;
    };
    // Found once, before anything is repainted, so later paints never mistake one colour for another.
    void FindParts();

    std::vector<Part> _parts;
    bool _partsFound = false;
};
