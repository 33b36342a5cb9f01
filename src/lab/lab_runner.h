// Plays a lab's sessions: each session is its own `vantor` process (headless autoplay, its own data
// folder), on this machine a number of them at a time, or a share of them per task of a Slurm job
// array (`vantor lab task DIR TASK`), again a number at a time. Either way a session's folder ends with the
// same files, so the merge does not care how they ran. A session that ended well (its end file says "exit 0")
// is not played again when the same lab is run once more.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lab/lab_plan.h"

struct LabSessionEnd {
    LabSession session;
    // "exit 0", "exit 1", "signal 9", or why it could not start.
    std::string end;
    bool succeeded = false;
};

namespace lab {

bool SessionSucceeded(const std::filesystem::path& dir, const LabSession& session);
// Plays every session not yet ended well, `jobs` at a time; a progress line goes to `progress`
// while `showProgress`. Returns how each session played now ended.
std::vector<LabSessionEnd> RunLocally(const std::filesystem::path& dir, const LabPlan& plan,
                                      const std::filesystem::path& resources, int jobs,
                                      std::ostream& progress, bool showProgress);
// The sessions task `task` of `tasks` plays: every tasks-th of the plan's order from its own, so
// each task gets its share of every cohort and profile.
std::vector<LabSession> TaskSessions(const LabPlan& plan, int task, int tasks);
// Plays, `jobs` at a time, those of the task's sessions not yet ended well (a Slurm task runs this).
std::vector<LabSessionEnd> RunTask(const std::filesystem::path& dir, const LabPlan& plan,
                                   const std::filesystem::path& resources, int task, int tasks, int jobs);
// Plays one session to its end, whether or not it ended well before.
LabSessionEnd RunSession(const std::filesystem::path& dir, const LabPlan& plan, const LabSession& session,
                         const std::filesystem::path& resources);

}  // namespace lab
