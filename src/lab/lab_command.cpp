/*
 * Parses the words of the lab command and hands the work to the lab functions, turning their
 * results into exit codes. A plain run checks the chosen cohorts and profiles, prepares a plan in
 * the output folder, then either submits it to Slurm or plays it here and merges. The other
 * commands start from a folder that already holds a plan and read it back, so the folder is what
 * links separate runs. Reasons for failure go to the error log, while the table and the report's
 * path go to `out`.
 */
#include "lab/lab_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "lab/autoplay_profile.h"
#include "lab/lab_figures.h"
#include "lab/lab_plan.h"
#include "lab/lab_report.h"
#include "lab/lab_runner.h"
#include "lab/lab_slurm.h"
#include "platform/device/child_process.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace fs = std::filesystem;
using platform::Debug;

namespace {

// Empty items are dropped, so "a,,b," gives a and b. Spaces are kept: "a, b" gives "a" and " b",
// and the second then fails the exact match in Choose.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// Any missing or wrongly shaped part of the settings gives an empty list instead of an error;
// Choose then reports the cohort as unknown, or that none was chosen. Entries without a text
// CohortName are passed over.
std::vector<std::string> KnownCohorts() {
    std::vector<std::string> names;
    const nlohmann::json* settings = platform::Resources::LoadJson("settings/ombrix_settings.json");
    if (!settings || !settings->contains("Cohorts") || !(*settings)["Cohorts"].is_array()) return names;
    for (const auto& cohort : (*settings)["Cohorts"]) {
        if (cohort.is_object() && cohort.contains("CohortName") && cohort["CohortName"].is_string())
            names.push_back(cohort["CohortName"].get<std::string>());
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Names from a --cohorts or --profiles list, "all" for every known one; empty with `error` set
// when a name is not known.
std::vector<std::string> Choose(const std::string& list, const std::vector<std::string>& known,
                                const char* what, std::string& error) {
    std::vector<std::string> chosen = list == "all" ? known : SplitList(list);
    for (const std::string& name : chosen) {
        // One unknown name rejects the whole list, so a misspelt name cannot quietly shrink the
        // comparison.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = std::string("unknown ") + what + " '" + name + "' (" + what + "s: " + Joined(known) + ")";
            return {};
        }
    }
    // Reached with nothing chosen when the list is empty or only commas, or when "all" meets an
    // empty `known`. Callers must test `error`, as the empty list alone carries no reason.
    if (chosen.empty()) error = std::string("no ") + what + " chosen";
    return chosen;
}

// Builds the report; 1 when a session is left out or the report cannot be written.
int Merge(const fs::path& dir, const LabPlan& plan, std::ostream& out) {
    // The figures come from the files in `dir`, not from results held in memory, which is why a
    // local run and a later `lab merge` can share this function.
    const LabFigures figures = MergeLab(dir, plan);
    std::string error;
    if (!lab::WriteReport(dir, plan, figures, error)) {
        Debug::LogError("lab: " + error);
        return 1;
    }
    lab::WriteTextTable(out, figures);
    out << "report: " << (dir / "report.html").string() << '\n';
    for (const std::string& line : figures.leftOut)
        Debug::LogError("lab: session left out of the figures: " + line);
    // Sessions left out do not stop the report, which is already written by now; they only turn
    // the exit code to 1.
    return figures.leftOut.empty() ? 0 : 1;
}

// Returns 2 for bad words, unknown names or a plan that cannot be prepared, and 1 when the Slurm
// submission fails. After a local run the code is the one Merge gives.
int RunLab(const std::vector<std::string>& args, std::ostream& out) {
    CLI::App app("vantor lab: batch headless play of cohorts and player profiles", "vantor lab");
    app.footer(
        "Also: vantor lab merge DIR (the report from the sessions' folders) | vantor lab task DIR TASK "
        "--tasks T "
        "--jobs J (a Slurm array task's share of the sessions) | vantor lab session DIR INDEX (one session "
        "again) | vantor lab replay DIR SESSION LEVEL (the window at that level)");
    std::string cohorts = "all";
    std::string profiles = "average";
    LabPlan plan;
    fs::path dir;
    fs::path resources;
    // hardware_concurrency may return 0 when the core count is unknown; the lower bound keeps at
    // least one session playing.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool slurm = false;
    app.add_option("--cohorts", cohorts, "Cohorts to compare, by name, or all")->type_name("NAME,...|all");
    app.add_option("--profiles", profiles, "Player profiles (settings/autoplay_profiles.json), or all")
        ->type_name("NAME,...");
    app.add_option("--levels", plan.levels, "Levels (rounds) each session plays")->check(CLI::PositiveNumber);
    app.add_option("--sessions", plan.sessions, "Sessions per cohort and profile")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", plan.seed, "Seed of the first session; session k plays BASE + k")
        ->type_name("BASE");
    app.add_option("--out", dir, "Folder of the lab (new or empty, or one of the same lab)")->required();
    app.add_option("--jobs", jobs, "Sessions played at a time on this machine (default: the cores)")
        ->check(CLI::PositiveNumber);
    app.add_option("--resources", resources, "Folder of the game's resources");
    app.add_flag("--slurm", slurm,
                 "Submit the sessions and the merge to Slurm (sbatch) instead of playing here: a job array "
                 "with a task per node (sinfo), each playing as many sessions at a time as a node has CPUs");
    try {
        // CLI11 takes words from the back of the vector it is given, so they are passed in reverse
        // order. In the plain order an option's value would be read before its name.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& failure) {
        // exit prints the help or the error text. It gives 0 for a help request, which stays 0,
        // and CLI11's various error codes all become 2.
        return app.exit(failure) == 0 ? 0 : 2;
    }
    // Must come before the names are checked: KnownCohorts and AutoplayProfileNames load their
    // settings through Resources, and would otherwise look under the previous root.
    if (!resources.empty()) platform::Resources::SetRoot(resources);
    std::string error;
    plan.cohorts = Choose(cohorts, KnownCohorts(), "cohort", error);
    // Skipped after a cohort error, so that the first reason is the one logged.
    if (error.empty()) plan.profiles = Choose(profiles, AutoplayProfileNames(), "profile", error);
    if (!error.empty()) {
        Debug::LogError("lab: " + error);
        return 2;
    }
    if (!lab::PreparePlan(dir, plan, error)) {
        Debug::LogError("lab: " + error);
        return 2;
    }
    // This branch returns as soon as the jobs are submitted. Merging here would find sessions that
    // have not ended yet and leave them out.
    if (slurm) {
        std::string submitted;
        if (!lab::SubmitToSlurm(dir, plan, resources, submitted, error)) {
            Debug::LogError("lab: " + error);
            return 1;
        }
        out << "submitted to Slurm: " << submitted << "; the report appears in "
            << (dir / "report.html").string() << " (or run: vantor lab merge " << dir.string() << ")\n";
        return 0;
    }
    // Progress goes to stderr, which keeps `out` for the table and the report line. How the
    // sessions ended is judged by Merge from their files.
    lab::RunLocally(dir, plan, resources, jobs, std::cerr, platform::ChildProcess::ErrorsGoToATerminal());
    return Merge(dir, plan, out);
}

int RunMerge(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) {
        Debug::LogError("lab merge takes the lab's folder: vantor lab merge DIR");
        return 2;
    }
    std::string error;
    const std::optional<LabPlan> plan = lab::ReadPlan(args[0], error);
    if (!plan) {
        Debug::LogError("lab: " + error);
        return 2;
    }
    return Merge(args[0], *plan, out);
}

// The session a word names in a lab: its index in the plan's order, or its id.
std::optional<LabSession> FindSession(const LabPlan& plan, const std::string& word) {
    const std::vector<LabSession> sessions = plan.Sessions();
    // Ids are tried before indexes, so an id made only of digits wins over the position with the
    // same number.
    for (const LabSession& session : sessions) {
        if (session.id == word) return session;
    }
    // The digit test keeps words such as "-1" and "3x" from stoul, which would wrap the first to a
    // huge number and read the second as 3. Indexes count from 0: in a plan of 12 sessions "11" is
    // the last and "12" finds nothing.
    if (!word.empty() && std::all_of(word.begin(), word.end(), ::isdigit)) {
        const std::size_t index = std::stoul(word);
        if (index < sessions.size()) return sessions[index];
    }
    return std::nullopt;
}

// The lab in `dir` and its session `word`; nothing, with the reason logged, when either is missing.
std::optional<LabSession> SessionNamed(const fs::path& dir, const std::string& word,
                                       std::optional<LabPlan>& plan) {
    std::string error;
    plan = lab::ReadPlan(dir, error);
    const std::optional<LabSession> session = plan ? FindSession(*plan, word) : std::nullopt;
    // `error` has text only when the plan could not be read; with a plan in hand the word itself
    // is at fault. A returned session therefore means that `plan` is set, and callers dereference
    // it on that ground.
    if (!session) Debug::LogError("lab: " + (plan ? "no session '" + word + "' in " + dir.string() : error));
    return session;
}

// Accepts two words, or four when the third is --resources; without it an empty path is passed on.
// The report is not rebuilt here, so `lab merge` has to follow for the new result to show.
int RunOneSession(const std::vector<std::string>& args) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--resources")) {
        Debug::LogError("lab session takes the lab's folder and a session: vantor lab session DIR INDEX");
        return 2;
    }
    std::optional<LabPlan> plan;
    const std::optional<LabSession> session = SessionNamed(args[0], args[1], plan);
    if (!session) return 2;
    const LabSessionEnd end =
        lab::RunSession(args[0], *plan, *session, args.size() == 4 ? fs::path(args[3]) : fs::path());
    if (!end.succeeded) Debug::LogError("lab: session " + session->id + " ended with " + end.end);
    return end.succeeded ? 0 : 1;
}

