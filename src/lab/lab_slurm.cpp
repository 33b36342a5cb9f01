/*
 * Sizes a batch run for a Slurm cluster, writes its two scripts and submits them. SubmitToSlurm
 * drives it: what sinfo prints goes through ParseClusterShape and LayoutFor to a layout,
 * WriteScripts puts that layout into the scripts, and sbatch takes the array first because the
 * merge needs its job id. A cluster that cannot be read is no failure and only changes the layout.
 */
#include "lab/lab_slurm.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/device/child_process.h"

namespace fs = std::filesystem;
using platform::ChildProcess;

namespace {

// Inside single quotes the shell expands nothing; a quote in the word closes the string, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void TrimLineEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

std::optional<SlurmCluster> AskCluster() {
    std::string lines;
    const platform::ChildEnd end = ChildProcess::Run("sinfo", {"--noheader", "--format=%c %D"}, lines);
    return end.succeeded() ? lab::ParseClusterShape(lines) : std::nullopt;
}

bool WriteScripts(const fs::path& dir, const SlurmLayout& layout, const fs::path& resources,
                  std::string& error) {
    const fs::path slurm = fs::absolute(dir) / "slurm";
    std::error_code failure;
    fs::create_directories(slurm, failure);
    const std::string self = Quoted(ChildProcess::Self().string());
    const std::string folder = Quoted(fs::absolute(dir).string());
    const std::string resourceOption =
        resources.empty() ? "" : " --resources " + Quoted(fs::absolute(resources).string());
    std::ofstream script(slurm / "sessions.sbatch", std::ios::trunc);
    // sbatch reads #SBATCH lines only up to the first command, so exec comes last. The array range
    // is inclusive: 4 tasks give 0-3.
    script << "#!/bin/sh\n#SBATCH --job-name=vantor-lab\n#SBATCH --array=0-" << layout.tasks - 1
           << "\n#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=" << layout.jobs
           << "\n#SBATCH --output=" << (slurm / "task-%a.out").string() << "\nexec " << self << " lab task "
           << folder << " \"$SLURM_ARRAY_TASK_ID\" --tasks " << layout.tasks << " --jobs " << layout.jobs
           << resourceOption << "\n";
    std::ofstream merge(slurm / "merge.sbatch", std::ios::trunc);
    merge << "#!/bin/sh\n#SBATCH --job-name=vantor-lab-merge\n#SBATCH --ntasks=1\n#SBATCH --output="
          << (slurm / "merge.out").string() << "\nexec " << self << " lab merge " << folder << "\n";
    // Flushing here brings out write errors while they can still be reported; a stream that never
    // opened, say because the folder could not be made, fails this test too.
    if (!script.flush() || !merge.flush()) {
        error = "cannot write the Slurm scripts into " + slurm.string();
        return false;
    }
    return true;
}

}  // namespace

namespace lab {

SlurmLayout LayoutFor(int sessions, const SlurmCluster& cluster) {
    SlurmLayout layout;
    // The inner max keeps the clamp's upper bound at 1 or more when there are no sessions. With 10
    // sessions on 5 nodes of 8 CPUs, jobs is 8, filled is 10 / 8 rounded up = 2, and so 2 tasks
    // are asked for.
    layout.jobs = std::clamp(cluster.cpus, 1, std::max(1, sessions));
    const int filled = (std::max(1, sessions) + layout.jobs - 1) / layout.jobs;
    layout.tasks = std::clamp(cluster.nodes, 1, filled);
    return layout;
}

std::optional<SlurmCluster> ParseClusterShape(const std::string& sinfoLines) {
    std::istringstream lines(sinfoLines);
    std::string line;
    SlurmCluster cluster{0, 0};
    while (std::getline(lines, line)) {
        // sinfo writes "8+" for a line of nodes with 8 CPUs or more.
        int cpus = 0;
        int nodes = 0;
        char plus = 0;
        std::istringstream fields(line);
        if (!(fields >> cpus) || cpus < 1) continue;
        if (fields.peek() == '+') fields >> plus;
        if (!(fields >> nodes) || nodes < 1) continue;
        // A node count of 0 marks the first usable line; min against the initial 0 CPUs would stay
        // 0. Lines "8+ 4" and "16 2" give 8 CPUs and 6 nodes.
        cluster.cpus = cluster.nodes == 0 ? cpus : std::min(cluster.cpus, cpus);
        cluster.nodes += nodes;
    }
    if (cluster.nodes == 0) return std::nullopt;
    return cluster;
}

bool SubmitToSlurm(const fs::path& dir, const LabPlan& plan, const fs::path& resources,
                   std::string& submitted, std::string& error) {
    const int sessions = static_cast<int>(plan.Sessions().size());
    const std::optional<SlurmCluster> cluster = AskCluster();
    const SlurmLayout layout = cluster ? LayoutFor(sessions, *cluster) : SlurmLayout{sessions, 1};
    if (!WriteScripts(dir, layout, resources, error)) return false;
    const fs::path slurm = fs::absolute(dir) / "slurm";
    std::string arrayId;
    const platform::ChildEnd array =
        ChildProcess::Run("sbatch", {"--parsable", (slurm / "sessions.sbatch").string()}, arrayId);
    TrimLineEnd(arrayId);
    if (!array.succeeded() || arrayId.empty()) {
        error = "sbatch refused the sessions' job array (" + array.Describe() + ")";
        return false;
    }
    // --parsable may print the cluster's name after the id; the dependency takes the bare id, so
    // "123;alpha" is cut to "123".
    const std::string jobId = arrayId.substr(0, arrayId.find(';'));
    std::string mergeId;
    // afterany starts the merge once the array has ended, even if tasks failed; afterok would hold
    // it back after a failure.
    const platform::ChildEnd merge = ChildProcess::Run(
        "sbatch", {"--parsable", "--dependency=afterany:" + jobId, (slurm / "merge.sbatch").string()},
        mergeId);
    TrimLineEnd(mergeId);
    if (!merge.succeeded() || mergeId.empty()) {
        error = "sbatch refused the merge job (" + merge.Describe() + "); the sessions run as job " + jobId;
        return false;
    }
    submitted = "sessions: job array " + jobId + " (" + std::to_string(layout.tasks) + " tasks of " +
                std::to_string(layout.jobs) + " CPUs), merge: job " + mergeId;
    return true;
}

}  // namespace lab
