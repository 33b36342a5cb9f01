// CameraBlendFinishedHandler: watches the camera rig switch to another virtual camera and raises
// the shared OnBlendFinished once that camera is live and the blend is over. SwitchCamera enables
// it; it disables itself when done (or when there is no brain). Main thread only.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class CameraBrain;
class VirtualCamera;
}  // namespace platform

class CameraBlendFinishedHandler : public platform::Component {
public:
    // Shared by every handler, for the whole run.
    static platform::Event<>& OnBlendFinished();

    platform::Ref<platform::CameraBrain> _cameraBrain;
    platform::Ref<platform::VirtualCamera> _nextCamera;

    void Start() override;
    void SwitchCamera(platform::VirtualCamera* nextCam);
    void Update() override;
};
