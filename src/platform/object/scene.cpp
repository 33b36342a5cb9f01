/*
 * Takes components through attach, awake, enable, start, per-frame callbacks and teardown, and
 * owns the game objects they sit on. Attaching or activating wakes a component and queues it;
 * RunStarts moves it into the per-frame lists, and Dispatch walks those each phase. Destruction is
 * queued, and FlushDestroyed later tears the objects down and then frees them. Between those two
 * steps the lists still hold raw pointers to dead components, so it is the flags, not removal from
 * a list, that stop callbacks.
 */
#include "platform/object/scene.h"

#include <algorithm>

#include "platform/log/debug.h"
#include "platform/routine/routine.h"

namespace platform {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // If a teardown hook reaches FlushDestroyed, this flag makes it return before it frees
    // anything the destructor still walks.
    _tearingDown = true;
    // A copy, because DestroyNow takes each root out of _roots.
    auto roots = _roots;
    for (GameObject* root : roots) DestroyNow(*root);
    // The lists of raw pointers are emptied before the objects they point into are freed.
    _pendingStart.clear();
    _fixedUpdates.clear();
    _updates.clear();
    _lateUpdates.clear();
    _guis.clear();
    _objects.clear();
    _componentGraveyard.clear();
    // Systems go last, so they still exist while OnDestroy hooks and component destructors run.
    _systems.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // A child must live in its parent's scene, so a parent from elsewhere passes the whole request
    // on to its own scene.
    if (parent && &parent->gameObject().scene() != this)
        return parent->gameObject().scene().CreateGameObject(name, parent);
    _objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *_objects.back();
    object._transform = &object.AddComponent<Transform>();
    if (parent) {
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
        // Copied straight from the parent rather than through PropagateActive: a child created
        // under an inactive parent starts out inactive.
        object._activeInHierarchy = parent->gameObject().activeInHierarchy();
        // Constructing trees keep their lifecycle for ActivateConstructed.
        object._constructing = parent->gameObject()._constructing;
    } else {
        AddRoot(object);
    }
    return object;
}

GameObject& Scene::CreateConstructing(std::string name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this)
        return parent->gameObject().scene().CreateConstructing(std::move(name), parent);
    GameObject& object = CreateGameObject(std::move(name), parent);
    // From here on OnComponentAttached only counts new components; Awake and OnEnable wait until
    // ActivateConstructed clears the flag.
    object._constructing = true;
    return object;
}

// A linear search in the order of _objects, where the first match wins. An object queued for
// destruction is still found until it is torn down.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (!object->_destroyed && object->activeInHierarchy() && object->name == name) return object.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (!object->_destroyed && object->activeInHierarchy() && object->tag == tag) return object.get();
    }
    return nullptr;
}

// Appends to result without clearing it, so a caller can gather several tags in one vector.
void Scene::FindWithTag(std::string_view tag, std::vector<GameObject*>& result) const {
    for (const auto& object : _objects) {
        if (!object->_destroyed && object->activeInHierarchy() && object->tag == tag)
            result.push_back(object.get());
    }
}

void Scene::AddRoot(GameObject& object) {
    // Adding a root twice has no effect, so each object is listed at most once.
    if (std::find(_roots.begin(), _roots.end(), &object) == _roots.end()) _roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &object), _roots.end());
}

// ---- lifecycle ----

void Scene::OnComponentAttached(Component& component) {
    // Counted before the early return, so components that are inactive or under construction have
    // list room reserved as well.
    CountForLists(component, 1);
    GameObject& object = component.gameObject();
    if (object._constructing || !object.activeInHierarchy()) return;
    AwakeAndEnable(component);
}

// Awake runs once per component, guarded by _awoken. The hook may destroy, disable or deactivate
// its own component, so the state is read again before OnEnable is considered.
void Scene::AwakeAndEnable(Component& component) {
    if (!component._awoken) {
        component._awoken = true;
        component.Awake();
        if (component._destroyed) return;
    }
    if (component._enabled && component.gameObject().activeInHierarchy() && !component._onEnableCalled)
        EnableComponent(component);
}

