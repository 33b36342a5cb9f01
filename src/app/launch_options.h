// The command line of the vantor executable: every option, parsed once at launch. Options never
// depend on their order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/debug.h"

struct LaunchOptions {
    bool headless = false;
    int frames = -1;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::filesystem::path dataDir;
    std::filesystem::path resources;
    // A driver plays the player's car and taps through the windows, for --levels levels.
    bool autoplay = false;
    int levels = 3;
    // Autoplay: the level lines are also written to this file.
    std::filesystem::path report;
    // A designer plays one level template directly.
    std::string debugLevel;
    bool checkSettings = false;
    // Lines below this level are left out of stderr and vantor.log.
    platform::LogLevel logLevel = platform::LogLevel::Info;
    // Window runs: write the last frame (see frames) to this PNG and exit.
    std::filesystem::path screenshot;
    // Window runs: a picture every shotEvery seconds of game time from shotsFrom on, written as
    // DIR/shot-NNNN.png (stepped one fixed step a frame; the frames between are not drawn).
    std::filesystem::path shots;
    float shotEvery = 2.0f;
    float shotsFrom = 0.0f;
    // Window runs: objects tapped in order, and the object whose showing takes the screenshot.
    std::vector<std::string> taps;
    std::string shootWhen;
    // Outside-service stand-ins.
    std::optional<float> adsFill;
    std::optional<float> adsLatency;
    std::optional<std::string> remoteCohort;
    std::optional<float> remoteDelay;
    std::optional<std::string> language;
    // --consent-flow on|off: the consent flow switch over the settings asset.
    std::optional<bool> consent;
    // Seconds the wall clock is moved (--clock-offset HOURS).
    std::int64_t clockOffsetSeconds = 0;
    // Autoplay: the player profile (settings/autoplay_profiles.json) it plays as; empty: the file's
    // default one.
    std::string profile;
    // Keeps the run's options and pointer input in this file, or plays such a file again.
    std::filesystem::path record;
    std::filesystem::path replay;
    // A replay in the window runs the levels before this one unseen, as fast as it can.
    int watchLevel = 0;
    // The words of this command line that replay the run: all but where it keeps its files and
    // whether it has a window.
    std::vector<std::string> replayWords;
    // Save-data tools: "prefs ..." or "profile"; empty for the game itself.
    std::vector<std::string> tool;
};

// Parses argv; on --help or a bad option prints to stdout/stderr and returns the exit code.
std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& options);

// $XDG_DATA_HOME/vantor, else ~/.local/share/vantor, else ./vantor-data.
std::filesystem::path DefaultDataDir();
