/*
 * Keeps enabled lights in the order they were enabled, so the sun is the last entry.
 */
#include "platform/render/light.h"

#include <algorithm>
#include <vector>

#include "platform/reflect/registry.h"
#include "platform/run/engine_owned.h"

namespace platform {

VANTOR_REGISTER_ENUM(LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2});

VANTOR_REGISTER_COMPONENT(platform::Light) {
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("shadows", &Light::shadows);
}

namespace {
std::vector<Light*>& EnabledLights() {
    return EngineOwned<std::vector<Light*>>();
}
}  // namespace

Light* Light::sun() {
    // With A enabled before B this gives B, and A again once B is disabled.
    return EnabledLights().empty() ? nullptr : EnabledLights().back();
}

void Light::OnEnable() {
    EnabledLights().push_back(this);
}

void Light::OnDisable() {
    auto& lights = EnabledLights();
    // std::remove keeps the others in order, which sun() relies on.
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

}  // namespace platform
