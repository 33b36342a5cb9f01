/*
 * Collects injected pointer and key events in queues and turns them into per-frame state that the
 * game polls. The Inject calls only queue pointer and key events, while axis values take effect at
 * once. BeginFrame then applies the queued events and sets the pressed and released flags, so it
 * has to run once per frame before the getters are read. Events that would hide a press or release
 * within one frame stay queued for the next. Everything shares the one InputState that State()
 * returns.
 */
#include "platform/input/input.h"
#include "platform/run/engine_owned.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// In the order of Input::PointerKind.
enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    Vector2 position;
};

struct KeyEvent {
    KeyCode key;
    bool down;
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

// A queue that reuses its storage: the read position moves on and both reset once it drains.
template <class T>
struct EventQueue {
    std::vector<T> items;
    std::size_t next = 0;
    bool empty() const { return next >= items.size(); }
    // Requires a non-empty queue. The reference may not outlive a pop or push, which is why
    // BeginFrame copies the event.
    const T& front() const { return items[next]; }
    void push_back(const T& item) { items.push_back(item); }
    void pop_front() {
        // With three items `next` goes 1, 2, and at 3 the vector is cleared but keeps its
        // capacity. While a backlog remains, items already read stay in storage.
        if (++next >= items.size()) {
            items.clear();
            next = 0;
        }
    }
};

struct InputState {
    EventQueue<PointerEvent> pointerQueue;
    EventQueue<KeyEvent> keyQueue;
    Vector2 position{0, 0};
    // Where the pointer was when the frame began; GetTouch takes its delta from it.
    Vector2 previousPosition{0, 0};
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    // `keys` lasts from frame to frame, while `keysDown` and `keysUp` mark changes and are cleared
    // by each BeginFrame.
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysUp{};
    float horizontal = 0;
    float vertical = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    Input::PointerListener pointerListener = nullptr;
    void* pointerListenerContext = nullptr;
    bool pointerInjectionHeld = false;
    bool pointerSuspended = false;
};

InputState& State() {
    return EngineOwned<InputState>();
}

std::size_t Index(KeyCode key) {
    // Values at or past Count share the last slot, which keeps every array access in bounds.
    return std::min(static_cast<std::size_t>(key), kKeyCount - 1);
}

// Queues a pointer event unless injection is held (a replay's own events pass), and tells the
// listener of what was queued.
void InjectPointer(PointerEventKind kind, Vector2 position, bool replayed) {
    InputState& state = State();
    // Holding turns away live events but lets replayed ones pass; suspending turns away both.
    if ((state.pointerInjectionHeld && !replayed) || state.pointerSuspended) return;
    // The listener below hears of the event now, not when BeginFrame applies it.
    state.pointerQueue.push_back({kind, position});
    if (state.pointerListener)
        state.pointerListener(state.pointerListenerContext, static_cast<Input::PointerKind>(kind), position);
}

float KeyAxis(const InputState& state, KeyCode negative, KeyCode positive, KeyCode negativeAlt,
              KeyCode positiveAlt) {
    // The two keys of one direction count once, and opposite directions cancel: Left with A gives
    // -1, Left with D gives 0.
    float value = 0;
    if (state.keys[Index(negative)] || state.keys[Index(negativeAlt)]) value -= 1;
    if (state.keys[Index(positive)] || state.keys[Index(positiveAlt)]) value += 1;
    return value;
}

}  // namespace

int Screen::width() {
    return State().screenWidth;
}
int Screen::height() {
    return State().screenHeight;
}
void Screen::SetSize(int width, int height) {
    // Sizes are kept at 1 or more, so dividing by the width or height cannot divide by zero.
    State().screenWidth = std::max(1, width);
    State().screenHeight = std::max(1, height);
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().pressedThisFrame;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().releasedThisFrame;
}
Vector2 Input::mousePosition() {
    return State().position;
}

int Input::touchCount() {
    const InputState& state = State();
    // The touch still counts in the frame of its release, or GetTouch could never report Ended.
    return (state.held || state.releasedThisFrame) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& state = State();
    Touch touch;
    if (index != 0 || touchCount() == 0) return touch;
    touch.position = state.position;
    touch.deltaPosition = state.position - state.previousPosition;
    // A press or release outranks movement, so a release at a new position is Ended with a
    // non-zero delta.
    if (state.pressedThisFrame)
        touch.phase = TouchPhase::Began;
    else if (state.releasedThisFrame)
        touch.phase = TouchPhase::Ended;
    else if (touch.deltaPosition != Vector2(0, 0))
        touch.phase = TouchPhase::Moved;
    else
        touch.phase = TouchPhase::Stationary;
    return touch;
}

