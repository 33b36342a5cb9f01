// Component: behaviour attached to a GameObject. The scene calls the lifecycle callbacks in the
// frame order of the frame loop; a component only pays for the per-frame callbacks it overrides
// (the scene keeps one list per callback, filled from a mask computed at AddComponent time).
// Components are owned by their GameObject; hold them across frames through Ref<T>.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/object/object.h"
#include "platform/routine/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

enum CallbackBits : std::uint32_t {
    kCallbackFixedUpdate = 1u << 0,
    kCallbackUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
    kCallbackOnGUI = 1u << 3,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered type of this component (null for types never registered).
    const TypeInfo* Type() const { return _type; }
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Routines run until their coroutine ends, StopRoutine, or this object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
    std::uint32_t _callbacks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _onEnableCalled = false;
    bool _inLists = false;
    bool _destroyQueued = false;
    bool _destroyed = false;
    bool _routinesStarted = false;
};

// Which per-frame callbacks T overrides, detected from the member pointer types.
template <class T>
constexpr std::uint32_t CallbackMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kCallbackFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kCallbackLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) mask |= kCallbackOnGUI;
    return mask;
}

}  // namespace platform
