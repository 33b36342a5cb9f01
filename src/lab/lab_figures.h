// The balance lab's figures, from the level lines and the closing line of every session that ended
// well. Per cohort, profile and level (over the sessions that reached that level): win rate, cycles
// and seconds per level, bots destroyed per cycle, score, coins banked, keys, accumulation
// progress, skins owned. Per cohort and profile (over sessions): interstitials and banners shown,
// rewarded offers seen and taken, windows opened, level reached; and the level where the win rate
// first drops below half. Each figure is a mean over sessions with its 95 % interval (Student's t).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lab/lab_plan.h"

struct LabEstimate {
    int sessions = 0;
    double mean = 0;
    double low = 0;
    double high = 0;
};

// The mean of the values with its 95 % interval; one value gives a zero-width interval.
LabEstimate Estimate(const std::vector<double>& values);

struct LabFigureKind {
    const char* name;
    const char* title;
    // Per level (a line chart over levels), or per session.
    bool perLevel;
};

// Every figure the lab reports, in report order.
const std::vector<LabFigureKind>& LabFigureKinds();

struct LabGroupFigures {
    std::string cohort;
    std::string profile;
    // figure name -> level -> estimate (per-session figures under level 0).
    std::map<std::string, std::map<int, LabEstimate>> figures;
    // The first level whose win rate is below half, if any.
    std::optional<int> firstLevelBelowHalf;
};

struct LabFigures {
    std::vector<LabGroupFigures> groups;
    // Sessions left out, each with why: "variant_a-average-3: signal 9".
    std::vector<std::string> leftOut;
    int sessionsUsed = 0;
};

// Reads every session of the plan from the lab folder.
LabFigures MergeLab(const std::filesystem::path& dir, const LabPlan& plan);
