#include "platform/routine/routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "platform/log/debug.h"
#include "platform/run/engine_owned.h"
#include "platform/time/time.h"

namespace platform {
namespace detail {
namespace {

// Free lists per power-of-two size class, linked through the free blocks themselves. An empty
// list is refilled with a slab as large as everything the class holds so far, so a growing number
// of live routines reaches the heap only a logarithmic number of times; memory is kept for reuse,
// never returned.
class FramePool {
public:
    void* Allocate(std::size_t size) {
        int sizeClass = ClassOf(size);
        if (sizeClass < 0) return ::operator new(size);
        const auto index = static_cast<std::size_t>(sizeClass);
        if (!_free[index]) Refill(index);
        FreeBlock* block = _free[index];
        _free[index] = block->next;
        return block;
    }
    void Release(void* pointer, std::size_t size) {
        int sizeClass = ClassOf(size);
        if (sizeClass < 0) {
            ::operator delete(pointer);
            return;
        }
        FreeBlock*& list = _free[static_cast<std::size_t>(sizeClass)];
        list = new (pointer) FreeBlock{list};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kMinBlock = 64;
    static constexpr int kClasses = 8;  // 64 B .. 8 KiB
    static constexpr std::size_t kFirstSlab = 8;
    static int ClassOf(std::size_t size) {
        std::size_t block = kMinBlock;
        for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass, block <<= 1) {
            if (size <= block) return sizeClass;
        }
        return -1;
    }
    void Refill(std::size_t index) {
        const std::size_t blockSize = kMinBlock << index;
        const std::size_t count = std::max(kFirstSlab, _blocks[index]);
        const std::size_t bytes = blockSize * count;
        auto* slab = static_cast<unsigned char*>(::operator new(bytes));
        for (std::size_t i = count; i-- > 0;)
            _free[index] = new (slab + i * blockSize) FreeBlock{_free[index]};
        _blocks[index] += count;
    }
    std::array<FreeBlock*, kClasses> _free{};
    std::array<std::size_t, kClasses> _blocks{};
};

// Never destroyed: frames may be released during static destruction, and the kept blocks stay
// reachable for leak checkers.
FramePool& Pool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
void RoutinePromise::operator delete(void* pointer, std::size_t size) {
    Pool().Release(pointer, size);
}

Routine RoutinePromise::get_return_object() {
    return Routine(Handle::from_promise(*this));
}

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

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& routine) {
    return {routine.Release()};
}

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

// What the innermost routine of a chain waits for, copied after every resume (only the scheduler
// resumes a chain), so the frame's scan reads the compact entries and not every coroutine frame.
struct WaitCopy {
    detail::WaitKind kind = detail::WaitKind::None;
    double until = 0;
    std::uint32_t frame = 0;
};

struct Entry {
    std::uint64_t id;
    Handle top;
    const Component* owner;
    bool stopped;
    bool done = false;
    WaitCopy wait;
};

struct SchedulerState {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int resumingDepth = 0;
    // An entry was stopped or ended since the last sweep.
    bool sweepNeeded = false;
};

SchedulerState& State() {
    return EngineOwned<SchedulerState>();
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

// Frame and time waits, decided from the entry's copy alone.
bool WaitOver(const WaitCopy& wait) {
    auto frame = static_cast<std::uint32_t>(Time::frameCount());
    switch (wait.kind) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::NextFrame:
            return frame != wait.frame;
        case detail::WaitKind::GameTime:
            return frame != wait.frame && Time::timeAsDouble() + kTimeTolerance >= wait.until;
        case detail::WaitKind::RealTime:
            return frame != wait.frame && Time::realtimeSinceStartup() + kTimeTolerance >= wait.until;
        case detail::WaitKind::Until:
        case detail::WaitKind::While:
        case detail::WaitKind::Child:
            return false;
    }
    return true;
}

bool PredicateMet(const detail::RoutinePromise& promise) {
    if (promise.wait == detail::WaitKind::Until) return promise.predicate && promise.predicate();
    return !promise.predicate || !promise.predicate();
}

// Resumes the chain's innermost routine and copies where the chain stands now into the entry.
void ResumeEntry(SchedulerState& state, std::size_t index, Handle innermost) {
    innermost.resume();
    // By index: routines started meanwhile append to the vector.
    Entry& entry = state.entries[index];
    entry.done = entry.top.done();
    if (entry.done) {
        state.sweepNeeded = true;
        return;
    }
    const detail::RoutinePromise& promise = Innermost(entry.top).promise();
    entry.wait = {promise.wait, promise.until, promise.frame};
}

// Ends a stopped or finished entry's chain at once, unless routines are being resumed (the chain may
// be on the stack then). Removing the entry waits for the sweep after the next resumption, so
// stopping one of many routines costs no walk over them all.
void EndChain(SchedulerState& state, Entry& entry) {
    state.sweepNeeded = true;
    if (state.resumingDepth > 0) return;
    DestroyChain(entry.top);
    entry.top = {};
}

void Sweep() {
    SchedulerState& state = State();
    if (state.resumingDepth > 0 || !state.sweepNeeded) return;
    state.sweepNeeded = false;
    auto& entries = state.entries;
    auto kept = std::remove_if(entries.begin(), entries.end(), [](Entry& entry) {
        if (!entry.stopped && !entry.done) return false;
        DestroyChain(entry.top);
        return true;
    });
    entries.erase(kept, entries.end());
}

// Entries stay in start order, so by ascending id.
Entry* FindEntry(std::uint64_t id) {
    auto& entries = State().entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& entry, std::uint64_t wanted) { return entry.id < wanted; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Handle handle = routine.Release();
    if (!handle) return {};
    SchedulerState& state = State();
    std::uint64_t id = state.nextId++;
    state.entries.push_back({id, handle, owner, false, false, {}});
    ++state.resumingDepth;
    ResumeEntry(state, state.entries.size() - 1, handle);
    --state.resumingDepth;
    Entry* entry = FindEntry(id);
    if (entry && (entry->stopped || entry->done)) EndChain(state, *entry);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = FindEntry(handle.id)) {
        entry->stopped = true;
        EndChain(State(), *entry);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    SchedulerState& state = State();
    for (Entry& entry : state.entries) {
        if (entry.owner != owner || entry.stopped || entry.done) continue;
        entry.stopped = true;
        EndChain(state, entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    const Entry* entry = FindEntry(handle.id);
    return entry && !entry->stopped && !entry->done;
}

void RoutineScheduler::ResumeAll() {
    SchedulerState& state = State();
    ++state.resumingDepth;
    std::size_t count = state.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = state.entries[i];
        if (entry.stopped || entry.done) continue;
        Handle innermost;
        if (entry.wait.kind == detail::WaitKind::Until || entry.wait.kind == detail::WaitKind::While) {
            innermost = Innermost(entry.top);
            if (!PredicateMet(innermost.promise())) continue;
        } else {
            if (!WaitOver(entry.wait)) continue;
            innermost = Innermost(entry.top);
        }
        innermost.promise().wait = detail::WaitKind::None;
        innermost.promise().predicate = nullptr;
        ResumeEntry(state, i, innermost);
    }
    --state.resumingDepth;
    Sweep();
}

std::size_t RoutineScheduler::Count() {
    std::size_t running = 0;
    for (const Entry& entry : State().entries) running += entry.stopped || entry.done ? 0 : 1;
    return running;
}

void RoutineScheduler::Reset() {
    SchedulerState& state = State();
    for (Entry& entry : state.entries) entry.stopped = true;
    state.sweepNeeded = true;
    int depth = state.resumingDepth;
    state.resumingDepth = 0;
    Sweep();
    state.resumingDepth = depth;
}

}  // namespace platform
