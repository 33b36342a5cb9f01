// A game in this process, run the way `vantor --headless --autoplay --seed S` runs it: an engine
// on a data folder, the first scene, and (when asked) the autoplay driver playing level after
// level. The level lines go to a string. Tests step it and look at it between frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/app/engine.h"

class AutoplayDriver;

class HeadlessGame {
public:
    // `presented`: as a window run would, the game simulates its visual-only effects too.
    HeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed, bool autoplay = true,
                 bool presented = false);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Why the game did not start, or empty.
    const std::string& error() const { return _error; }
    // Runs until `levels` more levels have ended; false when they take longer than a level may.
    bool PlayLevels(int levels);
    int LevelsPlayed() const;
    // The last level line says it was won.
    bool LastLevelWon() const;
    void RunFrames(int frames) { _engine.RunFrames(frames); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return _engine.RunUntil(done, maxFrames);
    }
    // Every level line so far.
    std::string Lines() const { return _lines.str(); }
    // Forgets the level lines so far, so that a long run keeps no history.
    void ClearLines() { _lines.str({}); }
    platform::Engine& engine() { return _engine; }

private:
    platform::Engine _engine;
    std::string _error;
    std::ostringstream _lines;
    AutoplayDriver* _driver = nullptr;
};
