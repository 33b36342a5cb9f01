// SceneLoaderCanvas: the loading overlay of the loader scene. Initialize waits Delay seconds of
// game time, then loads NextSceneNameBase asynchronously in place of the current scene while the
// progress bar follows the load. The overlay is not persistent: it goes with the loader scene.
// RemindNotificationSender is a scene component without fields or behaviour.
#pragma once

#include <memory>
#include <string>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/object/scene_manager.h"
#include "platform/ui/graphic.h"

class SceneLoaderCanvas : public platform::Component {
public:
    platform::Ref<platform::Image> ProgressBar;
    float Delay = 1;
    std::string NextSceneNameBase = "main_scene";
    std::shared_ptr<platform::AsyncOperation> LoadingOperation;

    void Initialize();
    void Update() override;

private:
    platform::Routine LoadAfterDelay();
};

class RemindNotificationSender : public platform::Component {};
