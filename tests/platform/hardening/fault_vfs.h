// FaultVfs: an SQLite VFS over the default one that counts the writes, syncs and locks of every
// file SQLite opens through it and fails the chosen ones, the way SQLite's own fault-injection
// tests do: one failure at the n-th call of a kind, or a full disk from the n-th write on.
// While it lives it is the default VFS, so every store opened meanwhile goes through it; the
// previous default comes back when it is destroyed. One at a time, one thread.
#pragma once

#include <array>
#include <cstddef>

enum class FaultKind { Write, Sync, Lock };
constexpr std::array<FaultKind, 3> kFaultKinds{FaultKind::Write, FaultKind::Sync, FaultKind::Lock};
const char* FaultKindName(FaultKind kind);

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counts start from zero again and nothing is planned to fail.
    void Reset();
    // The n-th call of the kind from the last Reset (1-based) fails once: a write with an I/O
    // error, a sync with a sync error, a lock (file or shared-memory) with a lock error.
    void FailNth(FaultKind kind, std::size_t n);
    // Every write from the n-th on reports a full disk, until SpaceReturns or Reset.
    void FullFrom(std::size_t n);
    void SpaceReturns();

    std::size_t Count(FaultKind kind) const;
    // Failures returned since the last Reset.
    std::size_t Injected() const;
};
