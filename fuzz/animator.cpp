// An animator controller asset ("asset:anim/...") played by an Animator over a small tree whose
// objects carry what the tracks can animate: every state of every layer is entered and run
// through, past its end, so next states, events and every track kind are evaluated.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/camera/post_process_volume.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh_3d.h"
#include "support/fuzz_support.h"

namespace {

platform::GameObject& BuildTree(platform::Scene& scene) {
    platform::GameObject& root = scene.CreateGameObject("Animated");
    root.AddComponent<platform::CanvasGroup>();
    platform::GameObject& panel = scene.CreateGameObject("Panel", &root.transform());
    panel.AddComponent<platform::Image>();
    platform::GameObject& label = scene.CreateGameObject("Label", &panel.transform());
    label.AddComponent<platform::Text>();
    scene.CreateGameObject("Marker", &root.transform()).AddComponent<platform::TextMesh3D>();
    scene.CreateGameObject("Look", &root.transform()).AddComponent<platform::PostProcessVolume>();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    fuzz::NewRun();
    auto controller = fuzz::ReadAsset<platform::AnimatorController>(fuzz::Text(data, size));
    if (!controller) return 0;
    platform::Scene& scene = platform::SceneManager::CreateScene("fuzz");
    platform::GameObject& root = BuildTree(scene);
    platform::Animator& animator = root.AddComponent<platform::Animator>();
    animator.controller = platform::AssetRef<platform::AnimatorController>(controller);
    animator.Rebind();
    animator.Advance(0.05f);
    const int layers = std::min<int>(animator.layerCount(), static_cast<int>(controller->layers.size()));
    for (int layer = 0; layer < layers; ++layer) {
        for (const platform::AnimatorState& state : controller->layers[layer].states) {
            animator.Play(state.name, layer, 0.5f);
            for (int step = 0; step < 4; ++step) animator.Advance(state.length() / 2 + 0.01f);
        }
    }
    fuzz::NewRun();
    return 0;
}
