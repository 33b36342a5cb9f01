// LabPlan: one balance-lab run as its folder records it (DIR/lab.json): the cohorts and player
// profiles compared, the levels each session plays, the sessions per cohort and profile and the
// base seed. Session k of every cohort and profile plays seed base + k, so cohorts are compared on
// the same levels and bots. Each session has its own folder (DIR/sessions/ID) holding its data
// folder, level lines, output, errors, recording and how its process ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct LabSession {
    std::string id;
    std::string cohort;
    std::string profile;
    int index = 0;
    std::uint64_t seed = 0;
};

struct LabPlan {
    std::vector<std::string> cohorts;
    std::vector<std::string> profiles;
    int levels = 30;
    int sessions = 10;
    std::uint64_t seed = 1;

    bool operator==(const LabPlan&) const = default;

    // Cohort by cohort, then profile by profile, then session by session.
    std::vector<LabSession> Sessions() const;
    nlohmann::json ToJson() const;
    // Nothing, with the reason, for a file that is not a lab plan.
    static std::optional<LabPlan> FromJson(const nlohmann::json& json, std::string& error);
};

namespace lab {

std::filesystem::path PlanFile(const std::filesystem::path& dir);
std::filesystem::path SessionDir(const std::filesystem::path& dir, const LabSession& session);
// The file a finished session's process end is written to ("exit 0", "signal 9").
std::filesystem::path EndFile(const std::filesystem::path& dir, const LabSession& session);
std::filesystem::path LevelsFile(const std::filesystem::path& dir, const LabSession& session);
std::filesystem::path OutputFile(const std::filesystem::path& dir, const LabSession& session);
std::filesystem::path RecordingFile(const std::filesystem::path& dir, const LabSession& session);

// The plan a lab folder holds; nothing (with the reason) when it holds none or a damaged one.
std::optional<LabPlan> ReadPlan(const std::filesystem::path& dir, std::string& error);
// Writes the plan into a new or empty folder, or accepts a folder that holds the same plan (its
// finished sessions are kept); refuses a folder that holds another lab or other files.
bool PreparePlan(const std::filesystem::path& dir, const LabPlan& plan, std::string& error);

// The game's arguments for one session: headless autoplay with its own data folder, cohort,
// profile, seed, report and recording.
std::vector<std::string> SessionArguments(const std::filesystem::path& dir, const LabPlan& plan,
                                          const LabSession& session, const std::filesystem::path& resources);

}  // namespace lab
