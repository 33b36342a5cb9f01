/*
 * Runs coroutines over many frames. Each co_await goes through an await_transform overload that
 * records in the promise what the routine waits for; ResumeAll later tests the innermost routine
 * of each chain and resumes it when that condition holds. A child that ends hands control straight
 * back to its parent. All entries sit in one unlocked static list, and Stop and StopAll only mark
 * them: Sweep frees marked or finished ones once resumingDepth is back to zero, because a frame
 * must not be destroyed while it executes.
 */
#include "platform/routine/routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "platform/log/debug.h"
#include "platform/time/time.h"

namespace platform {
namespace detail {
namespace {

// Free lists per power-of-two size class; memory is kept for reuse, never returned.
class FramePool {
public:
    void* Allocate(std::size_t size) {
        // The size asked for here and the one passed to Release must be equal, since the block
        // itself stores no class and would otherwise land in the wrong list.
        int sizeClass = ClassOf(size);
        if (sizeClass < 0) return ::operator new(size);
        auto& list = _free[static_cast<std::size_t>(sizeClass)];
        if (!list.empty()) {
            void* block = list.back();
            list.pop_back();
            return block;
        }
        return ::operator new(kMinBlock << sizeClass);
    }
    void Release(void* pointer, std::size_t size) {
        int sizeClass = ClassOf(size);
        if (sizeClass < 0) {
            ::operator delete(pointer);
            return;
        }
        _free[static_cast<std::size_t>(sizeClass)].push_back(pointer);
    }

private:
    static constexpr std::size_t kMinBlock = 64;
    static constexpr int kClasses = 8;  // 64 B .. 8 KiB
    // Picks the smallest class that fits: 64 bytes give class 0, 100 bytes give class 1 (a
    // 128-byte block), and 8193 bytes give -1, which goes directly to the global heap.
    static int ClassOf(std::size_t size) {
        std::size_t block = kMinBlock;
        for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass, block <<= 1) {
            if (size <= block) return sizeClass;
        }
        return -1;
    }
    std::array<std::vector<void*>, kClasses> _free;
};

// Never destroyed: frames may be released during static destruction, and the kept blocks stay
// reachable for leak checkers.
FramePool& Pool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) { return Pool().Allocate(size); }
void RoutinePromise::operator delete(void* pointer, std::size_t size) { Pool().Release(pointer, size); }

Routine RoutinePromise::get_return_object() { return Routine(Handle::from_promise(*this)); }

// The frame stays suspended here so that done() holds until its owner destroys it. Returning the
// parent's handle resumes the parent without nesting another call; with no parent, the no-op
// handle returns control to whoever called resume().
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Handle self) noexcept {
    Handle parent = self.promise().parent;
    if (parent) return parent;
    return std::noop_coroutine();
}

// Called inside the coroutine's own catch block, so the bare throw recovers the current exception.
// It is logged and swallowed: the routine then ends as if it had returned, and a waiting parent
// carries on.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown exception in a routine");
    }
}

std::suspend_always RoutinePromise::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    until = Time::timeAsDouble() + static_cast<double>(w.seconds);
    // Remembering the frame makes even a wait of 0 seconds last until a later frame.
    frame = static_cast<std::uint32_t>(Time::frameCount());
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = Time::realtimeSinceStartup() + static_cast<double>(w.seconds);
    frame = static_cast<std::uint32_t>(Time::frameCount());
    return {};
}

std::suspend_always RoutinePromise::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = static_cast<std::uint32_t>(Time::frameCount());
    return {};
}

// No frame is recorded here, so a ResumeAll later in the same frame may already test the
// predicate.
std::suspend_always RoutinePromise::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitWhile w) {
    wait = WaitKind::While;
    predicate = std::move(w.predicate);
    return {};
}

// Release empties the Routine, so its destructor does not destroy the frame the awaiter now holds.
RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& routine) { return {routine.Release()}; }

bool RoutinePromise::ChildAwaiter::await_suspend(Handle self) noexcept {
    self.promise().wait = WaitKind::Child;
    self.promise().child = child;
    child.promise().parent = self;
    child.resume();
    if (!child.done()) return true;
    // The child ended without waiting: carry on in the parent at once.
    self.promise().wait = WaitKind::None;
    self.promise().child = {};
    return false;
}

