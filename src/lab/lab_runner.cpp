/*
 * Plays sessions as child processes of this same program and records in each session's folder how
 * it ended. RunLocally, RunTask and RunSession differ only in which sessions they hand to Play,
 * which keeps up to `jobs` children running and starts another as one ends. The end file links
 * runs: Play writes it, and SessionSucceeded reads it to decide what Unfinished leaves out next
 * time.
 */
#include "lab/lab_runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/device/child_process.h"

namespace fs = std::filesystem;
using platform::ChildProcess;

namespace {

// A file that is missing or cannot be opened gives an empty string, so a session without an end
// file counts as not succeeded.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is handed over before Play
// goes on.
void WriteEnd(const fs::path& dir, const LabSession& session, const std::string& end) {
    std::ofstream(lab::EndFile(dir, session), std::ios::trunc) << end << '\n';
}

// Prepares a session's folder afresh: what an earlier, failed try left is replaced.
std::vector<std::string> Launch(const fs::path& dir, const LabPlan& plan, const LabSession& session,
                                const fs::path& resources) {
    std::error_code error;
    // This also removes the old end file, so a session interrupted in this try has none and is
    // played again.
    fs::remove_all(lab::SessionDir(dir, session), error);
    fs::create_directories(lab::SessionDir(dir, session), error);
    return lab::SessionArguments(dir, plan, session, resources);
}

// Adding 0.5 rounds to the nearest second: 125.4 becomes 125 and prints "2m05s".
std::string Clock(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    return text;
}

class Progress {
public:
    Progress(std::ostream& out, bool shown, int total, int levels)
        : _out(out),
          _shown(shown),
          _total(total),
          _levels(levels),
          _start(std::chrono::steady_clock::now()) {}

    void SessionDone() {
        ++_done;
        if (!_shown) return;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        // Counts each ended session as all its levels, even one that failed early. With 4 of 10
        // sessions of 30 levels done in 60 s, the rate is 2 levels/s and 180 levels remain, so
        // "1m30s" is left.
        const double levelsPerSecond = seconds > 0 ? _done * _levels / seconds : 0;
        const double left = levelsPerSecond > 0 ? (_total - _done) * _levels / levelsPerSecond : 0;
        char line[160];
        // The carriage return overwrites the previous line, and the trailing spaces cover what a
        // longer one left behind.
        std::snprintf(line, sizeof line, "\rlab: %d of %d sessions, %.1f levels/s, %s left   ", _done, _total,
                      levelsPerSecond, Clock(left).c_str());
        _out << line << std::flush;
        if (_done == _total) _out << '\n';
    }

private:
    std::ostream& _out;
    bool _shown;
    int _total;
    int _levels;
    int _done = 0;
    std::chrono::steady_clock::time_point _start;
};

// The sessions of `sessions` that have not ended well.
std::vector<LabSession> Unfinished(const fs::path& dir, const std::vector<LabSession>& sessions) {
    std::vector<LabSession> waiting;
    for (const LabSession& session : sessions) {
        if (!lab::SessionSucceeded(dir, session)) waiting.push_back(session);
    }
    return waiting;
}

// Plays the sessions, `jobs` at a time.
std::vector<LabSessionEnd> Play(const fs::path& dir, const LabPlan& plan,
                                const std::vector<LabSession>& waiting, const fs::path& resources, int jobs,
                                std::ostream& progressOut, bool showProgress) {
    Progress progress(progressOut, showProgress, static_cast<int>(waiting.size()), plan.levels);
    std::vector<LabSessionEnd> ends;
    std::map<int, LabSession> running;
    const fs::path self = ChildProcess::Self();
    std::size_t next = 0;
    while (next < waiting.size() || !running.empty()) {
        while (next < waiting.size() && static_cast<int>(running.size()) < jobs) {
            const LabSession& session = waiting[next++];
            std::string error;
            const std::vector<std::string> args = Launch(dir, plan, session, resources);
            const auto pid = ChildProcess::Start(self, args, lab::OutputFile(dir, session),
                                                 lab::SessionDir(dir, session) / "errors.txt", error);
            // A session that cannot start still gets an end file and an entry, and its slot goes
            // to the next one at once.
            if (!pid) {
                WriteEnd(dir, session, error);
                ends.push_back({session, error, false});
                progress.SessionDone();
                continue;
            }
            running.emplace(*pid, session);
        }
        const auto child = ChildProcess::WaitAny();
        if (!child) {
            // The running children were reaped elsewhere: how they ended is not known.
            for (const auto& [pid, session] : running) {
                // "lost" differs from "exit 0", so the next run plays these sessions again.
                WriteEnd(dir, session, "lost");
                ends.push_back({session, "lost", false});
            }
            break;
        }
        const auto found = running.find(child->pid);
        // Skips a child this loop did not start; there is no session to record it under.
        if (found == running.end()) continue;
        WriteEnd(dir, found->second, child->Describe());
        ends.push_back({found->second, child->Describe(), child->succeeded()});
        // Erased only after its session has been written and copied, since `found` is invalid from
        // here on.
        running.erase(found);
        progress.SessionDone();
    }
    return ends;
}

}  // namespace

namespace lab {

bool SessionSucceeded(const fs::path& dir, const LabSession& session) {
    // The newline is the one WriteEnd adds; the two must change together, or finished sessions
    // would be replayed.
    return ReadWhole(EndFile(dir, session)) == "exit 0\n";
}

std::vector<LabSessionEnd> RunLocally(const fs::path& dir, const LabPlan& plan, const fs::path& resources,
                                      int jobs, std::ostream& progressOut, bool showProgress) {
    return Play(dir, plan, Unfinished(dir, plan.Sessions()), resources, jobs, progressOut, showProgress);
}

// Tasks count from 0: of 10 sessions, task 1 of 4 takes indexes 1, 5 and 9. Tasks 0 to tasks - 1
// cover the plan without overlap. A negative task is taken as 0, and a `tasks` below 1 gives an
// empty share, which also prevents a zero step from looping forever.
std::vector<LabSession> TaskSessions(const LabPlan& plan, int task, int tasks) {
    std::vector<LabSession> share;
    const std::vector<LabSession> sessions = plan.Sessions();
    for (std::size_t index = static_cast<std::size_t>(std::max(0, task));
         tasks > 0 && index < sessions.size(); index += static_cast<std::size_t>(tasks))
        share.push_back(sessions[index]);
    return share;
}

std::vector<LabSessionEnd> RunTask(const fs::path& dir, const LabPlan& plan, const fs::path& resources,
                                   int task, int tasks, int jobs) {
    std::ostringstream quiet;
    // The share is cut from the full plan and filtered afterwards. Filtering first would shift the
    // indexes as sessions finish, so tasks starting at different times could pick the same
    // session.
    return Play(dir, plan, Unfinished(dir, TaskSessions(plan, task, tasks)), resources, jobs, quiet, false);
}

LabSessionEnd RunSession(const fs::path& dir, const LabPlan& plan, const LabSession& session,
                         const fs::path& resources) {
    std::ostringstream quiet;
    // For one session Play returns exactly one end, whether it ran, could not start or was lost,
    // so front() has an element.
    return Play(dir, plan, {session}, resources, 1, quiet, false).front();
}

}  // namespace lab
