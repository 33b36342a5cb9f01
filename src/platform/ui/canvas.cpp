/*
 * Derives one uniform scale from the screen size and a canvas's reference resolution, and folds
 * the CanvasGroups on a node's ancestor chain into a single answer. RootSpace builds on
 * scaleFactor, and both are worked out afresh on every call, so a resized screen or changed field
 * shows at the next call. Enabling a canvas registers it with the scene's UiEventSystem and
 * disabling it takes it out again.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/reflect/registry.h"
#include "platform/ui/ui_event_system.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

VANTOR_REGISTER_COMPONENT(platform::CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
// Both sides must be above zero because scaleFactor divides by them and takes logarithms.
bool UsableReference(Vector2 reference) {
    return reference.x > 0 && reference.y > 0;
}
}  // namespace

float Canvas::scaleFactor() const {
    if (!UsableReference(referenceResolution)) return 1;
    float match = math::Clamp01(matchWidthOrHeight);
    // With a 1080 x 1920 reference on a 2160 x 1920 screen the logs are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(math::LerpUnclamped(logWidth, logHeight, match));
}

UiSpace Canvas::RootSpace() const {
    float scale = scaleFactor();
    UiSpace space;
    space.rect = {0, 0, static_cast<float>(Screen::width()) / scale,
                  static_cast<float>(Screen::height()) / scale};
    space.scale = {scale, scale};
    return space;
}

void Canvas::OnEnable() {
    if (!UsableReference(referenceResolution))
        Debug::LogError("Canvas '" + gameObject().name +
                        "' has an unusable reference resolution; it is drawn unscaled");
    gameObject().scene().System<UiEventSystem>().Register(*this);
}

void Canvas::OnDisable() {
    // FindSystem may return null, in which case there is nothing to unregister from.
    if (UiEventSystem* system = gameObject().scene().FindSystem<UiEventSystem>()) system->Unregister(*this);
}

bool CanvasGroup::AllowsInteraction(const Transform& node) {
    for (const Transform* current = &node; current; current = current->parent()) {
        const CanvasGroup* group = current->gameObject().GetComponent<CanvasGroup>();
        // One blocking group settles it: an interactable group nested below cannot lift the block.
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

float CanvasGroup::CombinedAlpha(const Transform& node) {
    float alpha = 1;
    for (const Transform* current = &node; current; current = current->parent()) {
        const CanvasGroup* group = current->gameObject().GetComponent<CanvasGroup>();
        // Nested groups compound, so 0.5 inside 0.5 gives 0.25; a disabled group counts as 1.
        if (group && group->enabled()) alpha *= group->alpha;
    }
    return alpha;
}

}  // namespace platform
