// PersistentSingleton<T>: base of components that survive scene changes (the boot's services
// initializer, the development ad overlays). The first component registers itself and is moved
// to the persistent scene; a later one (the loader scene entered again) has its object destroyed
// and runs no hook. Instance() finds a loaded component of T or creates one on a new object named
// after T. Derived classes hook in through OnAwake() and OnStart(). Main thread only.
#pragma once

#include "core/generic_mb_singletone.h"
#include "core/sdk_logger.h"
#include "platform/object/scene_manager.h"
#include "platform/run/engine_owned.h"

template <class T>
class PersistentSingleton : public platform::Component {
public:
    static bool InstanceExist() { return static_cast<bool>(Registered()); }

    static T* Instance() {
        if (!InstanceExist()) {
            if (T* found = platform::FindObjectOfType<T>()) {
                Registered() = found;
            } else {
                const std::string typeName = singleton_detail::TypeName<T>();
                platform::GameObject& object =
                    platform::SceneManager::GetActiveScene().CreateGameObject(typeName);
                object.AddComponent<T>();
                SdkLogger::Info("PersistentSingleton: new instance created. type=" + typeName);
            }
        }
        return Registered().get();
    }

    void Awake() final {
        if (InstanceExist() && Instance() != this) {
            platform::Destroy(&gameObject());
            return;
        }
        Registered() = static_cast<T*>(this);
        platform::DontDestroyOnLoad(gameObject());
        OnAwake();
    }
    void Start() final { OnStart(); }

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}

private:
    // Owned by the running engine, like the scene singletons' registration.
    struct Registration {
        platform::Ref<T> instance;
    };
    static platform::Ref<T>& Registered() { return platform::EngineOwned<Registration>().instance; }
};
