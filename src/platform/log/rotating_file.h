// RotatingFile: a text file appended to line by line and kept within a fixed size: when a write
// would pass maxBytes, the file becomes <name>.1 (replacing the older one) and a fresh file is
// started, so the two together never hold much more than twice maxBytes. Every write is flushed.
// An existing file is continued, its size counted. Main thread only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform {

class RotatingFile {
public:
    RotatingFile(std::filesystem::path path, std::size_t maxBytes);
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // The file could be opened (or reopened after the last rotation).
    bool isOpen() const { return _file != nullptr; }
    // Appends `text` as it stands; false when it could not be written.
    bool Write(std::string_view text);
    const std::filesystem::path& path() const { return _path; }

private:
    void Rotate();
    std::filesystem::path _path;
    std::size_t _maxBytes;
    std::size_t _written = 0;
    std::FILE* _file = nullptr;
};

}  // namespace platform
