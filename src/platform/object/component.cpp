/*
 * Passes a component's requests on to whoever carries them out: a change of its enabled state goes
 * to the Scene, and coroutines go to RoutineScheduler with the component as their owner.
 * _gameObject stays null until GameObject::Attach fills it in, so transform(),
 * isActiveAndEnabled() and StartRoutine() cannot be used in a component's constructor.
 */
#include "platform/object/component.h"

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/object/type_info.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The new flag is kept even when the scene is not told. Before Awake, or while the object is
    // inactive, SetEnabled(false) changes only _enabled, which isActiveAndEnabled() reads later.
    if (!_awoken || _destroyed || !_gameObject->activeInHierarchy()) return;
    if (enabled)
        _gameObject->scene().EnableComponent(*this);
    else
        _gameObject->scene().DisableComponent(*this);
}

std::string_view Component::TypeName() const {
    return _type ? std::string_view(_type->name) : "Component";
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed || !_gameObject->activeInHierarchy()) {
        Debug::PreconditionFailed("Cannot start a routine on '" + _gameObject->name +
                                  "': the object is inactive or destroyed");
        return {};
    }
    _routinesStarted = true;
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}

void Component::StopAllRoutines() {
    // Most components never start one: no scan of every running routine for them.
    if (_routinesStarted) RoutineScheduler::StopAll(this);
}

}  // namespace platform
