/*
 * Connects a level's camera points to the scene's drift camera once at start; if no camera is
 * found then, nothing is assigned and there is no retry.
 */
#include "round/drift_cam_data.h"

#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "round/drift_camera.h"

VANTOR_REGISTER_COMPONENT(DriftCamData) {
    type.Field("LookAt", &DriftCamData::LookAt);
    type.Field("FollowAt", &DriftCamData::FollowAt);
}

void DriftCamData::Start() {
    DriftCamera* camera = platform::FindObjectOfType<DriftCamera>();
    if (!camera) return;
    camera->LookAtTarget = LookAt;
    camera->PositionTarget = FollowAt;
}