// Also runs when await_ready skipped the suspension, hence the test for an empty handle. The
// parent's link is cleared before the child is destroyed, so Innermost cannot follow it into a
// freed frame.
void RoutinePromise::ChildAwaiter::await_resume() noexcept {
    if (!child) return;
    Handle parent = child.promise().parent;
    if (parent) {
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
    }
    child.destroy();
    child = {};
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

// Frees a routine that was created but never handed over; after Release the handle is empty and
// nothing happens.
Routine::~Routine() {
    if (_handle) _handle.destroy();
}

namespace {

using Handle = Routine::Handle;

struct Entry {
    std::uint64_t id;
    Handle top;
    const Component* owner;
    bool stopped;
};

struct SchedulerState {
    std::vector<Entry> entries;
    // Starts at 1 because id 0 means an empty RoutineHandle.
    std::uint64_t nextId = 1;
    // Counts nested Start and ResumeAll calls, as a running routine may start another.
    int resumingDepth = 0;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// Only the deepest child waits for something the scheduler can test. If A awaits B and B awaits C,
// this returns C.
Handle Innermost(Handle handle) {
    while (handle.promise().child) handle = handle.promise().child;
    return handle;
}

// Destroys the whole chain from the top; children are owned by their parents' awaiters.
void DestroyChain(Handle top) {
    if (top) top.destroy();
}

// Game time sums float steps; a small tolerance keeps "n steps" waits from slipping a frame.
constexpr double kTimeTolerance = 1e-5;

bool IsReady(detail::RoutinePromise& promise) {
    auto frame = static_cast<std::uint32_t>(Time::frameCount());
    switch (promise.wait) {
        case detail::WaitKind::None: return true;
        case detail::WaitKind::NextFrame: return frame != promise.frame;
        // With until at 2.0 and a clock at 1.999995, the tolerance gives 2.000005 and the wait
        // ends in this frame.
        case detail::WaitKind::GameTime: return frame != promise.frame && Time::timeAsDouble() + kTimeTolerance >= promise.until;
        case detail::WaitKind::RealTime:
            return frame != promise.frame && Time::realtimeSinceStartup() + kTimeTolerance >= promise.until;
        // An empty predicate never becomes ready here, while an empty one in the While case is
        // ready at once.
        case detail::WaitKind::Until: return promise.predicate && promise.predicate();
        case detail::WaitKind::While: return !promise.predicate || !promise.predicate();
        // A parent is resumed by its child's final awaiter, not by the scheduler.
        case detail::WaitKind::Child: return false;
    }
    return true;
}

void Sweep() {
    SchedulerState& state = State();
    // An outer Start or ResumeAll sweeps when it finishes; erasing now would also shift the
    // indices ResumeAll is using.
    if (state.resumingDepth > 0) return;
    auto& entries = state.entries;
    auto kept = std::remove_if(entries.begin(), entries.end(), [](Entry& entry) {
        if (!entry.stopped && !entry.top.done()) return false;
        DestroyChain(entry.top);
        return true;
    });
    entries.erase(kept, entries.end());
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Handle handle = routine.Release();
    if (!handle) return {};
    SchedulerState& state = State();
    std::uint64_t id = state.nextId++;
    // Listed before the first resume, so the routine can already be found and stopped while it
    // runs.
    state.entries.push_back({id, handle, owner, false});
    ++state.resumingDepth;
    handle.resume();
    --state.resumingDepth;
    Sweep();
    // Inside another routine the sweep was skipped, but IsRunning also checks done(), so a routine
    // that ended in its first run still yields an empty handle.
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : State().entries) {
        // A routine that stops itself keeps running to its next suspension and is not resumed
        // after that.
        if (entry.id == handle.id) entry.stopped = true;
    }
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& entry : State().entries) {
        if (entry.owner == owner) entry.stopped = true;
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    for (const Entry& entry : State().entries) {
        if (entry.id == handle.id) return !entry.stopped && !entry.top.done();
    }
    return false;
}

void RoutineScheduler::ResumeAll() {
    SchedulerState& state = State();
    ++state.resumingDepth;
    // Fixed before the loop, so routines started during this pass get their first test in the next
    // one.
    std::size_t count = state.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index access: routines started meanwhile append to the vector.
        if (state.entries[i].stopped || state.entries[i].top.done()) continue;
        Handle innermost = Innermost(state.entries[i].top);
        if (!IsReady(innermost.promise())) continue;
        // Cleared before resuming, because the routine records its next wait while it runs and
        // clearing afterwards would wipe it.
        innermost.promise().wait = detail::WaitKind::None;
        innermost.promise().predicate = nullptr;
        innermost.resume();
    }
    --state.resumingDepth;
    Sweep();
}

// Includes stopped and finished entries that have not been swept yet.
std::size_t RoutineScheduler::Count() { return State().entries.size(); }

void RoutineScheduler::Reset() {
    SchedulerState& state = State();
    for (Entry& entry : state.entries) entry.stopped = true;
    int depth = state.resumingDepth;
    state.resumingDepth = 0;
    Sweep();
    state.resumingDepth = depth;
}

}  // namespace platform
