// Canvas: the root of a UI tree. Its rectangle is the whole screen, measured in reference units:
// the layout is authored for a 1080 x 1920 portrait reference and scaled to Screen::width/height
// by a factor that matches the width, the height or a blend of both (logarithmic, so a blend of
// 0.5 treats halving one side like doubling the other). Every Canvas is a root of its own, nested
// ones included; among canvases a higher sortingOrder draws (and takes pointer hits) on top, equal
// orders stack in the order they were enabled. An enabled canvas registers with its scene's
// UiEventSystem, which is created with the first canvas.
//
// CanvasGroup: fades and gates a whole subtree. Alphas multiply down the tree; interactable=false
// disables every pointer handler below; blocksRaycasts=false makes the subtree invisible to
// pointer hits (clicks pass through to what lies beneath).
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas final : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Screen pixels per reference unit (1 when the reference resolution is unusable).
    float scaleFactor() const;
    UiSpace RootSpace() const;

    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every enabled group from `node` up to the root lets pointer handlers act.
    static bool AllowsInteraction(const Transform& node);
    // The product of the enabled groups' alphas from `node` up to the root.
    static float CombinedAlpha(const Transform& node);
};

}  // namespace platform
