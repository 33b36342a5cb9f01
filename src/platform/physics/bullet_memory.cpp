// Bullet's memory: every allocation Bullet makes goes through a recycling pool, so the churn of
// pair algorithms (a compound body meeting a new object allocates small arrays inside Bullet) stops
// reaching the heap once the pools are warm. Blocks up to 1 KiB are kept on per-size free lists and
// reused; larger ones go straight back. Installed during static initialisation, before any Bullet
// object can exist (no Bullet object may be created by a static initialiser). Main thread only, like
// the rest of the physics layer; pooled blocks stay reachable from the free lists until exit.
#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace platform::physics_detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kPooledClasses = 64;

// Sits before each block and keeps the block 16-byte aligned.
struct alignas(16) BlockHeader {
    std::size_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised, so usable before dynamic initialisation runs.
std::array<FreeBlock*, kPooledClasses> gFreeLists{};

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass < kPooledClasses && gFreeLists[sizeClass]) {
        FreeBlock* block = gFreeLists[sizeClass];
        gFreeLists[sizeClass] = block->next;
        return block;
    }
    const std::size_t bytes =
        std::max(sizeClass < kPooledClasses ? sizeClass * kGranule : size, sizeof(FreeBlock));
    auto* header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + bytes));
    header->sizeClass = sizeClass;
    return header + 1;
}

void Free(void* memory) {
    if (!memory) return;
    BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
    if (header->sizeClass < kPooledClasses) {
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = gFreeLists[header->sizeClass];
        gFreeLists[header->sizeClass] = block;
        return;
    }
    ::operator delete(header);
}

[[maybe_unused]] const bool gInstalled = (btAlignedAllocSetCustom(&Allocate, &Free), true);

}  // namespace
}  // namespace platform::physics_detail
