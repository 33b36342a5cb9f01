/*
 * Each LateUpdate turns the zone timer's remaining time into a whole number and, when it differs
 * from the last one kept in _shown, writes it to the labels.
 */
#include "round/countdown_seconds.h"

#include <charconv>
#include <cmath>

#include "platform/reflect/registry.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/game_gui.h"
#include "round/safe_zone_timer.h"

VANTOR_REGISTER_COMPONENT(CountdownSeconds) {
    type.Field("Labels", &CountdownSeconds::Labels);
}

int CountdownSeconds::ShownSeconds(float remaining) {
    // Taking off 1e-4 first absorbs float noise: 2.00005 shows 2, while 2.3 still shows 3.
    return remaining > 0 ? static_cast<int>(std::ceil(remaining - 1e-4f)) : 0;
}

void CountdownSeconds::LateUpdate() {
    const GameGUI* gui = GameGUI::Instance();
    const SafeZoneTimer* timer = gui ? gui->SafeZoneTimer.get() : nullptr;
    if (!timer) return;
    const int seconds = ShownSeconds(timer->Timer());
    // _shown starts at -1, which ShownSeconds cannot return, so the first number is written.
    if (seconds == _shown) return;
    _shown = seconds;
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
    for (const platform::Ref<platform::TextMesh3D>& label : Labels)
        if (platform::TextMesh3D* text = label.get()) text->text.assign(digits, end);
}
