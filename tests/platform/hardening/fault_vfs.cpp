/*
 * Sits between SQLite and its default VFS, forwarding calls to the real one and returning an error
 * instead where a failure is planned. The FaultVfs constructor registers the wrapper as default;
 * from then on Open gives each opened file the wrapper methods, and the write, sync and lock
 * wrappers ask Fails before they forward. Plans and counts live in one static state, which the
 * FaultVfs methods set and read and the callbacks consult. That state outlives any single
 * FaultVfs, so the constructor resets it.
 */
#include "platform/hardening/fault_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>

namespace {

// A count no run reaches, so the comparisons in Fails stay false while nothing is planned, without
// a separate flag.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

struct FaultState {
    sqlite3_vfs* real = nullptr;
    // SQLite keeps a pointer to this structure while it is registered, so it must not move or die
    // before the destructor unregisters it.
    sqlite3_vfs vfs{};
    std::array<std::size_t, kFaultKinds.size()> counts{};
    FaultKind failKind = FaultKind::Write;
    std::size_t failAt = kNever;
    std::size_t fullFrom = kNever;
    std::size_t injected = 0;
};

FaultState& State() {
    static FaultState state;
    return state;
}

// Counts a call of the kind; true when this one is to fail.
bool Fails(FaultKind kind) {
    FaultState& state = State();
    // Counting before comparing makes n 1-based, and failed calls count too. After Reset and
    // FailNth(Sync, 2), the first sync has n = 1 and passes, the second fails, and the third
    // passes again. FullFrom(3) instead fails writes 3, 4 and onward.
    const std::size_t n = ++state.counts[static_cast<std::size_t>(kind)];
    const bool fails =
        (kind == state.failKind && n == state.failAt) || (kind == FaultKind::Write && n >= state.fullFrom);
    if (fails) ++state.injected;
    return fails;
}

// The real file sits right after ours in the memory SQLite gives the VFS for a file.
struct FaultFile {
    // Must stay the first member: SQLite only knows the sqlite3_file pointer, and the casts to
    // FaultFile rely on both sharing one address.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->Real();
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // A failing write returns before the real file is touched, so none of its bytes land. While a
    // full disk is planned, any failing write reports SQLITE_FULL.
    if (Fails(FaultKind::Write)) return State().fullFrom != kNever ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    if (Fails(FaultKind::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    if (Fails(FaultKind::Lock)) return SQLITE_IOERR_LOCK;
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    // Only taking a shared-memory lock counts; releasing one passes straight through. These share
    // the Lock counter with the file locks above, so the n-th lock may be of either sort.
    if ((flags & SQLITE_SHM_LOCK) && Fails(FaultKind::Lock)) return SQLITE_IOERR_LOCK;
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pages);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The entries are positional and must follow SQLite's declaration order. Version 3 tells SQLite
// that the shared-memory and fetch methods may be called, which is why Open insists on the same
// version from the real file.
const sqlite3_io_methods kMethods{3,
                                  Close,
                                  Read,
                                  Write,
                                  Truncate,
                                  Sync,
                                  FileSize,
                                  Lock,
                                  Unlock,
                                  CheckReservedLock,
                                  FileControl,
                                  SectorSize,
                                  DeviceCharacteristics,
                                  ShmMap,
                                  ShmLock,
                                  ShmBarrier,
                                  ShmUnmap,
                                  Fetch,
                                  Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* real = reinterpret_cast<FaultFile*>(file)->Real();
    // The real VFS is handed its own pointer and its own part of the file memory, so it works as
    // if SQLite had called it directly.
    int code = State().real->xOpen(State().real, name, real, flags, outFlags);
    // SQLite closes a file only when its methods are set.
    file->pMethods = code == SQLITE_OK && real->pMethods ? &kMethods : nullptr;
    if (file->pMethods && real->pMethods->iVersion < 3) std::abort();  // the wrappers forward every method
    return code;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return State().real->xDelete(State().real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return State().real->xAccess(State().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return State().real->xFullPathname(State().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return State().real->xDlOpen(State().real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    State().real->xDlError(State().real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return State().real->xDlSym(State().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    State().real->xDlClose(State().real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return State().real->xRandomness(State().real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return State().real->xSleep(State().real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return State().real->xCurrentTime(State().real, now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return State().real->xGetLastError(State().real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return State().real->xCurrentTimeInt64(State().real, now);
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::Write:
            return "write";
        case FaultKind::Sync:
            return "sync";
        case FaultKind::Lock:
            return "lock";
    }
    // Reached only by a value outside the enum.
    return "?";
}

FaultVfs::FaultVfs() {
    FaultState& state = State();
    // The real VFS must be looked up before ours is registered. Afterwards the default would be
    // the wrapper itself, and each forwarded call would come back to it.
    state.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = state.vfs;
    // Clears what an earlier registration left behind, including the list link SQLite stores in
    // it.
    vfs = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system-call methods of version 3 are
    // not offered.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover both parts. If FaultFile takes 8
    // bytes and the real file 120, SQLite reserves 128 and the real file starts at byte 8.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + state.real->szOsFile;
    vfs.mxPathname = state.real->mxPathname;
    vfs.zName = "fault";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    Reset();
    sqlite3_vfs_register(&vfs, 1);
}

FaultVfs::~FaultVfs() {
    FaultState& state = State();
    sqlite3_vfs_unregister(&state.vfs);
    // The real VFS was never unregistered, so this only makes it the default again.
    sqlite3_vfs_register(state.real, 1);
}

// failKind may keep its old value, since it has no effect while failAt is kNever.
void FaultVfs::Reset() {
    FaultState& state = State();
    state.counts = {};
    state.failAt = kNever;
    state.fullFrom = kNever;
    state.injected = 0;
}

// Holds one plan at a time, a later call replacing the earlier one, and leaves the counts alone.
// After five writes, FailNth(Write, 3) does not fire until a Reset starts the count again.
void FaultVfs::FailNth(FaultKind kind, std::size_t n) {
    State().failKind = kind;
    State().failAt = n;
}

// If n has already been reached, the very next write fails.
void FaultVfs::FullFrom(std::size_t n) {
    State().fullFrom = n;
}

// Counts keep running and a FailNth plan stays in place.
void FaultVfs::SpaceReturns() {
    State().fullFrom = kNever;
}

std::size_t FaultVfs::Count(FaultKind kind) const {
    return State().counts[static_cast<std::size_t>(kind)];
}

std::size_t FaultVfs::Injected() const {
    return State().injected;
}
