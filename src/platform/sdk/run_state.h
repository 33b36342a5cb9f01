// RunState<T>(): the state of a static service for one run of the engine. A run begins with the
// Engine's fresh persistent scene; the first call in a run value-initialises T again, so every
// launch (and every test's engine) starts from T's defaults, as a freshly started app would.
// If T has `static void Tick(T&)`, it is called once a frame from the persistent scene's Update,
// on the main thread: this is how the stand-ins deliver their notifications.
// RunStateIfStarted<T>() never starts a run: it returns null before the first call of the run,
// and is the accessor for teardown paths (a component's OnDestroy while the scenes go away).
// Main thread only.
#pragma once

#include <optional>

#include "platform/object/scene_manager.h"
#include "platform/run/engine_owned.h"

namespace platform {

namespace detail {

template <class T>
class RunStateSystem final : public SceneSystem {
public:
    explicit RunStateSystem(Scene&) {}
    ~RunStateSystem() override { Alive() = false; }
    void Update() override {
        if constexpr (requires(T & state) { T::Tick(state); }) T::Tick(*Storage());
    }
    static std::optional<T>& Storage() { return EngineOwned<Slot>().state; }
    static bool& Alive() { return EngineOwned<Slot>().alive; }

private:
    // Kept by the running engine; alive while the persistent scene that started it lasts.
    struct Slot {
        std::optional<T> state;
        bool alive = false;
    };
};

}  // namespace detail

template <class T>
T& RunState() {
    using System = detail::RunStateSystem<T>;
    if (!System::Alive()) {
        System::Storage().emplace();
        System::Alive() = true;
        SceneManager::PersistentScene().System<System>();
    }
    return *System::Storage();
}

template <class T>
T* RunStateIfStarted() {
    using System = detail::RunStateSystem<T>;
    return System::Alive() ? &*System::Storage() : nullptr;
}

}  // namespace platform
