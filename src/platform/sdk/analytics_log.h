// The record the analytics stand-ins keep of every event they would have sent: one JSON object
// per line in <data folder>/analytics.jsonl,
//   {"time": 12.34, "service": "GameAnalytics", "event": "progression", "fields": {...}}
// ("time" is Time::realtimeSinceStartup), and the same events in memory for tests. Without a data
// folder (unit tests) only the memory copy exists. Each line is flushed as it is written, so a
// crash loses nothing already sent; past kFileBytes the file is rotated to analytics.jsonl.1, as
// the log is, so the two stay within about twice that size across sessions. The memory copy lasts
// one engine run and keeps its most recent kMemoryLimit events. The file follows the running
// engine's data folder. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct AnalyticsEvent {
    double time = 0;
    std::string service;
    std::string name;
    nlohmann::json fields;
};

class AnalyticsLog {
public:
    static constexpr std::size_t kMemoryLimit = 4096;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kFileBytes = 1 << 20;

    static void Append(std::string_view service, std::string_view name, nlohmann::json fields);
    // Oldest first.
    static const std::vector<AnalyticsEvent>& Events();
    // Forgets the memory copy; the file is only ever rotated.
    static void ClearMemory();
    // Where the lines go; empty without a data folder.
    static std::filesystem::path FilePath();
};

}  // namespace platform