void Scene::EnableComponent(Component& component) {
    if (component._onEnableCalled || component._destroyed) return;
    // Set before the hook, so an OnEnable that leads back here does not run a second time.
    component._onEnableCalled = true;
    component.OnEnable();
    // A component disabled and enabled again before its Start is still queued; _startQueued keeps
    // it from entering the queue twice.
    if (!component._started && !component._startQueued) {
        component._startQueued = true;
        _pendingStart.push_back(&component);
    }
}

void Scene::DisableComponent(Component& component) {
    // OnDisable is paired with OnEnable: a component that was not enabled gets no call.
    if (!component._onEnableCalled) return;
    component._onEnableCalled = false;
    component.OnDisable();
}

void Scene::PropagateActive(GameObject& object, bool parentActive) {
    bool active = parentActive && object._activeSelf;
    // An unchanged object ends the walk, since its children depend only on its state. If a parent
    // turns active above an object whose _activeSelf is false, active stays false and nothing
    // below is visited.
    if (active == object._activeInHierarchy) return;
    object._activeInHierarchy = active;
    if (!object._constructing) {
        // By index with the size read each time, because Awake or OnEnable may add components and
        // reallocate the vector.
        for (std::size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            if (component._destroyed) continue;
            if (active) {
                AwakeAndEnable(component);
            } else {
                DisableComponent(component);
                // Routines end when the object is deactivated; DisableComponent alone does not
                // stop them.
                component.StopAllRoutines();
            }
        }
    }
    for (Transform* child : object._transform->children()) PropagateActive(child->gameObject(), active);
}

// Works in two passes. The first clears _constructing over the whole tree and records the order;
// the second runs the hooks, so no Awake sees a half-released tree.
void Scene::ActivateConstructed(GameObject& root) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->_constructing = false;
        order.push_back(object);
        const auto& children = object->_transform->children();
        // Pushed in reverse so that the stack pops children first to last. A root with children A
        // and B, where A has child A1, gives root, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* object : order) {
        // Checked only now, because an Awake earlier in the order may have destroyed or
        // deactivated this object.
        if (object->_destroyed || !object->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            Component& component = *object->_components[i];
            if (!component._destroyed) AwakeAndEnable(component);
        }
    }
}

// ---- frame phases ----

void Scene::RunStarts() {
    // Both vectors keep their capacity from frame to frame: no heap once they have grown.
    std::vector<Component*>& batch = _startBatch;
    // A Start may enable further components, which land in _pendingStart; looping lets them start
    // in this same call.
    while (!_pendingStart.empty()) {
        batch.swap(_pendingStart);
        for (Component* component : batch) {
            // Cleared before the checks, so a component skipped for being disabled can be queued
            // again by its next OnEnable.
            component->_startQueued = false;
            if (component->_destroyed || component->_started || !component->isActiveAndEnabled() ||
                IsDestroyPending(*component))
                continue;
            // Set before Start, so the component joins the lists just once. Disabling it later
            // does not remove it; Dispatch passes over it instead.
            component->_started = true;
            std::uint32_t callbacks = component->_callbacks;
            if (callbacks & kCallbackFixedUpdate) _fixedUpdates.push_back(component);
            if (callbacks & kCallbackUpdate) _updates.push_back(component);
            if (callbacks & kCallbackLateUpdate) _lateUpdates.push_back(component);
            if (callbacks & kCallbackOnGUI) _guis.push_back(component);
            component->_inLists = callbacks != 0;
            component->Start();
        }
        batch.clear();
    }
}

void Scene::Dispatch(std::vector<Component*>& list, void (Component::*callback)()) {
    // While this is above zero FlushDestroyed frees nothing and leaves the lists alone, so the
    // indexes and pointers used below stay valid. A counter rather than a flag allows nested
    // dispatches.
    ++_dispatching;
    // The count is fixed up front: a component that joins during the pass waits for the next one.
    // Indexing also survives a reallocation of the list.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component->_destroyed && component->_enabled && component->_gameObject->_activeInHierarchy &&
            !IsDestroyPending(*component))
            (component->*callback)();
    }
    --_dispatching;
}

