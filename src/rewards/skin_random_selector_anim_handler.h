// SkinRandomSelectorAnimHandler: sits on the animated selector frame inside a SkinButton. The
// frame's final "SkinSelectorTrippleBlink" animation calls UnlockSkin through an animation event,
// so the skin the random purchase picked is unlocked and worn as the triple blink plays out.
#pragma once

#include "platform/object/component.h"

class SkinRandomSelectorAnimHandler : public platform::Component {
public:
    // The SkinButton among the parents of this object unlocks its skin; logged when there is none.
    void UnlockSkin();
};
