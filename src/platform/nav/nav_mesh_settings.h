// Settings for baking a navigation mesh, with car-sized defaults. A settings asset (JSON) lists only
// the fields it overrides; FromJson logs an error naming each unknown, mistyped or out-of-range field
// and keeps the default for it. Plain data, freely copied.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct NavMeshBuildSettings {
    // The agent, in world units (metres) and degrees.
    float agentRadius = 1.2f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 30.0f;
    // Voxel grid, in world units.
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    // Regions smaller than regionMinSize² cells are dropped; those under regionMergeSize² cells are merged.
    int regionMinSize = 8;
    int regionMergeSize = 20;
    // Longest polygon border edge (world units, 0 = unlimited) and how far a simplified border may
    // stray from the voxel outline (cells).
    float edgeMaxLen = 12.0f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
    // Height detail: sample spacing in cells (below 0.9 turns detail sampling off) and the largest
    // height error kept, in cell heights.
    float detailSampleDist = 6.0f;
    float detailSampleMaxError = 1.0f;

    static NavMeshBuildSettings FromJson(const nlohmann::json& json);
    // Logs an error naming the first field out of its range and returns false.
    bool Validate() const;
};

}  // namespace platform
