/*
 * Copies the touches by index into a new list; each call replaces the kept snapshot, with an empty
 * one if nothing touches.
 */
#include "feedback/touches_helper.h"

std::vector<platform::Touch> TouchesHelper::_touches;

std::vector<platform::Touch> TouchesHelper::GetTouches() {
    std::vector<platform::Touch> touches;
    for (int i = 0; i < platform::Input::touchCount(); ++i) touches.push_back(platform::Input::GetTouch(i));
    _touches = touches;
    return touches;
}
