// How much of the exhaustive hardening runs a test takes. `VANTOR_HARDENING=full` (set by
// scripts/hardening) tries every fault point, the whole kill count and the long soak; otherwise a
// fixed, evenly spread sample keeps the everyday test run short and repeatable. Sanitizer builds
// run the code several times slower, so their sample is smaller still.
#pragma once

#include <cstdlib>
#include <cstring>

namespace hardening {

inline bool InFull() {
    const char* depth = std::getenv("VANTOR_HARDENING");
    return depth && std::strcmp(depth, "full") == 0;
}

// The sampled figure, or the full one when the runs are exhaustive.
template <typename T>
T Depth(T full, T sampled, T sampledUnderSanitizer) {
    if (InFull()) return full;
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kUnderSanitizer = true;
#else
    constexpr bool kUnderSanitizer = false;
#endif
    return kUnderSanitizer ? sampledUnderSanitizer : sampled;
}

}  // namespace hardening