// `lab task DIR TASK --tasks T --jobs J [--resources R]`: a Slurm array task's share of the sessions.
int RunTaskCommand(const std::vector<std::string>& args) {
    CLI::App app("vantor lab task: one Slurm array task's share of a lab's sessions", "vantor lab task");
    fs::path dir;
    int task = 0;
    int tasks = 1;
    int jobs = 1;
    fs::path resources;
    app.add_option("DIR", dir, "Folder of the lab")->required();
    app.add_option("TASK", task, "This task's number, from 0")->required()->check(CLI::NonNegativeNumber);
    app.add_option("--tasks", tasks, "Tasks of the array")->check(CLI::PositiveNumber);
    app.add_option("--jobs", jobs, "Sessions played at a time")->check(CLI::PositiveNumber);
    app.add_option("--resources", resources, "Folder of the game's resources");
    try {
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& failure) {
        return app.exit(failure) == 0 ? 0 : 2;
    }
    std::string error;
    const std::optional<LabPlan> plan = lab::ReadPlan(dir, error);
    // Tasks are numbered from 0, so with --tasks 4 the valid numbers are 0 to 3 and 4 is refused.
    // This needs its own test because the parser checks each option alone.
    if (!plan || task >= tasks) {
        Debug::LogError("lab: " + (plan ? "task " + std::to_string(task) + " is not one of " +
                                              std::to_string(tasks) + " tasks"
                                        : error));
        return 2;
    }
    int failed = 0;
    // Each failed session is logged and counted, and a single one is enough for exit code 1.
    for (const LabSessionEnd& end : lab::RunTask(dir, *plan, resources, task, tasks, jobs)) {
        if (end.succeeded) continue;
        Debug::LogError("lab: session " + end.session.id + " ended with " + end.end);
        ++failed;
    }
    return failed == 0 ? 0 : 1;
}

