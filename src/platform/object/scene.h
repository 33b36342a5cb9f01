// Scene: owns its game objects, runs their lifecycle and per-frame callbacks in the frame loop's
// order, and hosts scene systems (physics world, UI, ...) created on first use. Objects are freed
// only at the end of a frame, so raw pointers stay valid within one frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object/game_object.h"

namespace platform {

// A per-scene service stepped by the frame loop. Hooks run after the components' callbacks of
// the same phase; FixedStep runs once per fixed step, after every FixedUpdate.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void EarlyUpdate() {}
    virtual void FixedStep(float) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // For the template builder: an object whose lifecycle waits for ActivateConstructed.
    GameObject& CreateConstructing(std::string name, Transform* parent);
    const std::vector<GameObject*>& roots() const { return _roots; }
    std::size_t objectCount() const { return _objects.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : _objects) {
            if (object->_destroyed || (!includeInactive && !object->activeInHierarchy())) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& result, bool includeInactive = false) const {
        for (const auto& object : _objects) {
            if (object->_destroyed || (!includeInactive && !object->activeInHierarchy())) continue;
            object->GetComponents<T>(result);
        }
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindWithTag(std::string_view tag, std::vector<GameObject*>& result) const;

    // The scene's system of type T (constructed as T(Scene&) on first use).
    template <class T>
    T& System() {
        if (T* existing = FindSystem<T>()) return *existing;
        auto system = std::make_unique<T>(*this);
        T& added = *system;
        _systems.push_back({std::type_index(typeid(T)), std::move(system)});
        return added;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& entry : _systems) {
            if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
        }
        return nullptr;
    }

    // Frame phases, called by the frame loop.
    void RunStarts();
    void RunEarlyUpdate();
    void RunFixedUpdate(float fixedDeltaTime);
    void RunUpdate();
    void RunLateUpdate();
    void RunRender();
    void FlushDestroyed();
    void SendApplicationPause(bool paused);

    // Lifecycle entry points used by GameObject, Component and the instantiator.
    void ActivateConstructed(GameObject& root);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void MoveRootTo(GameObject& root, Scene& target);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };

    void OnComponentAttached(Component& component);
    void AwakeAndEnable(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void PropagateActive(GameObject& object, bool parentActive);
    void TearDownComponent(Component& component);
    void TearDownTree(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void Dispatch(std::vector<Component*>& list, void (Component::*callback)());
    // The component or its object (or an ancestor) waits for the end-of-frame destroy: it gets
    // no Start and no per-frame callback any more.
    bool IsDestroyPending(const Component& component) const;
    void CompactLists();
    // Counts a component that may join the per-frame lists (delta +1 when attached, -1 when torn
    // down) and keeps room in those lists for every counted one, so a component that starts late
    // (an effect shown for the first time mid-round) never grows a list during play.
    void CountForLists(const Component& component, int delta);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;
    std::vector<Component*> _fixedUpdates, _updates, _lateUpdates, _guis;
    // Live components that join each of the four lists above once started.
    std::size_t _listMembers[4] = {0, 0, 0, 0};
    std::vector<GameObject*> _destroyQueue;
    std::vector<GameObject*> _destroyBatch;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<Component*> _componentDestroyBatch;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    std::vector<SystemEntry> _systems;
    bool _listsDirty = false;
    int _dispatching = 0;
    bool _tearingDown = false;
};

}  // namespace platform
