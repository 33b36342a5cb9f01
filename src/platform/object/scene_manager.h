// The loaded scenes: one active scene plus the persistent scene that holds objects marked
// DontDestroyOnLoad. Scenes load by name from "scenes/<name>" in the resources, synchronously
// (applied at the end of the current frame, or at once outside a frame) or asynchronously with
// progress. A scene's objects are built from its description by the scene builder, which the
// templates (reflect/template.cpp) register when the program starts. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/scene.h"

namespace platform {

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    // While false, the load stops at 0.9 and waits.
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // Fills `scene` from `description`; `source` names it in error messages.
    using SceneBuilder = void (*)(const nlohmann::json& description, std::string_view source, Scene& scene);
    // Set once, while the program starts; returns true so it can initialise a static.
    static bool SetSceneBuilder(SceneBuilder builder);

    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    // Replaces the active scene with an empty one (tests and code-built scenes).
    static Scene& CreateScene(std::string name);
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static void ForEachLoadedScene(const std::function<void(Scene&)>& visit);
    static void MarkDontDestroyOnLoad(GameObject& object);

    // Frame-loop side.
    static void SetInFrame(bool inFrame);
    static bool InFrame();
    static void ProcessPendingLoads();
    static void Reset();

private:
    static bool LoadNow(const std::string& name);
};

// Scene-wide lookups over every loaded scene (active first, then the persistent one).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        if (!found) found = scene.FindObjectOfType<T>(includeInactive);
    });
    return found;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& result, bool includeInactive = false) {
    SceneManager::ForEachLoadedScene(
        [&](Scene& scene) { scene.FindObjectsOfType<T>(result, includeInactive); });
}

}  // namespace platform
