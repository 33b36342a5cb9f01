// Bullet's memory: every allocation Bullet makes goes through a recycling pool, so the churn of
// pair algorithms (a compound body meeting a new object allocates hash tables and arrays inside
// Bullet) and the regrowth of the solver's arrays stop reaching the heap once the pools are warm.
// Blocks up to 1 KiB are kept on free lists per 16-byte size, larger ones per power of two; a freed
// block is never returned to the heap. An empty list is refilled with a slab of as many blocks as
// its size has handed out so far (at least 16 KiB, at most 1 MiB a slab), so a crowd that keeps meeting in
// new numbers reaches the heap only a logarithmic number of times. Installed during static initialisation,
// before any Bullet object can exist (no Bullet object may be created by a static initialiser). Main thread
// only, like the rest of the physics layer; pooled blocks stay reachable from the free lists until exit.
#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace platform::physics_detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmallClasses = 65;  // 0 .. 1 KiB in 16-byte steps
constexpr std::size_t kSmallLimit = (kSmallClasses - 1) * kGranule;
constexpr std::size_t kLargeClasses = 48;  // 2 KiB, 4 KiB, ... each a power of two

// Sits before each block and keeps the block 16-byte aligned.
struct alignas(16) BlockHeader {
    std::size_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kFirstSlabBytes = std::size_t{16} << 10;
constexpr std::size_t kSlabBytes = std::size_t{1} << 20;

// Constant-initialised, so usable before dynamic initialisation runs.
std::array<FreeBlock*, kSmallClasses + kLargeClasses> gFreeLists{};
std::array<std::size_t, kSmallClasses + kLargeClasses> gHandedOut{};

std::size_t ClassOf(std::size_t size) {
    if (size <= kSmallLimit) return (size + kGranule - 1) / kGranule;
    std::size_t sizeClass = kSmallClasses;
    for (std::size_t bytes = kSmallLimit * 2; bytes < size && sizeClass < gFreeLists.size(); bytes *= 2)
        ++sizeClass;
    return sizeClass;
}

std::size_t BytesOf(std::size_t sizeClass) {
    // Multiples of the granule, so every block of a slab stays 16-byte aligned.
    if (sizeClass < kSmallClasses) return std::max(sizeClass, std::size_t{1}) * kGranule;
    return kSmallLimit << (sizeClass - kSmallClasses + 1);
}

void Refill(std::size_t sizeClass) {
    const std::size_t stride = sizeof(BlockHeader) + BytesOf(sizeClass);
    const std::size_t count = std::clamp(std::max(gHandedOut[sizeClass], kFirstSlabBytes / stride),
                                         std::size_t{1}, std::max<std::size_t>(1, kSlabBytes / stride));
    const std::size_t bytes = stride * count;
    auto* slab = static_cast<unsigned char*>(::operator new(bytes));
    for (std::size_t i = count; i-- > 0;) {
        auto* header = new (slab + i * stride) BlockHeader{sizeClass};
        gFreeLists[sizeClass] = new (header + 1) FreeBlock{gFreeLists[sizeClass]};
    }
    gHandedOut[sizeClass] += count;
}

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= gFreeLists.size()) throw std::bad_alloc();
    if (!gFreeLists[sizeClass]) Refill(sizeClass);
    FreeBlock* block = gFreeLists[sizeClass];
    gFreeLists[sizeClass] = block->next;
    return block;
}

void Free(void* memory) {
    if (!memory) return;
    BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = gFreeLists[header->sizeClass];
    gFreeLists[header->sizeClass] = block;
}

[[maybe_unused]] const bool gInstalled = (btAlignedAllocSetCustom(&Allocate, &Free), true);

}  // namespace
}  // namespace platform::physics_detail
