// SessionRecording: what `--record FILE` keeps of a run, the options that shape its play (seed,
// levels, cohort, profile, outside-service settings) and every pointer event with the frame it came
// in; `--replay FILE` plays it again: the same options, and the recorded pointer events instead of
// the autoplay's own presses (which are held back). With the same binary and resources the replay's
// level lines are the recorded run's, byte for byte, headless or in the window: events are kept in
// the screen pixels of the recorded run, with its screen size, and a replay plays on a screen of
// that size (the window draws it scaled). Recording keeps the events in memory and writes the file
// when the run ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

class SessionRecording {
public:
    SessionRecording() = default;
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;
    SessionRecording(SessionRecording&& other) noexcept;
    SessionRecording& operator=(SessionRecording&& other) noexcept;
    ~SessionRecording();

    // Starts hearing the injected pointer events (once the engine runs); `options` are the
    // command-line words that replay the run.
    void StartRecording(std::vector<std::string> options);
    bool Write(const std::filesystem::path& file, std::string& error) const;

    // Nothing, with the reason, for a file that is not a recording.
    static std::optional<SessionRecording> Read(const std::filesystem::path& file, std::string& error);
    const std::vector<std::string>& options() const { return _options; }
    // The screen the run was recorded on, in pixels.
    int screenWidth() const { return static_cast<int>(_screen.x); }
    int screenHeight() const { return static_cast<int>(_screen.y); }
    // Holds back every other pointer event; FeedFrame then injects the events of each frame.
    void StartReplay();
    void FeedFrame(int frame);

private:
    struct Event {
        int frame = 0;
        platform::Input::PointerKind kind = platform::Input::PointerKind::Down;
        platform::Vector2 position{0, 0};
    };

    static void Heard(void* context, platform::Input::PointerKind kind, platform::Vector2 position);
    void Detach();

    std::vector<std::string> _options;
    std::vector<Event> _events;
    platform::Vector2 _screen{0, 0};
    std::size_t _next = 0;
    bool _attached = false;
};
