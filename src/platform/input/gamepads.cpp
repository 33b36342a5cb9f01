/*
 * Keeps a list of open SDL controllers in connection order and turns SDL's integer axis and motor
 * ranges to and from floats. Open appends a handle, and Close and CloseAll give it back to SDL
 * before dropping it from the list. Rumble goes to the whole list, while FirstState reads just the
 * front entry, so the longest-connected controller steers and the next takes over once that one is
 * closed.
 */
#include "platform/input/gamepads.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/log/debug.h"

namespace platform {
namespace {

std::vector<SDL_GameController*>& Open() {
    static std::vector<SDL_GameController*> controllers;
    return controllers;
}

// Full deflection, 32767, gives exactly 1; SDL's lowest value, -32768, gives slightly less than
// -1.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
}

}  // namespace

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Debug::LogWarning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // Inside a member the plain name Open finds Gamepads::Open, so the list needs its qualified
    // name.
    auto& controllers = ::platform::Open();
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end()) return;
    controllers.push_back(controller);
    const char* name = SDL_GameControllerName(controller);
    Debug::Log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void Gamepads::Close(int instanceId) {
    auto& controllers = ::platform::Open();
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(*it);
        if (joystick && SDL_JoystickInstanceID(joystick) == instanceId) {
            SDL_GameControllerClose(*it);
            // The erase invalidates the iterator, so the loop must end here.
            controllers.erase(it);
            Debug::Log("Game controller disconnected");
            return;
        }
    }
}

void Gamepads::CloseAll() {
    for (SDL_GameController* controller : ::platform::Open()) SDL_GameControllerClose(controller);
    ::platform::Open().clear();
}

int Gamepads::count() {
    return static_cast<int>(::platform::Open().size());
}

bool Gamepads::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    bool any = false;
    // SDL takes 16-bit strengths: 0.5 becomes 32767, and clamping first keeps 1.2 from overflowing
    // the type.
    auto strength = [](float value) { return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 65535.0f); };
    for (SDL_GameController* controller : ::platform::Open()) {
        if (!SDL_GameControllerGetAttached(controller)) continue;
        if (SDL_GameControllerRumble(controller, strength(lowFrequency), strength(highFrequency),
                                     static_cast<Uint32>(std::max(0, milliseconds))) == 0)
            any = true;
    }
    return any;
}

bool Gamepads::FirstState(float& stickX, float& stickY, bool& hold) {
    auto& controllers = ::platform::Open();
    // The three outputs stay untouched when this returns false.
    if (controllers.empty()) return false;
    SDL_GameController* controller = controllers.front();
    stickX = Axis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's stick y grows downwards; the game's grows upwards.
    stickY = -Axis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // A trigger counts as held from a raw value of 9831 (0.30003) upwards.
    hold = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A) != 0 ||
           Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.3f ||
           Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.3f;
    return true;
}

}  // namespace platform
