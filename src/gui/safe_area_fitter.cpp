/*
 * Lays each target over its parent every frame, less the height BottomInset reads from the banner
 * while that is active in the hierarchy; LateUpdate turns the height into size and position.
 */
#include "gui/safe_area_fitter.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/rect_transform.h"

VANTOR_REGISTER_COMPONENT(SafeAreaFitter) {
    type.Field("Banner", &SafeAreaFitter::Banner);
    type.Field("Targets", &SafeAreaFitter::Targets);
}

float SafeAreaFitter::BottomInset() const {
    const platform::RectTransform* banner = Banner.get();
    if (!banner || !banner->gameObject().activeInHierarchy()) return 0;
    return banner->rect().height;
}

void SafeAreaFitter::LateUpdate() {
    const float inset = BottomInset();
    for (const platform::Ref<platform::RectTransform>& target : Targets) {
        platform::RectTransform* rect = target.get();
        if (!rect) continue;
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        // Bottom edge `inset` above the parent's, top edge on the parent's.
        rect->sizeDelta = {0, -inset};
        // The pivot takes only its share of the lift: with inset 100 and pivot.y 0.5 it rises 50,
        // so in a 1000-high parent the 900-high target spans 100 to 1000.
        rect->anchoredPosition = {0, inset * (1 - rect->pivot.y)};
    }
}
