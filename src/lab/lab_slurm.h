// The lab on a Slurm cluster: a job array whose tasks each play a share of the sessions, as many at a
// time as a node has CPUs (each session still its own process and folder), and a merge job that
// runs once the array has ended. A task per session would pay the scheduler's start-up and its
// scheduling interval once per session; a task per node pays them once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "lab/lab_plan.h"

struct SlurmLayout {
    // Tasks of the job array.
    int tasks = 1;
    // Sessions each task plays at a time: the CPUs it asks for.
    int jobs = 1;

    bool operator==(const SlurmLayout&) const = default;
};

struct SlurmCluster {
    int nodes = 1;
    // CPUs of its smallest node.
    int cpus = 1;
};

namespace lab {

// The array for `sessions` sessions on `cluster`: one task per node, each asking for a node's CPUs,
// with no more tasks or CPUs than the sessions keep busy.
SlurmLayout LayoutFor(int sessions, const SlurmCluster& cluster);
// The cluster as `sinfo` lines of "CPUS NODES" (one line per kind of node) describe it; nothing
// when the text names no node.
std::optional<SlurmCluster> ParseClusterShape(const std::string& sinfoLines);
// Writes DIR/slurm/sessions.sbatch (the job array; its tasks run `vantor lab task`) and
// DIR/slurm/merge.sbatch, and submits both with sbatch, the merge depending on the array. The array
// is sized from what `sinfo` says of the cluster (a task per session when it says nothing). Returns the job
// ids line.
bool SubmitToSlurm(const std::filesystem::path& dir, const LabPlan& plan,
                   const std::filesystem::path& resources, std::string& submitted, std::string& error);

}  // namespace lab
