// Counts a program's heap allocations through the global operator new, its plain and nothrow forms
// (the library's temporary buffers take the nothrow one, and their delete must meet memory from the
// same allocator). Include it in exactly one source of the program: a benchmark (each bench/*.cpp
// is a whole program) or a test program's one test file.
//
// To find where a warm loop allocates, hold a heap::AllocationTrace over it: with
// VANTOR_TRACE_ALLOCATIONS=N in the environment, the first N allocations inside print their size
// and call stack to stderr (resolve the offsets with `addr2line -f -C -e PROGRAM OFFSET`).
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace heap {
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

// Counts (and traces) one allocation taken from malloc; null when there is no memory.
inline void* CountedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracesLeft.load(std::memory_order_relaxed) > 0) TraceAllocation(size);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace heap

// Kept out of line: inlined into callers, GCC would pair the built-in new with free and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* memory = heap::CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return heap::CountedAllocation(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return heap::CountedAllocation(size);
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
