// Input state for one frame: the primary pointer (mouse or first touch), touches and keys.
// Devices and tests inject events; BeginFrame (called by the frame loop before anything reads
// input) applies them, at most one press or release of the pointer per frame, so a press and a
// release injected together are seen in two consecutive frames. Screen coordinates are pixels
// with the origin at the bottom left, as the UI expects.
#pragma once

#include <cstdint>

#include "platform/object/math.h"

namespace platform {

enum class KeyCode : std::uint16_t {
    None = 0,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    S,
    W,
    R,
    P,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

class Input {
public:
    // Button 0 is the primary pointer.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A gamepad or keyboard axis in [-1, 1]: "Horizontal" or "Vertical".
    static float GetAxis(const char* axis);

    // Injection (devices, tests, autoplay).
    static void InjectPointerDown(Vector2 position);
    static void InjectPointerMove(Vector2 position);
    static void InjectPointerUp(Vector2 position);
    static void InjectKey(KeyCode key, bool down);
    static void InjectAxis(const char* axis, float value);

    // Recording and replay of pointer input. The listener hears every pointer event as it is
    // injected. While pointer injection is held, injected pointer events are dropped, so only the
    // replay's own (InjectReplayedPointer) reach the game.
    enum class PointerKind : std::uint8_t { Down, Move, Up };
    using PointerListener = void (*)(void* context, PointerKind kind, Vector2 position);
    static void SetPointerListener(PointerListener listener, void* context);
    static void HoldPointerInjection(bool held);
    static void InjectReplayedPointer(PointerKind kind, Vector2 position);

    // While the game is paused (the window lost focus) the pointer is suspended: the queued pointer
    // events are dropped, a held pointer is let go, and pointer events injected meanwhile are
    // dropped too, so nothing tapped while paused is played when the game goes on.
    static void SuspendPointer(bool suspended);

    static void BeginFrame();
};

}  // namespace platform
