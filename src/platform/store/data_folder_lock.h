// The exclusive hold on a data folder: an OS lock (flock) on the file "prefs.lock" inside it.
// While one holder lives, every other attempt, in this process or another, is refused at once
// instead of waiting. The kernel drops the lock when its holder's process ends however it ends,
// so a killed game never leaves a stale lock behind. The lock file itself stays (empty).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "prefs.lock";

    // The folder must exist. Nothing, with the reason, when it is held elsewhere or cannot be locked.
    static std::optional<DataFolderLock> Acquire(const std::filesystem::path& dataDir, std::string& reason);

    // Another holder has the folder right now. Creates nothing: without a lock file nobody holds it.
    static bool HeldElsewhere(const std::filesystem::path& dataDir);

    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace platform
