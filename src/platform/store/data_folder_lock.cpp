/*
 * Holds a folder by keeping a locked file descriptor open for the life of the object. Acquire
 * opens and locks without waiting, HeldElsewhere tries the same lock and lets go, and closing the
 * descriptor releases it.
 */
#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& dataDir,
                                                      std::string& reason) {
    const std::filesystem::path path = dataDir / FILE_NAME;
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Locking needs no write access: a lock file that another user made serves as it is.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        reason = "cannot create the lock file '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        reason = error == EWOULDBLOCK ? "another copy of the game or a prefs tool is using it"
                                      : "cannot lock '" + path.string() + "': " + std::strerror(error);
        return std::nullopt;
    }
    return DataFolderLock(fd);
}

// A flock belongs to one opening of the file, so a lock held by this same process also counts as
// held. A lock won here ends with the close.
bool DataFolderLock::HeldElsewhere(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / FILE_NAME;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

// The source is left with -1, so its destructor does not close the descriptor that moved.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

// The lock held before passes to `other` and is released when that object is destroyed, not here.
DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    std::swap(_fd, other._fd);
    return *this;
}

}  // namespace platform
