// Counts the heap allocations of a benchmark program through the global operator new. Include it
// in exactly one source of the program (each bench/*.cpp is a whole program).
//
// To find where a warm loop allocates, hold a bench::AllocationTrace over it: with
// VANTOR_TRACE_ALLOCATIONS=N in the environment, the first N allocations inside print their size
// and call stack to stderr (resolve the offsets with `addr2line -f -C -e PROGRAM OFFSET`).
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocations{0};
inline std::atomic<int> tracesLeft{0};

class AllocationTrace {
public:
    AllocationTrace() {
        static const char* wanted = std::getenv("VANTOR_TRACE_ALLOCATIONS");
        if (!wanted) return;
        // backtrace allocates on its first call: that one is not traced.
        void* frame[1];
        backtrace(frame, 1);
        tracesLeft = std::atoi(wanted);
    }
    ~AllocationTrace() { tracesLeft = 0; }
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};

inline void TraceAllocation(std::size_t size) {
    static thread_local bool inside = false;
    if (inside || tracesLeft.fetch_sub(1) <= 0) return;
    inside = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    std::fprintf(stderr, "allocation of %zu bytes:\n", size);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    inside = false;
}
}  // namespace bench

// Kept out of line: inlined into callers, GCC would pair the built-in new with free and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::tracesLeft.load(std::memory_order_relaxed) > 0) bench::TraceAllocation(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms too (std::stable_sort's buffer), so every block is freed by the matching side.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
