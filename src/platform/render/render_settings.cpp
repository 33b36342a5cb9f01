/*
 * Hands out the engine-owned RenderLook by reference, so callers change the shared settings
 * directly.
 */
#include "platform/render/render_settings.h"

#include "platform/run/engine_owned.h"

namespace platform {
namespace {
RenderLook& State() {
    return EngineOwned<RenderLook>();
}
}  // namespace

RenderLook& RenderSettings::look() {
    return State();
}

}  // namespace platform