bool Scene::IsDestroyPending(const Component& component) const {
    // Almost every frame has nothing queued: no walk then.
    if (_destroyQueue.empty() && _componentDestroyQueue.empty()) return false;
    if (component._destroyQueued) return true;
    // QueueDestroy marks only the object it was given, so a descendant learns of it by walking up.
    // With a queued grandparent, the third step of the walk finds the mark.
    for (const Transform* node = component._gameObject->_transform; node; node = node->parent()) {
        if (node->gameObject()._destroyQueued) return true;
    }
    return false;
}

void Scene::RunEarlyUpdate() {
    // By index: a hook may create another system of this scene.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->EarlyUpdate();
}

void Scene::RunFixedUpdate(float fixedDeltaTime) {
    Dispatch(_fixedUpdates, &Component::FixedUpdate);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->FixedStep(fixedDeltaTime);
}

void Scene::RunUpdate() {
    Dispatch(_updates, &Component::Update);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->Update();
}

void Scene::RunLateUpdate() {
    Dispatch(_lateUpdates, &Component::LateUpdate);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->LateUpdate();
}

void Scene::RunRender() {
    // Here the systems run before the components, the reverse of the update phases, so OnGUI comes
    // after everything the systems render.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i].system->Render();
    Dispatch(_guis, &Component::OnGUI);
}

void Scene::SendApplicationPause(bool paused) {
    // Goes over the objects, not the per-frame lists, since no list exists for this callback.
    // Objects created by a hook are appended and visited in the same pass.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& object = *_objects[i];
        if (object._destroyed || !object.activeInHierarchy()) continue;
        for (std::size_t c = 0; c < object._components.size(); ++c) {
            Component& component = *object._components[c];
            if (component.isActiveAndEnabled()) component.OnApplicationPause(paused);
        }
    }
}

// ---- destruction ----

void Scene::QueueDestroy(GameObject& object) {
    // Repeated requests are dropped, so an object enters the queue once. Its callbacks stop from
    // now on through IsDestroyPending, while its memory and links stay intact.
    if (object._destroyQueued || object._destroyed) return;
    object._destroyQueued = true;
    _destroyQueue.push_back(&object);
}

void Scene::QueueDestroy(Component& component) {
    if (component._destroyed || component._destroyQueued) return;
    component._destroyQueued = true;
    _componentDestroyQueue.push_back(&component);
}

// OnDisable and OnDestroy run while the component still counts as alive, so references to it work
// inside those hooks. OnDestroy is left out if Awake never ran.
void Scene::TearDownComponent(Component& component) {
    if (component._destroyed) return;
    CountForLists(component, -1);
    DisableComponent(component);
    if (component._awoken) component.OnDestroy();
    component.StopAllRoutines();
    component._destroyed = true;
    component.MarkDestroyed();
    _listsDirty = true;
}

void Scene::TearDownTree(GameObject& object) {
    if (object._destroyed) return;
    // Marked first, so a hook that destroys the same object again returns at once. References read
    // null only after MarkDestroyed, when the whole subtree is done.
    object._destroyed = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) TearDownComponent(*object._components[i]);
    // A copy, because hooks may change the child list during the walk.
    auto children = object._transform->children();
    for (Transform* child : children) TearDownTree(child->gameObject());
    object.MarkDestroyed();
}

// Runs the hooks and unlinks the top object at once, but frees no memory: _objects keeps ownership
// until FlushDestroyed erases it.
void Scene::DestroyNow(GameObject& object) {
    if (object._destroyed) return;
    TearDownTree(object);
    if (object._transform->parent())
        object._transform->DetachFromParent();
    else
        RemoveRoot(object);
    _listsDirty = true;
}

