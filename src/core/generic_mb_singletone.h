// GenericMBSingletone<T>: base of the scene singletons (GameManager, SkinsController,
// AudioManager, ...). The component registers itself in Awake; a second component of the same
// class is logged and its object destroyed at the end of the frame. Instance() never creates:
// it is the registered component, or null once that component has been destroyed (its scene
// unloaded), after which the next scene's component registers itself. Derived classes hook in
// through OnAwake() and OnDestroyed() instead of Awake/OnDestroy. Main thread only.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/object/type_info.h"
#include "platform/run/engine_owned.h"

namespace singleton_detail {

std::string Demangle(const std::type_info& type);

// The registered name of T, or its C++ name when T is not registered.
template <class T>
std::string TypeName() {
    const std::string& registered = platform::TypeInfoOf<T>().name;
    return registered.empty() ? Demangle(typeid(T)) : registered;
}

void LogSceneSingletonCreated(const std::string& typeName);
void LogSceneSingletonDuplicate(const std::string& typeName, const platform::GameObject& duplicate);

}  // namespace singleton_detail

template <class T>
class GenericMBSingletone : public platform::Component {
public:
    static bool InstanceExist() { return static_cast<bool>(Registered()); }
    static T* Instance() { return Registered().get(); }

    void Awake() final {
        if (!InstanceExist()) {
            singleton_detail::LogSceneSingletonCreated(singleton_detail::TypeName<T>());
            Registered() = static_cast<T*>(this);
        } else {
            singleton_detail::LogSceneSingletonDuplicate(singleton_detail::TypeName<T>(), gameObject());
            platform::Destroy(&gameObject());
        }
        // The duplicate's hook runs too, once, before its object goes.
        OnAwake();
    }
    void OnDestroy() final { OnDestroyed(); }

protected:
    virtual void OnAwake() {}
    virtual void OnDestroyed() {}

private:
    // The run's registered component: the engine owns the registration, so a new engine starts
    // with none.
    struct Registration {
        platform::Ref<T> instance;
    };
    static platform::Ref<T>& Registered() { return platform::EngineOwned<Registration>().instance; }
};
