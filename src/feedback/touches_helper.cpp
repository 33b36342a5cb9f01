/*
 * Polls the input layer touch by touch, returns the list to the caller and stores a separate copy
 * that the next call replaces.
 */
#include "feedback/touches_helper.h"

#include "platform/run/engine_owned.h"

namespace {
struct LastSnapshot {
    std::vector<platform::Touch> touches;
};
}  // namespace

std::vector<platform::Touch>& TouchesHelper::_touches() {
    return platform::EngineOwned<LastSnapshot>().touches;
}

std::vector<platform::Touch> TouchesHelper::GetTouches() {
    std::vector<platform::Touch> touches;
    for (int i = 0; i < platform::Input::touchCount(); ++i) touches.push_back(platform::Input::GetTouch(i));
    _touches() = touches;
    return touches;
}
