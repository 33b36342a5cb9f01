/*
 * Keeps one active and one persistent scene, and turns requests by name into a replaced active
 * scene. A request outside a frame loads at once; the others join a queue that ProcessPendingLoads
 * works through from the front, one step per call. Both ways end in LoadNow, which fetches the
 * description, swaps the scene and runs the registered builder.
 */
#include "platform/object/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/resources/resources.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    // 0 means the description has not been read ahead yet; 1 means the load may activate on the
    // next call.
    int framesWaited = 0;
};

struct SceneManagerState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<PendingLoad> pending;
    bool inFrame = false;
};

SceneManagerState& State() {
    return EngineOwned<SceneManagerState>();
}

// Immutable once the program has started: the templates' builder, set by a static initialiser.
SceneManager::SceneBuilder& RegisteredSceneBuilder() {
    // A local static is set up on first use, so a static initialiser elsewhere can register its
    // builder whatever the order of initialisation.
    static SceneManager::SceneBuilder builder = nullptr;
    return builder;
}

std::string ScenePath(std::string_view name) {
    return "scenes/" + std::string(name);
}

}  // namespace

Scene& SceneManager::GetActiveScene() {
    auto& active = State().active;
    if (!active) active = std::make_unique<Scene>("Untitled");
    return *active;
}

Scene& SceneManager::PersistentScene() {
    auto& persistent = State().persistent;
    if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *persistent;
}

Scene& SceneManager::CreateScene(std::string name) {
    auto& active = State().active;
    // The old scene is torn down completely, hooks included, before the new one is constructed.
    // References to it or its objects end here.
    active.reset();
    active = std::make_unique<Scene>(std::move(name));
    return *active;
}

bool SceneManager::SetSceneBuilder(SceneBuilder builder) {
    RegisteredSceneBuilder() = builder;
    return true;
}

bool SceneManager::LoadNow(const std::string& name) {
    const nlohmann::json* description = Resources::LoadJson(ScenePath(name));
    SceneBuilder build = RegisteredSceneBuilder();
    // Checked before CreateScene, so a load that fails here leaves the current scene in place.
    if (!description || !build) {
        Debug::LogError("Scene '" + name + "' could not be loaded");
        return false;
    }
    Scene& scene = CreateScene(name);
    build(*description, ScenePath(name), scene);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!Resources::Exists(ScenePath(name) + ".json")) {
        Debug::LogError("Scene '" + std::string(name) + "' is not in the resources");
        return false;
    }
    if (!State().inFrame) return LoadNow(std::string(name));
    auto operation = std::make_shared<AsyncOperation>();
    // Starting at 1 skips the read-ahead step, so the scene can change at the next
    // ProcessPendingLoads if nothing is queued ahead.
    State().pending.push_back({std::string(name), operation, 1});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!Resources::Exists(ScenePath(name) + ".json")) {
        Debug::LogError("Scene '" + std::string(name) + "' is not in the resources");
        // Marked done so that a caller waiting on it does not wait forever; progress stays at 0.
        operation->isDone = true;
        return operation;
    }
    State().pending.push_back({std::string(name), operation, 0});
    return operation;
}

void SceneManager::ProcessPendingLoads() {
    auto& pending = State().pending;
    if (pending.empty()) return;
    PendingLoad& load = pending.front();
    // The first frame reads and parses the description; the next one activates it when allowed.
    if (load.framesWaited == 0) {
        Resources::LoadJson(ScenePath(load.name));
        load.operation->progress = 0.9f;
        load.framesWaited = 1;
        return;
    }
    // A load that is held back stays at the front, so those queued behind it wait too.
    if (!load.operation->allowSceneActivation) return;
    // Taken out of the queue before loading, since hooks or the builder may request another scene
    // and reallocate the vector that load refers into.
    PendingLoad done = std::move(load);
    pending.erase(pending.begin());
    LoadNow(done.name);
    done.operation->progress = 1.0f;
    done.operation->isDone = true;
}

void SceneManager::ForEachLoadedScene(const std::function<void(Scene&)>& visit) {
    auto& state = State();
    if (state.active) visit(*state.active);
    if (state.persistent) visit(*state.persistent);
}

void SceneManager::MarkDontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    if (&root != &object.transform()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; applying it to '" +
                          root.gameObject().name + "'");
    }
    Scene& persistent = PersistentScene();
    // The whole tree moves, even when a child was passed. A root that is already persistent stays
    // as it is.
    root.gameObject().scene().MoveRootTo(root.gameObject(), persistent);
}

void SceneManager::SetInFrame(bool inFrame) {
    State().inFrame = inFrame;
}
bool SceneManager::InFrame() {
    return State().inFrame;
}

void SceneManager::Reset() {
    auto& state = State();
    state.pending.clear();
    // The active scene goes first, so its teardown hooks can still reach persistent objects.
    state.active.reset();
    state.persistent.reset();
    state.inFrame = false;
}

}  // namespace platform
