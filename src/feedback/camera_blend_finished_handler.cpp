/*
 * Waits for a camera switch by polling: SwitchCamera stores the awaited camera and enables the
 * component, and Update then checks the brain found in Start until it can raise the event and go
 * idle.
 */
#include "feedback/camera_blend_finished_handler.h"

#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/run/engine_owned.h"

VANTOR_REGISTER_COMPONENT(CameraBlendFinishedHandler) {}

namespace {
// Shared by every handler, created once per run.
struct BlendFinished {
    platform::Event<> event;
};
}  // namespace

platform::Event<>& CameraBlendFinishedHandler::OnBlendFinished() {
    return platform::EngineOwned<BlendFinished>().event;
}

void CameraBlendFinishedHandler::Start() {
    _cameraBrain = gameObject().GetComponent<platform::CameraBrain>();
}

void CameraBlendFinishedHandler::SwitchCamera(platform::VirtualCamera* nextCam) {
    SetEnabled(true);
    _nextCamera = nextCam;
}

void CameraBlendFinishedHandler::Update() {
    const platform::CameraBrain* brain = _cameraBrain.get();
    if (!brain) {
        SetEnabled(false);
        return;
    }
    // Not blending is no proof of arrival, since the previous camera may still be the live one;
    // the awaited camera must be live too.
    if (brain->IsBlending() || !brain->IsLive(_nextCamera.get())) return;
    OnBlendFinished().Invoke();
    SetEnabled(false);
}
