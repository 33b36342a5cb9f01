#include "platform/log/debug.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    StderrSink stderrSink;
    int stderrSilencers = 0;
    bool stderrEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void StderrSink::Write(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

RotatingFileSink::RotatingFileSink(std::filesystem::path path, std::size_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {
    std::error_code error;
    _written = std::filesystem::exists(_path, error) ? std::filesystem::file_size(_path, error) : 0;
    _file = std::fopen(_path.c_str(), "a");
}

RotatingFileSink::~RotatingFileSink() {
    if (_file) std::fclose(_file);
}

void RotatingFileSink::Rotate() {
    if (_file) std::fclose(_file);
    std::error_code error;
    std::filesystem::rename(_path, _path.string() + ".1", error);
    _file = std::fopen(_path.c_str(), "w");
    _written = 0;
}

void RotatingFileSink::Write(LogLevel level, std::string_view message) {
    if (!_file) return;
    if (_written >= _maxBytes) Rotate();
    if (!_file) return;
    int count = std::fprintf(_file, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                             message.data());
    std::fflush(_file);
    if (count > 0) _written += static_cast<std::size_t>(count);
}

void MemorySink::Write(LogLevel level, std::string_view message) {
    _entries.push_back({level, std::string(message)});
}

std::size_t MemorySink::Count(LogLevel level, std::string_view contains) const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(contains) != std::string::npos;
    }));
}

bool MemorySink::Contains(std::string_view contains) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& entry) { return entry.message.find(contains) != std::string::npos; });
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.stderrEnabled && state.stderrSilencers == 0) state.stderrSink.Write(level, message);
    for (const auto& sink : state.sinks) sink->Write(level, message);
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }
void Debug::LogException(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
void Debug::LogException(std::string_view what) { Write(LogLevel::Exception, what); }

void Debug::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

LogCapture::LogCapture(bool silenceStderr) : _sink(std::make_shared<MemorySink>()), _silenced(silenceStderr) {
    if (_silenced) ++State().stderrSilencers;
    Debug::AddSink(_sink);
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(_sink);
    if (_silenced) --State().stderrSilencers;
}

}  // namespace platform
