/*
 * Fans each log line out to the stderr sink and the registered sinks, and keeps the counters that
 * tests use. The public logging calls all go through Debug::Write, which applies the minimum level
 * once and then lets a sink that takes every level override it. The sinks, level, silencers and
 * precondition counters sit in one LogState, which the scoped helpers change in their constructors
 * and restore in their destructors, so they must end for normal logging to resume.
 */
#include "platform/log/debug.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/log/rotating_file.h"

namespace platform {
namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    // Kept out of the sinks list so that Debug::Write can switch it off without registering or
    // removing anything.
    StderrSink stderrSink;
    // A count, not a flag, so captures can nest: with two silencing LogCaptures alive it is 2, and
    // when one ends it is 1 and stderr stays quiet.
    int stderrSilencers = 0;
    bool stderrEnabled = true;
    LogLevel minimum = LogLevel::Info;
    // Test hooks: how many ExpectPreconditionFailures live, and the failures seen so far.
    int preconditionFailuresExpected = 0;
    int preconditionFailures = 0;
};

LogState& State() {
    // Built on first use, so code that logs during static initialization finds it ready.
    static LogState state;
    return state;
}

// "2024-03-04 17:05:09.123", local time.
std::string LocalTimestamp() {
    using namespace std::chrono;
    // The clock is read once so that the seconds and the milliseconds come from the same instant.
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The date and time take 19 characters, so the fraction starts at offset 19 with 13 of the 32
    // bytes left. A remainder of 7 prints as ".007".
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

void StderrSink::Write(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

RotatingFileSink::RotatingFileSink(std::filesystem::path path, std::size_t maxBytes)
    : _file(std::make_unique<RotatingFile>(std::move(path), maxBytes)) {}

// Defined here, where RotatingFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
RotatingFileSink::~RotatingFileSink() = default;

void RotatingFileSink::Write(LogLevel level, std::string_view message) {
    if (!_file->isOpen()) return;
    std::string line = LocalTimestamp();
    line += ' ';
    line += LogLevelName(level);
    line += ": ";
    line += message;
    line += '\n';
    // The line goes out in a single write, so a rotation falls between lines and never inside one.
    _file->Write(line);
}

void MemorySink::Write(LogLevel level, std::string_view message) {
    _entries.push_back({level, std::string(message)});
}

std::size_t MemorySink::Count(LogLevel level, std::string_view contains) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
            return entry.level == level && entry.message.find(contains) != std::string::npos;
        }));
}

bool MemorySink::Contains(std::string_view contains) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
        return entry.message.find(contains) != std::string::npos;
    });
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Relies on LogLevel being declared in rising severity. At the default minimum a Debug line is
    // not shown, yet a MemorySink still gets it below.
    const bool shown = level >= state.minimum;
    if (shown && state.stderrEnabled && state.stderrSilencers == 0) state.stderrSink.Write(level, message);
    for (const auto& sink : state.sinks) {
        if (shown || sink->TakesEveryLevel()) sink->Write(level, message);
    }
}

void Debug::LogDebug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Debug::LogException(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}
void Debug::LogException(std::string_view what) {
    Write(LogLevel::Exception, what);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    State().sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    // Drops every registration of this sink, so one that was added twice is gone after one call.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
void Debug::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

LogCapture::LogCapture(bool silenceStderr) : _sink(std::make_shared<MemorySink>()), _silenced(silenceStderr) {
    if (_silenced) ++State().stderrSilencers;
    Debug::AddSink(_sink);
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(_sink);
    if (_silenced) --State().stderrSilencers;
}

void Debug::PreconditionFailed(std::string_view message) {
    LogError(message);
    LogState& state = State();
    // Counted before the check below, so a failure that stops nothing still shows in
    // ExpectPreconditionFailures::count().
    ++state.preconditionFailures;
    if constexpr (kAssertionsOn) {
        if (state.preconditionFailuresExpected > 0) return;
        // Printed straight to stderr because the stderr sink may be silenced or switched off, and
        // the reason for the abort must still be seen.
        std::fprintf(stderr, "precondition failed (stopping: debug assertions are on): %.*s\n",
                     static_cast<int>(message.size()), message.data());
        std::abort();
    }
}

ExpectPreconditionFailures::ExpectPreconditionFailures() : _before(State().preconditionFailures) {
    ++State().preconditionFailuresExpected;
}

ExpectPreconditionFailures::~ExpectPreconditionFailures() {
    --State().preconditionFailuresExpected;
}

int ExpectPreconditionFailures::count() const {
    // The total only grows, so the difference is what happened since construction: 3 before and 5
    // now gives 2. An outer instance also counts the failures seen by an inner one.
    return State().preconditionFailures - _before;
}

}  // namespace platform
