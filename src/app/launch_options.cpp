#include "app/launch_options.h"

#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vantor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vantor";
    return std::filesystem::current_path() / "vantor-data";
}

std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
    CLI::App app{
        "Vantor: a casual car battle-royale game.\n"
        "Save-data tools: vantor prefs dump | prefs get KEY | prefs set KEY VALUE | prefs reset | profile\n"
        "Content tools: vantor bake-nav [LEVEL...] bakes the levels' nav meshes into the files beside them"};
    app.add_flag("--headless", options.headless,
                 "Run without a window, audio or real time, as fast as the CPU allows");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the run's randomness, so a run replays exactly");
    app.add_option("--data-dir", options.dataDir, "Folder of the saved data, logs and analytics files");
    app.add_option("--resources", options.resources, "Folder of the game's resources");
    app.add_flag("--autoplay", options.autoplay, "A driver plays the levels and taps through the windows");
    app.add_option("--levels", options.levels, "Levels the autoplay plays before it stops")
        ->check(CLI::PositiveNumber);
    app.add_option("--debug-level", options.debugLevel, "Play this level template directly (resource path)");
    app.add_flag("--check-settings", options.checkSettings,
                 "Check the services settings and print the findings");
    app.add_option("--ads-fill", options.adsFill, "Share of ad requests the local ad network fills")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--ads-latency", options.adsLatency, "Seconds the local ad network takes to answer")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--remote-cohort", options.remoteCohort, "Cohort name the remote configuration hands out");
    app.add_option("--remote-delay", options.remoteDelay, "Seconds until the remote configuration arrives")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--language", options.language, "Device language, overriding the system locale");
    std::string consent;
    app.add_option("--consent", consent, "Consent answer of the stand-in services")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("tool", options.tool, "A save-data or content tool and its arguments");
    app.allow_extras(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (app.count("--data-dir") > 0 && options.dataDir.empty()) {
        std::fprintf(stderr, "--data-dir must name a folder (it was empty)\n");
        return 2;
    }
    options.seedGiven = app.count("--seed") > 0;
    if (!consent.empty()) options.consent = consent == "on";
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.resources.empty() && !std::getenv("VANTOR_RESOURCES") &&
        std::filesystem::is_directory(VANTOR_SOURCE_RESOURCES))
        options.resources = VANTOR_SOURCE_RESOURCES;
    return std::nullopt;
}
