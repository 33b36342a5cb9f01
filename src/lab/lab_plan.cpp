/*
 * Expands a lab's options into the full list of sessions, keeps those options as JSON in the lab
 * folder, and derives the paths and arguments each session uses. PreparePlan opens a folder for a
 * run: it writes lab.json, or checks that the one already there holds an equal plan. ReadPlan
 * loads that file through FromJson, which refuses a plan that would expand to no session. Failures
 * come back as an empty optional or false, with the reason in the caller's string.
 */
#include "lab/lab_plan.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Written under "lab" and demanded by FromJson, so changing it makes every lab.json written before
// unreadable.
constexpr int kPlanVersion = 1;

}  // namespace

std::vector<LabSession> LabPlan::Sessions() const {
    std::vector<LabSession> list;
    for (const std::string& cohort : cohorts) {
        for (const std::string& profile : profiles) {
            for (int index = 0; index < sessions; ++index) {
                LabSession session;
                session.cohort = cohort;
                session.profile = profile;
                session.index = index;
                // The seed depends on the index alone: with base seed 1, index 2 plays seed 3 in
                // every group. Mixing in the cohort or profile would end the like-for-like
                // comparison.
                session.seed = seed + static_cast<std::uint64_t>(index);
                // Names the session's folder, so it must come out the same on each run for
                // finished sessions to be found again.
                session.id = cohort + "-" + profile + "-" + std::to_string(index);
                list.push_back(std::move(session));
            }
        }
    }
    return list;
}

nlohmann::json LabPlan::ToJson() const {
    // The keys must match those FromJson reads, since PreparePlan compares a plan read back from
    // this text with the one asked for.
    return {{"lab", kPlanVersion}, {"cohorts", cohorts},   {"profiles", profiles},
            {"levels", levels},    {"sessions", sessions}, {"seed", seed}};
}

std::optional<LabPlan> LabPlan::FromJson(const nlohmann::json& json, std::string& error) {
    // A missing "lab" reads as 0 and fails, as does the discarded value ReadPlan passes on when
    // the text is not JSON.
    if (!json.is_object() || json.value("lab", 0) != kPlanVersion) {
        error = "not a lab plan";
        return std::nullopt;
    }
    try {
        LabPlan plan;
        // at() throws on a missing key and get() on a wrong type; both land in the catch below as
        // a damaged plan.
        plan.cohorts = json.at("cohorts").get<std::vector<std::string>>();
        plan.profiles = json.at("profiles").get<std::vector<std::string>>();
        plan.levels = json.at("levels").get<int>();
        plan.sessions = json.at("sessions").get<int>();
        plan.seed = json.at("seed").get<std::uint64_t>();
        if (plan.cohorts.empty() || plan.profiles.empty() || plan.levels < 1 || plan.sessions < 1) {
            error = "the lab plan names no cohort, profile, level or session";
            return std::nullopt;
        }
        return plan;
    } catch (const nlohmann::json::exception& failure) {
        error = std::string("the lab plan is damaged: ") + failure.what();
        return std::nullopt;
    }
}

namespace lab {

fs::path PlanFile(const fs::path& dir) {
    return dir / "lab.json";
}
fs::path SessionDir(const fs::path& dir, const LabSession& session) {
    return dir / "sessions" / session.id;
}
fs::path EndFile(const fs::path& dir, const LabSession& session) {
    return SessionDir(dir, session) / "end";
}
fs::path LevelsFile(const fs::path& dir, const LabSession& session) {
    return SessionDir(dir, session) / "levels.jsonl";
}
fs::path OutputFile(const fs::path& dir, const LabSession& session) {
    return SessionDir(dir, session) / "output.jsonl";
}
fs::path RecordingFile(const fs::path& dir, const LabSession& session) {
    return SessionDir(dir, session) / "recording.json";
}

std::optional<LabPlan> ReadPlan(const fs::path& dir, std::string& error) {
    std::ifstream file(PlanFile(dir));
    if (!file) {
        error = "'" + dir.string() + "' holds no lab (no lab.json)";
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    std::optional<LabPlan> plan = LabPlan::FromJson(json, error);
    if (!plan) error = PlanFile(dir).string() + ": " + error;
    return plan;
}

bool PreparePlan(const fs::path& dir, const LabPlan& plan, std::string& error) {
    std::error_code failure;
    if (fs::exists(PlanFile(dir), failure)) {
        std::optional<LabPlan> held = ReadPlan(dir, error);
        if (!held) return false;
        // Compares every field, the order of cohorts and profiles included; results of differing
        // plans could otherwise mix under the same session ids.
        if (!(*held == plan)) {
            error = "'" + dir.string() + "' holds another lab (" + held->ToJson().dump() +
                    "); choose another folder or the same options";
            return false;
        }
        return true;
    }
    // is_empty is asked only about a path that exists, so a folder yet to be created passes.
    if (fs::exists(dir, failure) && !fs::is_empty(dir, failure)) {
        error = "'" + dir.string() + "' is not empty and holds no lab; choose a new or empty folder";
        return false;
    }
    fs::create_directories(dir / "sessions", failure);
    std::ofstream file(PlanFile(dir), std::ios::trunc);
    file << plan.ToJson().dump(2) << '\n';
    // The flush pushes the buffered text out, so a failed open or write shows here, before success
    // is reported.
    if (failure || !file.flush()) {
        error = "cannot write the lab into '" + dir.string() + "'";
        return false;
    }
    return true;
}

std::vector<std::string> SessionArguments(const fs::path& dir, const LabPlan& plan, const LabSession& session,
                                          const fs::path& resources) {
    const fs::path sessionDir = SessionDir(dir, session);
    std::vector<std::string> args = {"--headless",      "--autoplay",
                                     "--levels",        std::to_string(plan.levels),
                                     "--seed",          std::to_string(session.seed),
                                     "--data-dir",      (sessionDir / "data").string(),
                                     "--report",        LevelsFile(dir, session).string(),
                                     "--record",        RecordingFile(dir, session).string(),
                                     "--remote-cohort", session.cohort,
                                     "--remote-delay",  "0",
                                     "--profile",       session.profile,
                                     "--log-level",     "warning"};
    // An empty path leaves the option out altogether instead of passing it with an empty value.
    if (!resources.empty()) {
        args.push_back("--resources");
        args.push_back(resources.string());
    }
    return args;
}

}  // namespace lab
