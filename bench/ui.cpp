// UI frame budget: one headless frame of a canvas with 40 window panels (each an animated group
// with a background, a badge, a caption and a button) while one panel animates and the rest rest,
// the same with nothing animating, and a tap (press frame + release frame with hit-testing and a
// click). Each reports heap allocations per frame, counted by the global operator new below.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/input/input.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "support/allocation_counter.h"

using namespace platform;

namespace {

constexpr int kPanels = 40;

// Receives the window controller's animation events, as a window's own component would.
class WindowEvents : public Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

VANTOR_REGISTER_COMPONENT(WindowEvents) {
    type.Method("Shown_AnimAction", &WindowEvents::Heard);
    type.Method("Hidden_AnimAction", &WindowEvents::Heard);
    type.Method("Beat_AnimAction", &WindowEvents::Heard);
}

struct Gui {
    std::vector<Animator*> windows;
    RectTransform* button = nullptr;
    int clicks = 0;
};

// 8 rows of 5 windows; every window rests shown, as after a "ShowWindow".
void BuildGui(Gui& gui) {
    Scene& scene = SceneManager::GetActiveScene();
    GameObject& root = scene.CreateGameObject("Gui");
    root.AddComponent<Canvas>();
    auto controller = LoadAsset<AnimatorController>("anim/test_window");
    for (int i = 0; i < kPanels; ++i) {
        GameObject& window = scene.CreateGameObject("Window" + std::to_string(i), &root.transform());
        auto& frame = window.AddComponent<RectTransform>();
        frame.anchoredPosition = {static_cast<float>(i % 5) * 200 - 400,
                                  static_cast<float>(i / 5) * 220 - 770};
        frame.sizeDelta = {190, 210};
        window.AddComponent<CanvasGroup>();
        window.AddComponent<WindowEvents>();
        GameObject& panel = scene.CreateGameObject("Panel", &window.transform());
        panel.AddComponent<RectTransform>().sizeDelta = {180, 200};
        panel.AddComponent<Image>().sprite = "panel";
        GameObject& badge = scene.CreateGameObject("Badge", &panel.transform());
        badge.AddComponent<RectTransform>().sizeDelta = {60, 60};
        auto& fill = badge.AddComponent<Image>();
        fill.imageType = ImageType::Filled;
        GameObject& caption = scene.CreateGameObject("Caption", &panel.transform());
        caption.AddComponent<RectTransform>();
        caption.AddComponent<Text>().text = "LEVEL " + std::to_string(i + 1);
        GameObject& button = scene.CreateGameObject("Button", &panel.transform());
        auto& buttonRect = button.AddComponent<RectTransform>();
        buttonRect.sizeDelta = {120, 50};
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([&gui] { ++gui.clicks; });
        if (i == 0) gui.button = &buttonRect;
        auto& animator = window.AddComponent<Animator>();
        animator.controller = controller;
        animator.Play("ShowWindow");
        gui.windows.push_back(&animator);
    }
}

EngineOptions BenchOptions() {
    EngineOptions options;
    options.resources = platform::Resources::FindRoot().root.string();
    return options;
}

void ReportAllocations(benchmark::State& state, long long before, long long frames) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap::allocations.load() - before) / static_cast<double>(std::max(1LL, frames));
}

void BM_UiFrame40PanelsOneAnimating(benchmark::State& state) {
    Engine engine(BenchOptions());
    Gui gui;
    BuildGui(gui);
    engine.RunFrames(30);  // every window settles in ShowWindow
    gui.windows[7]->Play("Pulse");
    engine.RunFrames(30);  // warm
    long long before = heap::allocations.load();
    for (auto _ : state) engine.Frame();
    ReportAllocations(state, before, state.iterations());
    if (!gui.windows[7]->GetCurrentAnimatorStateInfo(0).IsName("Pulse"))
        state.SkipWithError("the panel stopped animating");
}
BENCHMARK(BM_UiFrame40PanelsOneAnimating)->Unit(benchmark::kMicrosecond);

void BM_UiFrame40PanelsAtRest(benchmark::State& state) {
    Engine engine(BenchOptions());
    Gui gui;
    BuildGui(gui);
    engine.RunFrames(60);
    long long before = heap::allocations.load();
    for (auto _ : state) engine.Frame();
    ReportAllocations(state, before, state.iterations());
}
BENCHMARK(BM_UiFrame40PanelsAtRest)->Unit(benchmark::kMicrosecond);

// One iteration is a tap: the press frame and the release frame that clicks.
void BM_UiTapOnAButtonAmong40Panels(benchmark::State& state) {
    Engine engine(BenchOptions());
    Gui gui;
    BuildGui(gui);
    engine.RunFrames(60);
    Vector2 point = UiEventSystem::ScreenPointOf(*gui.button);
    for (int i = 0; i < 3; ++i) {  // warm the input queue and the event system
        UiEventSystem::Tap(*gui.button);
        engine.RunFrames(2);
    }
    long long before = heap::allocations.load();
    for (auto _ : state) {
        Input::InjectPointerDown(point);
        Input::InjectPointerUp(point);
        engine.Frame();
        engine.Frame();
    }
    ReportAllocations(state, before, state.iterations() * 2);
    if (gui.clicks != static_cast<int>(state.iterations()) + 3) state.SkipWithError("a tap did not click");
}
BENCHMARK(BM_UiTapOnAButtonAmong40Panels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
