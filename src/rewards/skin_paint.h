// SkinPaint: gives a car built from a shared template its skin's paint. Every mesh renderer of the
// object's tree whose colour (or trim colour) is the template's BaseBodyColor takes BodyColor, and
// whose colour (or trim colour) is BaseTrimColor takes TrimColor; tyres, glass and lights keep
// theirs. The shared template sets the base colours, each skin's template only its own two
// (an instance's root component takes the fields it names). A colour with zero alpha is unset: an
// unset base matches nothing and an unset paint leaves the base as it is. Applied once, when the
// car is built.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

class SkinPaint : public platform::Component {
public:
    platform::Color BaseBodyColor{0, 0, 0, 0};
    platform::Color BaseTrimColor{0, 0, 0, 0};
    platform::Color BodyColor{0, 0, 0, 0};
    platform::Color TrimColor{0, 0, 0, 0};

    void Awake() override;
};
