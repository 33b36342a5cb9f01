/*
 * Appends text to one open file and keeps a running byte count, seeded from the existing file's
 * size, that decides when Write rotates first.
 */
#include "platform/log/rotating_file.h"

#include <system_error>

namespace platform {

RotatingFile::RotatingFile(std::filesystem::path path, std::size_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(_path, error);
    _written = error ? 0 : static_cast<std::size_t>(size);
    _file = std::fopen(_path.c_str(), "ab");
}

RotatingFile::~RotatingFile() {
    if (_file) std::fclose(_file);
}

void RotatingFile::Rotate() {
    if (_file) std::fclose(_file);
    std::error_code error;
    std::filesystem::rename(_path, _path.string() + ".1", error);
    _file = std::fopen(_path.c_str(), "wb");
    _written = 0;
}

bool RotatingFile::Write(std::string_view text) {
    // With maxBytes 100 and 90 written, 10 more bytes fit but 11 rotate. An empty file is not
    // rotated, so an oversized text still gets written.
    if (_file && _written > 0 && _written + text.size() > _maxBytes) Rotate();
    if (!_file) return false;
    const std::size_t count = std::fwrite(text.data(), 1, text.size(), _file);
    _written += count;
    return count == text.size() && std::fflush(_file) == 0;
}

}  // namespace platform
