/*
 * Starts the main scene load after a delay and copies its progress to the bar each frame;
 * LoadingOperation links the two halves.
 */
#include "services/scene_loader_canvas.h"

#include "platform/reflect/registry.h"
#include "services/ombrix_localization.h"

void SceneLoaderCanvas::Initialize() {
    OmbrixLocalization::LocalizeLabels(gameObject());
    StartRoutine(LoadAfterDelay());
}

platform::Routine SceneLoaderCanvas::LoadAfterDelay() {
    co_await platform::WaitForSeconds{Delay};
    LoadingOperation = platform::SceneManager::LoadSceneAsync(NextSceneNameBase);
}

void SceneLoaderCanvas::Update() {
    // There is no operation during the delay, so the bar keeps its designed fill until the load
    // begins.
    if (!LoadingOperation || !ProgressBar) return;
    ProgressBar->fillAmount = LoadingOperation->isDone ? 1.0f : LoadingOperation->progress;
}

VANTOR_REGISTER_COMPONENT(SceneLoaderCanvas) {
    type.Field("ProgressBar", &SceneLoaderCanvas::ProgressBar);
    type.Field("Delay", &SceneLoaderCanvas::Delay);
    type.Field("NextSceneNameBase", &SceneLoaderCanvas::NextSceneNameBase);
}

VANTOR_REGISTER_COMPONENT(RemindNotificationSender) {}
