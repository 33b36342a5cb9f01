#include "app/scripted_run.h"

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"

namespace {

// Frames a target stays tappable before it is tapped (counted from the last tap too), so each
// press and release is seen before the next press and a screen that is still settling (a layout
// that changes as the screen appears) is tapped where it ends up.
constexpr int kFramesBetweenTaps = 10;
// Frames the awaited object stays active before the screenshot: its window has popped in.
constexpr int kFramesBeforeShot = 20;
// A window counts as shown once its groups' alpha is this close to opaque.
constexpr float kShownAlpha = 0.95f;

platform::GameObject* FindPath(const std::string& path) {
    std::size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    platform::GameObject* found = nullptr;
    platform::SceneManager::ForEachLoadedScene([&](platform::Scene& scene) {
        if (found) return;
        platform::GameObject* object = scene.Find(root);
        if (!object) return;
        if (slash == std::string::npos) {
            found = object;
        } else if (platform::Transform* child = object->transform().Find(path.substr(slash + 1))) {
            found = &child->gameObject();
        }
    });
    return found;
}

}  // namespace

void ScriptedRun::Update() {
    ++_framesSinceTap;
    if (_nextTap < taps.size()) {
        platform::GameObject* target = FindPath(taps[_nextTap]);
        const platform::RectTransform* rect =
            target ? target->GetComponent<platform::RectTransform>() : nullptr;
        platform::UiEventSystem* events =
            target ? target->scene().FindSystem<platform::UiEventSystem>() : nullptr;
        const bool tappable = rect && events && target->activeInHierarchy() &&
                              !events->IsCoveredAt(platform::UiEventSystem::ScreenPointOf(*rect), *target);
        if (!tappable) {
            _framesSinceTap = 0;
        } else if (_framesSinceTap >= kFramesBetweenTaps) {
            platform::UiEventSystem::Tap(*rect);
            platform::Debug::Log("Scripted tap on " + taps[_nextTap]);
            ++_nextTap;
            _framesSinceTap = 0;
        }
        return;
    }
    if (shootWhen.empty() || _nextTap < taps.size()) return;
    platform::GameObject* awaited = FindPath(shootWhen);
    const bool shown = awaited && awaited->activeInHierarchy() &&
                       platform::CanvasGroup::CombinedAlpha(awaited->transform()) > kShownAlpha;
    _framesShown = shown ? _framesShown + 1 : 0;
    _ready = _framesShown >= kFramesBeforeShot;
}
