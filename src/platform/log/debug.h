// The engine log: debug, information, warning, error and exception lines fanned out to sinks.
// Debug lines are the per-frame and per-flight chatter, left out at the default level.
// Sinks are owned by the log; the stderr sink is installed by default. One thread only.
#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Debug assertions: on in Debug builds and in the sanitizer build (VANTOR_DEBUG_ASSERTIONS),
// compiled out in Release.
#if !defined(NDEBUG) || defined(VANTOR_DEBUG_ASSERTIONS)
#define VANTOR_ASSERTIONS_ON 1
#else
#define VANTOR_ASSERTIONS_ON 0
#endif

namespace platform {

class RotatingFile;

enum class LogLevel { Debug, Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    // Sinks for people (stderr, the log file) leave out lines below the log's minimum level;
    // captures for tests and tools take every line.
    virtual bool TakesEveryLevel() const { return false; }
};

// Writes "level: message" lines to standard error (never standard output).
class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends "<local time> <level>: <message>" lines to a file in the data folder, the time as
// "2024-03-04 17:05:09.123"; when it passes maxBytes it is renamed to "<name>.1" and restarted.
class RotatingFileSink final : public LogSink {
public:
    RotatingFileSink(std::filesystem::path path, std::size_t maxBytes);
    ~RotatingFileSink() override;
    void Write(LogLevel level, std::string_view message) override;

private:
    std::unique_ptr<RotatingFile> _file;
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Keeps every line in memory; tests read it back.
class MemorySink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    bool TakesEveryLevel() const override { return true; }
    const std::vector<LogEntry>& Entries() const { return _entries; }
    // Number of lines at the level that contain the text.
    std::size_t Count(LogLevel level, std::string_view contains) const;
    bool Contains(std::string_view contains) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

class Debug {
public:
    static void LogDebug(std::string_view message);
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view what);
    static void Write(LogLevel level, std::string_view message);
    // A caller broke a call's contract (a programming error; bad outside input is an error line
    // only): logs the error line in every build and, with debug assertions on, then stops the
    // program unless a test expects it (ExpectPreconditionFailures). The caller still returns
    // its safe default.
    static void PreconditionFailed(std::string_view message);
    static constexpr bool kAssertionsOn = VANTOR_ASSERTIONS_ON != 0;

    // The sink stays registered until RemoveSink; the log holds it by shared ownership.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Turns the default stderr sink on or off (tests and quiet tools turn it off).
    static void SetStderrEnabled(bool enabled);
    // Lines below this level go to no sink but the captures (default: Info, all but debug lines).
    static void SetMinimumLevel(LogLevel level);
};

// A test that breaks a precondition on purpose holds one: while it lives, precondition failures
// are counted and logged but stop nothing.
class ExpectPreconditionFailures {
public:
    ExpectPreconditionFailures();
    ~ExpectPreconditionFailures();
    ExpectPreconditionFailures(const ExpectPreconditionFailures&) = delete;
    ExpectPreconditionFailures& operator=(const ExpectPreconditionFailures&) = delete;
    // Failures seen while it lived (counted in every build).
    int count() const;

private:
    int _before;
};

// Captures every log line while it lives; the stderr sink is silenced meanwhile.
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const MemorySink& Sink() const { return *_sink; }
    std::size_t Count(LogLevel level, std::string_view contains) const {
        return _sink->Count(level, contains);
    }
    bool Contains(std::string_view contains) const { return _sink->Contains(contains); }
    const std::vector<LogEntry>& Entries() const { return _sink->Entries(); }
    void Clear() { _sink->Clear(); }

private:
    std::shared_ptr<MemorySink> _sink;
    bool _silenced;
};

}  // namespace platform
