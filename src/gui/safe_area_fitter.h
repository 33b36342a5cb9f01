// SafeAreaFitter: keeps windows clear of the banner strip at the bottom of the screen. While the
// banner is shown (its object active), every target is stretched over its parent minus the
// banner's height at the bottom, so the window's content (its buttons above all) lays out in the
// space above the strip; while it is hidden the targets cover their parents whole. The banner
// itself stays where the ads layer puts it. Applied in LateUpdate, before the frame is drawn and
// before the next frame's pointer hits. Main thread only.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class RectTransform;
}

class SafeAreaFitter : public platform::Component {
public:
    // The strip kept clear; its rectangle's height is the inset, in its parent's units.
    platform::Ref<platform::RectTransform> Banner;
    // Full-screen window roots.
    std::vector<platform::Ref<platform::RectTransform>> Targets;

    // The inset now in force (0 while the banner is hidden).
    float BottomInset() const;

    void LateUpdate() override;
};
