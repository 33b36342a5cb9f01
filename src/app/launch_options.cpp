/*
 * Turns a command line into a filled LaunchOptions, or into an exit code when the run should not
 * start. CLI11 writes flags, paths and names straight into the options, while most numbers and
 * choices first land as text in RawOptions. The readers then convert that text, each returning its
 * message or nothing. After that the data folder gets its default and the resource root is
 * settled, and object paths are looked up in that root, so these steps depend on their order. The
 * words that would replay the run are taken from the raw arguments, not from the parsed values.
 */
#include "app/launch_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/tap_paths.h"
#include "platform/device/system_language.h"
#include "platform/resources/resources.h"
#include "services/ombrix_localization.h"

namespace {

// Exit code of a refused command line; RunGame returns the same 2 for options it cannot use.
constexpr int kExitUsage = 2;

// The texts of the options that take numbers and choices, read after CLI11 has split the line,
// so that each bad value gets one short message of its own.
struct RawOptions {
    // An empty text can mean "not given" or "given as empty", so ReadValues asks CLI11 for the
    // count instead of testing these for emptiness.
    std::string frames, seed, levels, adsFill, adsLatency, remoteDelay, consent, language, logLevel,
        clockOffset;
};

// Takes the text only as a whole: from_chars stops at the first character that does not fit, so
// for "12x" `end` points at the x and the result is nothing. Leading spaces, a plus sign and
// values too large for Number are refused as well.
template <class Number>
std::optional<Number> ParseWhole(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Like ParseWhole, but for floats, so "1e3" gives 1000. from_chars also reads "inf" and "nan" as
// numbers; the isfinite test keeps them out of the range checks, where a NaN would pass each
// comparison.
std::optional<float> ParseFinite(const std::string& text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each reader fills `target` from a given option's text or returns its message.
std::optional<std::string> ReadCount(const std::string& text, const char* name, int least, int& target) {
    // Text that is no number, a fraction such as "3.5" and a value beyond int fail in the parse
    // and get the same message as one below `least`. `target` keeps its old value then.
    std::optional<int> value = ParseWhole<int>(text);
    if (!value || *value < least) {
        return std::string(name) + " must be a whole number ≥ " + std::to_string(least);
    }
    target = *value;
    return std::nullopt;
}

// Covers the full 64-bit range: 0 is a valid seed, and a number one above the maximum overflows in
// the parse and is refused.
std::optional<std::string> ReadSeed(const std::string& text, std::uint64_t& target) {
    std::optional<std::uint64_t> value =
        text.starts_with('-') ? std::nullopt : ParseWhole<std::uint64_t>(text);
    if (!value) {
        return "--seed must be a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max());
    }
    target = *value;
    return std::nullopt;
}

// The target is optional so that a given 0 differs from an option left out: ApplyServiceOverrides
// passes on a value only when one is set.
std::optional<std::string> ReadAmount(const std::string& text, const char* name, float most,
                                      std::optional<float>& target) {
    std::optional<float> value = ParseFinite(text);
    if (!value || *value < 0 || *value > most) {
        // The largest float stands for "no upper bound". It needs its own message, because
        // converting it to int for the text below would be undefined.
        if (most == std::numeric_limits<float>::max()) return std::string(name) + " must be a number ≥ 0";
        return std::string(name) + " must be a number from 0 to " + std::to_string(static_cast<int>(most));
    }
    target = *value;
    return std::nullopt;
}

// Hours (a fraction allowed, either sign) within a century, to whole seconds.
std::optional<std::string> ReadClockOffset(const std::string& text, std::int64_t& target) {
    // Comes to 878400 hours, counting each year as 366 days; the same figure is printed in the
    // message.
    constexpr float kMostHours = 24.0f * 366.0f * 100.0f;
    std::optional<float> hours = ParseFinite(text);
    if (!hours || *hours < -kMostHours || *hours > kMostHours) {
        return "--clock-offset must be a number of hours from -" +
               std::to_string(static_cast<int>(kMostHours)) + " to " +
               std::to_string(static_cast<int>(kMostHours));
    }
    // Multiplied as double because the result can reach about 3.16 billion seconds, where a float
    // no longer holds each whole number. 1.5 hours give 5400, -0.5 gives -1800.
    target = static_cast<std::int64_t>(std::llround(static_cast<double>(*hours) * 3600.0));
    return std::nullopt;
}

// The languages the bundle has texts for; --language takes any language of the list, and those
// without texts fall back to English.
std::string LanguagesLine(const std::filesystem::path& requestedResources) {
    // The root is looked up here because the help text is built while CLI11 is still in charge,
    // before ParseLaunchOptions has settled on one.
    const std::filesystem::path root = platform::Resources::FindRoot(requestedResources).root;
    std::string names;
    for (platform::SystemLanguage language : OmbrixLocalization::LanguagesWithTexts(root)) {
        if (!names.empty()) names += ", ";
        names += platform::SystemLanguageName(language);
    }
    return "Languages with texts: " + (names.empty() ? std::string("none found") : names) +
           ". Any other language --language names falls back to English.";
}

// A language name of the list, or an ISO code or locale of one of its languages.
std::optional<std::string> ReadLanguage(const std::string& text, std::optional<std::string>& target) {
    // Names are tried first, then codes and locales; a text neither reading can place shows up as
    // Unknown and is refused below.
    std::optional<platform::SystemLanguage> language = platform::SystemLanguageFromName(text);
    if (!language) language = platform::SystemLanguageFromLocale(text);
    if (*language == platform::SystemLanguage::Unknown) {
        return "--language: unknown language '" + text + "' (see --help for the list)";
    }
    // Stores the language's own name whatever spelling was typed, so "de" and "de_DE.UTF-8" need
    // no further parsing by the code that reads the option.
    target = std::string(platform::SystemLanguageName(*language));
    return std::nullopt;
}

// The match is exact, so "Info" is refused; the target is left alone on a bad value.
std::optional<std::string> ReadLogLevel(const std::string& text, platform::LogLevel& target) {
    if (text == "debug") {
        target = platform::LogLevel::Debug;
    } else if (text == "error") {
        target = platform::LogLevel::Error;
    } else if (text == "warning") {
        target = platform::LogLevel::Warning;
    } else if (text == "info") {
        target = platform::LogLevel::Info;
    } else {
        return "--log-level must be error, warning, info or debug";
    }
    return std::nullopt;
}

// The folder of --report must exist and be writable, so a long autoplay never ends unreported.
std::optional<std::string> CheckReportFolder(const std::filesystem::path& report) {
    std::filesystem::path folder = report.parent_path();
    // A bare file name such as "out.txt" has an empty parent path, which is_directory would not
    // accept; it means the current folder.
    if (folder.empty()) folder = ".";
    std::error_code error;
    // With the error code passed in, a folder that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, error))
        return "--report: the folder of '" + report.string() + "' does not exist";
    // Tests the folder alone. Whether the file itself opens is found out by RunGame, which opens
    // it before the engine starts.
    if (::access(folder.c_str(), W_OK) != 0)
        return "--report: the folder of '" + report.string() + "' cannot be written";
    return std::nullopt;
}

// The first problem with the given options' values, or nothing.
std::optional<std::string> ReadValues(const CLI::App& app, const RawOptions& raw, LaunchOptions& options) {
    // The name must be one registered in ParseLaunchOptions, since CLI11 throws on an unknown one.
    // Asking for "--consent-flow" also counts "--consent", as both spellings belong to one option.
    auto given = [&](const char* name) { return app.count(name) > 0; };
    std::optional<std::string> problem;
    // Keeps the first message and drops later ones. The readers still all run, so which problem is
    // reported follows the order below, not the order on the command line.
    auto check = [&](std::optional<std::string> found) {
        if (!problem) problem = std::move(found);
    };
    // 0 is allowed as a real cap: RunGame treats a negative count as no --frames given.
    if (given("--frames")) check(ReadCount(raw.frames, "--frames", 0, options.frames));
    if (given("--levels")) check(ReadCount(raw.levels, "--levels", 1, options.levels));
    if (given("--seed")) check(ReadSeed(raw.seed, options.seed));
    if (given("--ads-fill")) check(ReadAmount(raw.adsFill, "--ads-fill", 1.0f, options.adsFill));
    constexpr float kUnbounded = std::numeric_limits<float>::max();
    if (given("--ads-latency"))
        check(ReadAmount(raw.adsLatency, "--ads-latency", kUnbounded, options.adsLatency));
    if (given("--remote-delay"))
        check(ReadAmount(raw.remoteDelay, "--remote-delay", kUnbounded, options.remoteDelay));
    if (given("--language")) check(ReadLanguage(raw.language, options.language));
    if (given("--log-level")) check(ReadLogLevel(raw.logLevel, options.logLevel));
    if (given("--clock-offset")) check(ReadClockOffset(raw.clockOffset, options.clockOffsetSeconds));
    if (given("--consent-flow")) {
        if (raw.consent != "on" && raw.consent != "off") check("--consent-flow must be on or off");
        // A bad value is stored as off, which has no effect because the problem noted above ends
        // the launch.
        options.consent = raw.consent == "on";
    }
    // An empty folder later means "use the default", so an explicit empty one, say from an unset
    // shell variable, would silently write to the user's normal save data.
    if (given("--data-dir") && options.dataDir.empty()) check("--data-dir must name a folder (it was empty)");
    if (given("--report")) check(CheckReportFolder(options.report));
    return problem;
}

// Every --tap and --shoot-when path must name an object of the bundle's scenes or templates.
std::optional<std::string> CheckObjectPaths(const LaunchOptions& options) {
    // Each path travels with the option it came from, so the message can name that option.
    std::vector<std::pair<const char*, std::string>> paths;
    for (const std::string& tap : options.taps) paths.emplace_back("--tap", tap);
    if (!options.shootWhen.empty()) paths.emplace_back("--shoot-when", options.shootWhen);
    for (const auto& [option, path] : paths) {
        // Looks in options.resources, so the caller must have put the resolved root there first.
        if (!TapPathNamesAnObject(options.resources, path))
            return std::string(option) + ": no object '" + path + "' in the game's scenes or templates";
    }
    return std::nullopt;
}

// CLI11's own answer for --help and --version (exit 0); any other parse error is one line and the
// usage exit code.
int ParseErrorExit(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 reports --help and --version by throwing as well, with code 0; app.exit prints their
    // text and hands that 0 back.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::fprintf(stderr, "%s (see --help)\n", error.what());
    return kExitUsage;
}

}  // namespace

// Variables that are set but empty count as unset. With HOME=/home/me and no XDG_DATA_HOME the
// result is /home/me/.local/share/vantor; with neither, a folder under the current one.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vantor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vantor";
    return std::filesystem::current_path() / "vantor-data";
}

namespace {

// The command line without the options that only say where a run keeps its files, whether it has a
// window or how it is recorded: what replays the run elsewhere.
std::vector<std::string> ReplayWords(int argc, char** argv) {
    // Each of these takes exactly one value, which the loop below relies on when it skips the next
    // word. An option without a value belongs beside --headless instead.
    static const char* const kPlaceOptions[] = {"--data-dir",  "--report",     "--record",      "--replay",
                                                "--resources", "--screenshot", "--watch-level", "--shots"};
    std::vector<std::string> words;
    // Starts after the program name; ReplayOptions puts a name back in front before parsing the
    // words again. For example "--seed 7 --report out.txt --headless" leaves "--seed" and "7".
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        if (word == "--headless") continue;
        bool placed = false;
        for (const char* option : kPlaceOptions) {
            if (word == option) {
                // `word` is a copy, so moving the index here does not disturb the remaining
                // comparisons. A missing value has already been refused, because the parse runs
                // before this function.
                ++index;  // and its value
                placed = true;
            } else if (word.rfind(std::string(option) + "=", 0) == 0) {
                // In the "--report=out.txt" form the value is part of the word, so the next word
                // is kept. The "=" in the comparison also keeps "--shots" from swallowing
                // "--shots-from".
                placed = true;
            }
        }
        if (!placed) words.push_back(word);
    }
    return words;
}

}  // namespace

