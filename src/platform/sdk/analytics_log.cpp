/*
 * Records analytics events as JSON lines in a file and as a list in memory. Append writes to the
 * file first, if CurrentFile can provide one, and then stores the event in memory, so a file
 * problem never costs the memory copy. The open file and the list share one per-run state.
 */
#include "platform/sdk/analytics_log.h"

#include <memory>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/log/rotating_file.h"
#include "platform/sdk/run_state.h"
#include "platform/time/time.h"

namespace platform {
namespace {

struct LogState {
    std::vector<AnalyticsEvent> events;
    std::filesystem::path openPath;
    std::unique_ptr<RotatingFile> file;
    // Prevents another open attempt and another error line for each event; cleared when the path
    // changes.
    bool openFailed = false;
};

LogState& State() {
    return RunState<LogState>();
}

// The file of the current data folder, opened for appending on first use; null without one.
RotatingFile* CurrentFile() {
    LogState& state = State();
    std::filesystem::path path = AnalyticsLog::FilePath();
    // A new data folder closes the old file and allows a fresh attempt to open one.
    if (path != state.openPath) {
        state.file.reset();
        state.openPath = path;
        state.openFailed = false;
    }
    if (path.empty() || state.openFailed) return state.file.get();
    if (!state.file) {
        // The error is not examined, because a missing folder shows up when the file fails to
        // open.
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        state.file = std::make_unique<RotatingFile>(path, AnalyticsLog::kFileBytes);
        if (!state.file->isOpen()) {
            state.file.reset();
            state.openFailed = true;
            Debug::LogError("Could not open " + path.string() + "; analytics events are kept in memory only");
        }
    }
    return state.file.get();
}

}  // namespace

std::filesystem::path AnalyticsLog::FilePath() {
    Engine* engine = Engine::Current();
    if (!engine || engine->options().dataDir.empty()) return {};
    return engine->options().dataDir / kFileName;
}

void AnalyticsLog::Append(std::string_view service, std::string_view name, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    double time = Time::realtimeSinceStartup();
    if (RotatingFile* file = CurrentFile()) {
        nlohmann::json line = {{"time", time}, {"service", service}, {"event", name}, {"fields", fields}};
        // Invalid UTF-8 is replaced, since the default handler would throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text.push_back('\n');
        if (!file->Write(text)) {
            Debug::LogError("Could not write to " + State().openPath.string());
        }
    }
    std::vector<AnalyticsEvent>& events = State().events;
    // Drops the oldest half in one go, so the costly shift is rare: at 4096 events, 2048 go and
    // the new one makes 2049.
    if (events.size() >= kMemoryLimit) events.erase(events.begin(), events.begin() + kMemoryLimit / 2);
    events.push_back({time, std::string(service), std::string(name), std::move(fields)});
}

const std::vector<AnalyticsEvent>& AnalyticsLog::Events() {
    return State().events;
}

void AnalyticsLog::ClearMemory() {
    State().events.clear();
}

}  // namespace platform