int RunReplay(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        Debug::LogError(
            "lab replay takes the lab's folder, a session and a level: vantor lab replay DIR SESSION LEVEL");
        return 2;
    }
    std::optional<LabPlan> plan;
    const std::optional<LabSession> session = SessionNamed(args[0], args[1], plan);
    if (!session) return 2;
    const fs::path recording = lab::RecordingFile(args[0], *session);
    // The session is valid but left no recording, so this is exit code 1 and not the 2 of bad
    // input.
    if (!fs::exists(recording)) {
        Debug::LogError("lab: session " + session->id + " has no recording (" + recording.string() + ")");
        return 1;
    }
    std::string printed;
    const fs::path watchData = lab::SessionDir(args[0], *session) / "replay-data";
    std::error_code failure;
    // Clears what an earlier viewing left, so that each replay starts from an empty data folder.
    // The overload with an error code does not throw on a file system error, and a folder that
    // does not exist is no error.
    fs::remove_all(watchData, failure);
    // The replay runs in a second process of this same program, with its own data folder inside
    // the session's.
    const platform::ChildEnd end = platform::ChildProcess::Run(
        platform::ChildProcess::Self().string(),
        {"--replay", recording.string(), "--watch-level", args[2], "--data-dir", watchData.string()},
        printed);
    // The child's own exit code is passed on; a child that did not exit normally counts as 1.
    return end.exited ? end.code : 1;
}

}  // namespace

// The first word picks a command and the words after it become its arguments. Anything else,
// including no words at all, goes to RunLab, whose parser refuses what it does not know.
int RunLabCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (!args.empty() && args[0] == "merge") return RunMerge({args.begin() + 1, args.end()}, out);
    if (!args.empty() && args[0] == "task") return RunTaskCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "session") return RunOneSession({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "replay") return RunReplay({args.begin() + 1, args.end()});
    return RunLab(args, out);
}
