/*
 * Keeps an object's components and hands changes of activity and lifetime to its Scene. Components
 * come in through Attach, which links them to the object before the scene hears of them. Destroy
 * only queues on the scene, and lookups here pass over entries of _components already marked
 * _destroyed. The static lookups ask the loaded scenes in turn.
 */
#include "platform/object/game_object.h"

#include "platform/log/debug.h"
#include "platform/object/scene.h"
#include "platform/object/scene_manager.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), _scene(&scene) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, std::uint32_t callbacks) {
    // Taken before the move below empties the unique_ptr. The links are set and ownership is
    // stored before OnComponentAttached, so whatever the scene does with the component,
    // gameObject() and GetComponent() already work for it.
    Component& attached = *component;
    attached._gameObject = this;
    attached._type = type;
    attached._callbacks = callbacks;
    _components.push_back(std::move(component));
    _scene->OnComponentAttached(attached);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::FindComponent(typeName);
    if (!type || !type->addTo) {
        Debug::LogError("Unknown component type '" + std::string(typeName) + "' on '" + name + "'");
        return nullptr;
    }
    return type->addTo(*this);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        // Walks from the component's own type up through its bases, so the name of a base type
        // also finds a derived component. A component without a registered type never matches.
        for (const TypeInfo* type = component->Type(); type; type = type->base ? type->base() : nullptr) {
            if (type->name == typeName) return component.get();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    _activeSelf = active;
    Transform* parent = _transform->parent();
    // The second argument tells whether everything above this object is active; a root has no
    // parent and counts as if it had an active one.
    _scene->PropagateActive(*this, !parent || parent->gameObject().activeInHierarchy());
}

bool GameObject::SendMessage(std::string_view method) const {
    bool received = false;
    // Index loop: a receiver may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // If a receiver adds a component, the vector may reallocate, but that moves only the
        // unique_ptrs, so this pointer stays good. size() is read again each turn, so the added
        // component is visited too.
        Component* component = _components[i].get();
        if (component->_destroyed || !component->Type()) continue;
        if (const MethodInfo* info = component->Type()->FindMethod(method)) {
            info->invoke(*component, MethodArgument());
            received = true;
        }
    }
    return received;
}

GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        // The visit cannot be stopped early, so later scenes are skipped by this test and the
        // first scene with a match wins.
        if (!found) found = scene.Find(objectName);
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view objectTag) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        if (!found) found = scene.FindWithTag(objectTag);
    });
    return found;
}

void GameObject::FindGameObjectsWithTag(std::string_view objectTag, std::vector<GameObject*>& result) {
    SceneManager::ForEachLoadedScene([&](Scene& scene) { scene.FindWithTag(objectTag, result); });
}

void Destroy(GameObject* object) {
    if (object && object->IsAlive()) object->scene().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    // transform() dereferences the object's _transform without a check, so an object must keep its
    // Transform for as long as it lives.
    if (dynamic_cast<Transform*>(component)) {
        Debug::PreconditionFailed("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    component->gameObject().scene().QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object && object->IsAlive()) {
        // Fetched while the object is alive, so that FlushDestroyed can be called without reading
        // the object again after DestroyNow.
        Scene& scene = object->scene();
        scene.DestroyNow(*object);
        scene.FlushDestroyed();
    }
}

void DontDestroyOnLoad(GameObject& object) {
    SceneManager::MarkDontDestroyOnLoad(object);
}

}  // namespace platform
