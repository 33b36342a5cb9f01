/*
 * Keeps one RenderLook, built on first use; Reset overwrites it in place, so references stay
 * valid.
 */
#include "platform/render/render_settings.h"

namespace platform {
namespace {
RenderLook& State() {
    static RenderLook look;
    return look;
}
}  // namespace

RenderLook& RenderSettings::look() {
    return State();
}
void RenderSettings::Reset() {
    State() = RenderLook{};
}

}  // namespace platform