// Returns nothing when the run may go on, else the exit code, which is 0 after --help or
// --version. ReplayOptions calls it a second time with the recorded words on top of already filled
// options, so a value whose option is absent from those words generally stays as the caller set
// it.
std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
    CLI::App app{
        "Vantor: a casual car battle-royale game.\n"
        "Save-data tools: vantor prefs dump | prefs get KEY | prefs set KEY VALUE | prefs reset | profile\n"
        "Content tools: vantor bake-nav [LEVEL...] bakes the levels' nav meshes into the files beside them\n"
        "Balance lab: vantor lab --cohorts NAME,...|all --levels N --sessions S --out DIR (vantor lab "
        "--help)\n"
        "In the window: F1 colliders, F2 wheel rays, F3 nav mesh, F4 bot paths, F5 zone discs, F6 frame "
        "time, "
        "F11 full screen, F12 screenshot (Screenshots/ in the data folder)"};
    // Given as a function so that the search for language texts happens when help is printed, not
    // on each launch.
    app.footer([&options] {
        return "The saved data lives in --data-dir, else $XDG_DATA_HOME/vantor, else ~/.local/share/vantor.\n"
               "The resources are taken from --resources, else $VANTOR_RESOURCES, else the folder "
               "\"resources\"\n"
               "beside the executable, one level above it or in ../share/vantor/resources (an installed "
               "game).\n" +
               LanguagesLine(options.resources);
    });
    // A later repetition wins, so a wrapper script's defaults can be overridden.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // CLI11 keeps references to these fields and to those of `options` and writes them during
    // app.parse, so both must stay alive until then. The take-last default set above reaches only
    // options added after it.
    RawOptions raw;
    app.add_flag("--headless", options.headless,
                 "Run without a window, audio or real time, as fast as the CPU allows (the default without a "
                 "display)");
    app.add_option("--frames", raw.frames, "Stop after this many frames (a whole number ≥ 0)")
        ->type_name("N");
    app.add_option("--seed", raw.seed, "Seed of the run's randomness, so a run replays exactly")
        ->type_name("N");
    app.add_option("--data-dir", options.dataDir, "Folder of the saved data, logs and analytics files")
        ->type_name("DIR");
    app.add_option("--resources", options.resources, "Folder of the game's resources")->type_name("DIR");
    app.add_flag(
        "--autoplay", options.autoplay,
        "A driver plays the rounds with one finger (hold, drag sideways) and taps through the windows");
    app.add_option("--levels", raw.levels,
                   "Rounds the autoplay plays before it stops (≥ 1); a lost level played again counts as "
                   "another round")
        ->type_name("N");
    app.add_option("--report", options.report,
                   "Autoplay: also write each level's line (result, arena, bots, cycles, ...) to this file")
        ->type_name("FILE");
    app.add_option("--debug-level", options.debugLevel, "Play this level template directly (resource path)")
        ->type_name("PATH");
    app.add_option("--screenshot", options.screenshot,
                   "Window runs: write the last frame to this PNG file and exit (with --frames N: frame N)")
        ->type_name("FILE");
    app.add_option("--shots", options.shots,
                   "Window runs: write a picture every --shot-every seconds of game time into this folder "
                   "(shot-0000.png, ...), until --frames or the autoplay's levels end")
        ->type_name("DIR");
    // Bound directly to a number, so CLI11 words the refusal. The lower limit matters to
    // PictureSeries: a step of 0 would never move its next picture time on, and each frame would
    // be due.
    app.add_option("--shot-every", options.shotEvery,
                   "Seconds of game time between --shots pictures (default 2)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.02f, 3600.0f));
    app.add_option("--shots-from", options.shotsFrom, "Game time of the first --shots picture (default 0)")
        ->type_name("SECONDS")
        ->check(CLI::NonNegativeNumber);
    // Taps form a sequence, so every repetition is kept in the order given, unlike the settings
    // for which the last one wins.
    app.add_option("--tap", options.taps,
                   "Window runs: tap this object (a path such as "
                   "Gui/Canvas/MainScreen/Content/SettingsButton) once it "
                   "can be tapped; repeat for more, in order")
        ->type_name("PATH")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--shoot-when", options.shootWhen,
                   "Window runs with --screenshot: take it once this object has been shown (active and "
                   "opaque) for a moment, then exit")
        ->type_name("PATH");
    app.add_flag("--check-settings", options.checkSettings,
                 "Check the services settings and print the findings");
    app.add_option("--ads-fill", raw.adsFill, "Share of ad requests the local ad network fills, 0 to 1")
        ->type_name("SHARE");
    app.add_option("--ads-latency", raw.adsLatency, "Seconds the local ad network takes to answer")
        ->type_name("SECONDS");
    app.add_option("--remote-cohort", options.remoteCohort, "Cohort name the remote configuration hands out")
        ->type_name("NAME");
    app.add_option("--remote-delay", raw.remoteDelay, "Seconds until the remote configuration arrives")
        ->type_name("SECONDS");
    app.add_option("--language", raw.language,
                   "Device language over the system locale: a name from the list below, an ISO code or a "
                   "locale (de, de-DE, de_DE.UTF-8)")
        ->type_name("LANGUAGE");
    app.add_option(
           "--consent-flow,--consent", raw.consent,
           "Turn the consent flow on or off over the settings asset (--consent is the older spelling)")
        ->type_name("on|off");
    app.add_option("--log-level", raw.logLevel,
                   "Least level of the lines written to stderr and vantor.log: error, warning, info or "
                   "debug (default info; debug adds the per-frame and per-flight chatter)")
        ->type_name("LEVEL");
    app.add_option(
           "--clock-offset", raw.clockOffset,
           "Move the wall clock by this many hours (negative: back), e.g. to reach the next daily reward")
        ->type_name("HOURS");
    app.add_option("--profile", options.profile,
                   "Autoplay: the kind of player it plays as (settings/autoplay_profiles.json; without it, "
                   "the file's default)")
        ->type_name("NAME");
    app.add_option("--record", options.record, "Keep the run's seed, options and pointer input in this file")
        ->type_name("FILE");
    app.add_option(
           "--replay", options.replay,
           "Play a --record file again exactly, headless or in the window (which plays on the recorded "
           "screen, drawn scaled)")
        ->type_name("FILE");
    // With 3, RunGame steps frames undrawn while the driver's LevelUnderWay() is below 3; outside
    // a replay that test is skipped.
    app.add_option("--watch-level", options.watchLevel,
                   "With --replay in the window: run the levels before this one unseen, as fast as they can")
        ->type_name("LEVEL")
        ->check(CLI::NonNegativeNumber);
    // Collects the plain words in order: "prefs get KEY" gives three entries, and the first one
    // decides below whether resources are needed.
    app.add_option("tool", options.tool, "A save-data or content tool and its arguments");
    app.set_version_flag("--version", std::string("vantor ") + VANTOR_VERSION, "Print the version and exit");
    app.allow_extras(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ParseErrorExit(app, error);
    }
    if (std::optional<std::string> problem = ReadValues(app, raw, options)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return kExitUsage;
    }
    // Tells a typed seed of 0 from no seed at all; RunSeed draws a random one in the second case.
    options.seedGiven = app.count("--seed") > 0;
    options.replayWords = ReplayWords(argc, argv);
    // Must come after ReadValues, which still has to see an empty folder to refuse it.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    // The save-data tools read no resources; everything else needs them.
    platform::ResourceRootChoice resources = platform::Resources::FindRoot(options.resources);
    // With --check-settings the resources are needed even if a tool is named, so that flag rules
    // the exemption out.
    const bool savedDataTool = !options.checkSettings && !options.tool.empty() &&
                               (options.tool.front() == "prefs" || options.tool.front() == "profile");
    // A save-data tool tolerates a root that was not found, but not a bad folder the user named.
    // This reads the requested folder, so it has to run before the resolved root replaces it.
    if (!resources.problem.empty() && (!savedDataTool || !options.resources.empty())) {
        std::fprintf(stderr, "%s\n", resources.problem.c_str());
        return kExitUsage;
    }
    options.resources = resources.root;
    // Comes last because it searches the root just stored.
    if (std::optional<std::string> problem = CheckObjectPaths(options)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return kExitUsage;
    }
    return std::nullopt;
}
