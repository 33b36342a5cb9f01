// Routines: C++20 coroutines that run over several frames, resumed once a frame after Update.
// A component method returns Routine and awaits WaitForSeconds (game time),
// WaitForSecondsRealtime (unscaled clock), NextFrame, WaitUntil / WaitWhile, or another Routine
// (which then runs as a child; the parent resumes when it ends). Component::StartRoutine runs it
// at once up to its first wait. Coroutine frames come from a pool, so starting a routine does not
// touch the heap in steady state. Main thread only.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Component;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While, Child };

struct RoutinePromise {
    using Handle = std::coroutine_handle<RoutinePromise>;

    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint32_t frame = 0;
    std::function<bool()> predicate;
    Handle child;
    Handle parent;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds wait);
    std::suspend_always await_transform(WaitForSecondsRealtime wait);
    std::suspend_always await_transform(NextFrame wait);
    std::suspend_always await_transform(WaitUntil wait);
    std::suspend_always await_transform(WaitWhile wait);
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        bool await_suspend(Handle self) noexcept;
        void await_resume() noexcept;
    };
    ChildAwaiter await_transform(Routine&& routine);

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);
};

}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle handle = _handle;
        _handle = {};
        return handle;
    }

private:
    Handle _handle;
};

// Keeps the running routines of every component; the frame loop calls ResumeAll once a frame.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static void ResumeAll();
    static std::size_t Count();
    // Ends every routine (tests and engine shutdown).
    static void Reset();
};

}  // namespace platform