bool Input::GetKey(KeyCode key) {
    return State().keys[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keysDown[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keysUp[Index(key)];
}

float Input::GetAxis(const char* axis) {
    const InputState& state = State();
    if (std::strcmp(axis, "Horizontal") == 0) {
        float keys = KeyAxis(state, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D);
        // Keys and the injected value add up before the clamp: D with 0.5 makes 1.5 and gives 1, A
        // with 0.5 gives -0.5.
        return std::clamp(keys + state.horizontal, -1.0f, 1.0f);
    }
    if (std::strcmp(axis, "Vertical") == 0) {
        float keys = KeyAxis(state, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W);
        return std::clamp(keys + state.vertical, -1.0f, 1.0f);
    }
    return 0;
}

void Input::InjectPointerDown(Vector2 position) {
    InjectPointer(PointerEventKind::Down, position, false);
}
void Input::InjectPointerMove(Vector2 position) {
    InjectPointer(PointerEventKind::Move, position, false);
}
void Input::InjectPointerUp(Vector2 position) {
    InjectPointer(PointerEventKind::Up, position, false);
}

void Input::SetPointerListener(PointerListener listener, void* context) {
    State().pointerListener = listener;
    State().pointerListenerContext = context;
}

void Input::HoldPointerInjection(bool held) {
    State().pointerInjectionHeld = held;
}

void Input::SuspendPointer(bool suspended) {
    InputState& state = State();
    // Repeating the current setting does nothing, so a second suspend does not queue another
    // release.
    if (suspended == state.pointerSuspended) return;
    state.pointerSuspended = suspended;
    // Resuming needs no more than the flag. Suspending also drops waiting events, then pushes the
    // release straight into the queue, because InjectPointer now turns events away; the listener
    // is not told of it.
    if (!suspended) return;
    while (!state.pointerQueue.empty()) state.pointerQueue.pop_front();
    // A finger or button held when the game paused is let go in the next frame.
    if (state.held) state.pointerQueue.push_back({PointerEventKind::Up, state.position});
}

void Input::InjectReplayedPointer(PointerKind kind, Vector2 position) {
    InjectPointer(static_cast<PointerEventKind>(kind), position, true);
}
void Input::InjectKey(KeyCode key, bool down) {
    // Neither holding nor suspending the pointer affects keys.
    State().keyQueue.push_back({key, down});
}

void Input::InjectAxis(const char* axis, float value) {
    // The value stays until the next injection for that axis; BeginFrame does not reset it.
    value = std::clamp(value, -1.0f, 1.0f);
    if (std::strcmp(axis, "Horizontal") == 0)
        State().horizontal = value;
    else if (std::strcmp(axis, "Vertical") == 0)
        State().vertical = value;
}

void Input::BeginFrame() {
    InputState& state = State();
    state.pressedThisFrame = false;
    state.releasedThisFrame = false;
    // Saved before any event is applied, so the delta covers all the moves of this frame.
    state.previousPosition = state.position;
    // Moves apply at once; a press or release ends this frame's pointer events.
    while (!state.pointerQueue.empty()) {
        // Copied because the pop may clear the storage.
        PointerEvent event = state.pointerQueue.front();
        state.pointerQueue.pop_front();
        // Applied for each event, even a Down while already held or an Up while not held; those
        // set no flag and the loop goes on.
        state.position = event.position;
        if (event.kind == PointerEventKind::Down && !state.held) {
            state.held = true;
            state.pressedThisFrame = true;
            // Makes the delta of a new press zero; otherwise the jump from the last pointer
            // position would look like a drag.
            state.previousPosition = event.position;
            // A quick tap of Down and Up is spread over two frames: pressed and held in this one,
            // released in the next. Without the break `held` would be false again before the game
            // could see it.
            break;
        }
        if (event.kind == PointerEventKind::Up && state.held) {
            state.held = false;
            state.releasedThisFrame = true;
            break;
        }
    }
    state.keysDown.fill(false);
    state.keysUp.fill(false);
    while (!state.keyQueue.empty()) {
        KeyEvent event = state.keyQueue.front();
        std::size_t index = Index(event.key);
        // The event is only peeked at, so it waits for the next frame along with those behind it.
        // For down, up, down of one key, the first two apply now and the third waits, since
        // keysDown is already set.
        if ((event.down && state.keysDown[index]) || (!event.down && state.keysUp[index])) break;
        state.keyQueue.pop_front();
        // A repeated down for a key already held sets no flag.
        if (event.down && !state.keys[index]) state.keysDown[index] = true;
        if (!event.down && state.keys[index]) state.keysUp[index] = true;
        state.keys[index] = event.down;
    }
}

}  // namespace platform
