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

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteEnd(const fs::path& dir, const LabSession& session, const std::string& end) {
    std::ofstream(lab::EndFile(dir, session), std::ios::trunc) << end << '\n';
}

// Prepares a session's folder afresh: what an earlier, failed try left is replaced.
std::vector<std::string> Launch(const fs::path& dir, const LabPlan& plan, const LabSession& session,
                                const fs::path& resources) {
    std::error_code error;
    fs::remove_all(lab::SessionDir(dir, session), error);
    fs::create_directories(lab::SessionDir(dir, session), error);
    return lab::SessionArguments(dir, plan, session, resources);
}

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
        const double levelsPerSecond = seconds > 0 ? _done * _levels / seconds : 0;
        const double left = levelsPerSecond > 0 ? (_total - _done) * _levels / levelsPerSecond : 0;
        char line[160];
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

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

namespace lab {

bool SessionSucceeded(const fs::path& dir, const LabSession& session) {
    return ReadWhole(EndFile(dir, session)) == "exit 0\n";
}

std::vector<LabSessionEnd> RunLocally(const fs::path& dir, const LabPlan& plan, const fs::path& resources,
                                      int jobs, std::ostream& progressOut, bool showProgress) {
    std::vector<LabSession> waiting;
    for (const LabSession& session : plan.Sessions()) {
        if (!SessionSucceeded(dir, session)) waiting.push_back(session);
    }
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
            const auto pid = ChildProcess::Start(self, args, OutputFile(dir, session),
                                                 SessionDir(dir, session) / "errors.txt", error);
            if (!pid) {
                WriteEnd(dir, session, error);
                ends.push_back({session, error, false});
                progress.SessionDone();
                continue;
            }
            running.emplace(*pid, session);
        }
        const auto child = ChildProcess::WaitAny();
        if (!child) break;
        const auto found = running.find(child->pid);
        if (found == running.end()) continue;
        WriteEnd(dir, found->second, child->Describe());
        ends.push_back({found->second, child->Describe(), child->succeeded()});
        running.erase(found);
        progress.SessionDone();
    }
    return ends;
}

LabSessionEnd RunSession(const fs::path& dir, const LabPlan& plan, const LabSession& session,
                         const fs::path& resources) {
    std::string error;
    const std::vector<std::string> args = Launch(dir, plan, session, resources);
    const auto pid = ChildProcess::Start(ChildProcess::Self(), args, OutputFile(dir, session),
                                         SessionDir(dir, session) / "errors.txt", error);
    if (!pid) {
        WriteEnd(dir, session, error);
        return {session, error, false};
    }
    while (const auto child = ChildProcess::WaitAny()) {
        if (child->pid != *pid) continue;
        WriteEnd(dir, session, child->Describe());
        return {session, child->Describe(), child->succeeded()};
    }
    WriteEnd(dir, session, "lost");
    return {session, "lost", false};
}

bool SubmitToSlurm(const fs::path& dir, const LabPlan& plan, const fs::path& resources,
                   std::string& submitted, std::string& error) {
    const fs::path slurm = fs::absolute(dir) / "slurm";
    std::error_code failure;
    fs::create_directories(slurm, failure);
    const std::string self = Quoted(ChildProcess::Self().string());
    const std::string folder = Quoted(fs::absolute(dir).string());
    const std::string resourceOption =
        resources.empty() ? "" : " --resources " + Quoted(fs::absolute(resources).string());
    const std::size_t tasks = plan.Sessions().size();
    {
        std::ofstream script(slurm / "sessions.sbatch", std::ios::trunc);
        script << "#!/bin/sh\n#SBATCH --job-name=vantor-lab\n#SBATCH --array=0-" << tasks - 1
               << "\n#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n#SBATCH --output="
               << (slurm / "task-%a.out").string() << "\nexec " << self << " lab session " << folder
               << " \"$SLURM_ARRAY_TASK_ID\"" << resourceOption << "\n";
        std::ofstream merge(slurm / "merge.sbatch", std::ios::trunc);
        merge << "#!/bin/sh\n#SBATCH --job-name=vantor-lab-merge\n#SBATCH --ntasks=1\n#SBATCH --output="
              << (slurm / "merge.out").string() << "\nexec " << self << " lab merge " << folder << "\n";
        if (!script.flush() || !merge.flush()) {
            error = "cannot write the Slurm scripts into " + slurm.string();
            return false;
        }
    }
    std::string arrayId;
    const platform::ChildEnd array =
        ChildProcess::Run("sbatch", {"--parsable", (slurm / "sessions.sbatch").string()}, arrayId);
    while (!arrayId.empty() && (arrayId.back() == '\n' || arrayId.back() == '\r')) arrayId.pop_back();
    if (!array.succeeded() || arrayId.empty()) {
        error = "sbatch refused the sessions' job array (" + array.Describe() + ")";
        return false;
    }
    const std::string jobId = arrayId.substr(0, arrayId.find(';'));
    std::string mergeId;
    const platform::ChildEnd merge = ChildProcess::Run(
        "sbatch", {"--parsable", "--dependency=afterany:" + jobId, (slurm / "merge.sbatch").string()},
        mergeId);
    while (!mergeId.empty() && (mergeId.back() == '\n' || mergeId.back() == '\r')) mergeId.pop_back();
    if (!merge.succeeded() || mergeId.empty()) {
        error = "sbatch refused the merge job (" + merge.Describe() + "); the sessions run as job " + jobId;
        return false;
    }
    submitted =
        "sessions: job array " + jobId + " (" + std::to_string(tasks) + " tasks), merge: job " + mergeId;
    return true;
}

}  // namespace lab