void Scene::CountForLists(const Component& component, int delta) {
    const std::uint32_t kinds[4] = {kCallbackFixedUpdate, kCallbackUpdate, kCallbackLateUpdate,
                                    kCallbackOnGUI};
    std::vector<Component*>* lists[4] = {&_fixedUpdates, &_updates, &_lateUpdates, &_guis};
    for (int i = 0; i < 4; ++i) {
        if (!(component._callbacks & kinds[i])) continue;
        std::size_t& members = _listMembers[i];
        // Stops at zero, because an unsigned count would otherwise wrap to a huge value and the
        // reserve below would ask for that much.
        members = delta > 0 ? members + 1 : (members > 0 ? members - 1 : 0);
        std::vector<Component*>& list = *lists[i];
        // Doubling keeps reallocations rare. With capacity 8, the ninth member reserves max(9, 16)
        // = 16 places.
        if (members > list.capacity()) list.reserve(std::max(members, 2 * list.capacity()));
    }
}

void Scene::CompactLists() {
    auto dead = [](Component* component) { return component->_destroyed; };
    std::erase_if(_fixedUpdates, dead);
    std::erase_if(_updates, dead);
    std::erase_if(_lateUpdates, dead);
    std::erase_if(_guis, dead);
    std::erase_if(_pendingStart, dead);
}

void Scene::FlushDestroyed() {
    // OnDestroy hooks may queue more destruction, so both queues are drained until they stay
    // empty.
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        // Swapped with kept batches, so the queues keep their room and a warm frame's destroy does
        // not reach the heap.
        std::vector<Component*>& components = _componentDestroyBatch;
        components.clear();
        components.swap(_componentDestroyQueue);
        for (Component* component : components) {
            // Its object may have been torn down since it was queued, which already ran its hooks.
            if (component->_destroyed) continue;
            TearDownComponent(*component);
            auto& owned = component->gameObject()._components;
            auto it =
                std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == component; });
            if (it != owned.end()) {
                // Kept alive rather than freed, because the per-frame lists still point to it
                // until CompactLists has run.
                _componentGraveyard.push_back(std::move(*it));
                owned.erase(it);
            }
        }
        components.clear();
        std::vector<GameObject*>& objects = _destroyBatch;
        objects.clear();
        objects.swap(_destroyQueue);
        for (GameObject* object : objects) DestroyNow(*object);
        objects.clear();
    }
    // When this returns during a dispatch, _listsDirty stays set, so a later flush does the
    // freeing.
    if (!_listsDirty || _dispatching > 0 || _tearingDown) return;
    // Must precede the erase and the clear below: the predicate reads _destroyed through each
    // pointer, so the components have to exist still.
    CompactLists();
    std::erase_if(_objects, [](const auto& object) { return object->_destroyed; });
    _componentGraveyard.clear();
    _listsDirty = false;
}

// Moves a whole tree with its ownership, list entries and counts. No lifecycle hook is called
// here, so started components carry on in the target scene.
void Scene::MoveRootTo(GameObject& root, Scene& target) {
    if (&target == this) return;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        subtree.push_back(object);
        for (Transform* child : object->_transform->children()) stack.push_back(&child->gameObject());
    }
    RemoveRoot(root);
    target.AddRoot(root);
    auto belongs = [&](Component* component) {
        return std::find(subtree.begin(), subtree.end(), component->_gameObject) != subtree.end();
    };
    auto moveList = [&](std::vector<Component*>& from, std::vector<Component*>& to) {
        // Entries keep their relative order and go behind those the target already has.
        for (Component* component : from) {
            if (belongs(component)) to.push_back(component);
        }
        std::erase_if(from, belongs);
    };
    moveList(_fixedUpdates, target._fixedUpdates);
    moveList(_updates, target._updates);
    moveList(_lateUpdates, target._lateUpdates);
    moveList(_guis, target._guis);
    moveList(_pendingStart, target._pendingStart);
    for (GameObject* object : subtree) {
        for (const auto& component : object->_components) {
            // Torn-down components already left the count in TearDownComponent; counting them
            // again would make it too low.
            if (component->_destroyed) continue;
            CountForLists(*component, -1);
            target.CountForLists(*component, 1);
        }
        auto it =
            std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == object; });
        if (it == _objects.end()) continue;
        // Only the owning pointer moves; the object's address stays the same, so raw pointers to
        // it remain valid.
        target._objects.push_back(std::move(*it));
        _objects.erase(it);
        object->_scene = &target;
    }
}

}  // namespace platform
