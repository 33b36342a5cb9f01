// GameObject: a named node of a scene with a tag, a layer, an active flag, a Transform and
// components. Owned by its Scene; destroy through Destroy (deferred to the end of the frame) and
// hold across frames through Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/transform.h"
#include "platform/object/type_info.h"

namespace platform {

class Scene;

namespace detail {
// The component as a T, or null. A component of a final type is exactly of that type, so comparing
// the dynamic type answers as the cast would, for much less than the cast's walk of the hierarchy
// (component lookups run many times every frame).
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>)
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}
}  // namespace detail

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool IsDestroyQueued() const { return _destroyQueued; }

    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& added = *component;
        Attach(std::move(component), &TypeInfoOf<T>(), CallbackMaskOf<T>());
        return added;
    }
    // Adds a component of a registered type by its name; null (and an error) when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (!component->_destroyed)
                if (auto* cast = detail::ComponentAs<T>(component.get())) return cast;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& result) const {
        for (const auto& component : _components) {
            if (!component->_destroyed)
                if (auto* cast = detail::ComponentAs<T>(component.get())) result.push_back(cast);
        }
    }
    // Self first, then children depth-first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform->children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& result, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(result);
        for (Transform* child : _transform->children())
            child->gameObject().GetComponentsInChildren<T>(result, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* node = _transform; node; node = node->parent()) {
            if (T* found = node->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Calls the bound method of that name on every component of this object that has one.
    // Returns whether any component received it.
    bool SendMessage(std::string_view method) const;

    // Scene-wide lookups over every loaded scene (active first, then the persistent one).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& result);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component, const TypeInfo* type, std::uint32_t callbacks);

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _destroyed = false;
    bool _constructing = false;
};

// Deferred to the end of the frame (or done at once when no frame is running).
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace platform
