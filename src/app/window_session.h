// WindowSession: the game shown in a window. Open decides whether the launch gets one (not
// --headless, a display to open it on) and makes the window and its renderer; a launch that
// cannot have one is told so in one log line and runs headless. Frame runs one engine frame with
// the window's input and draws it; --screenshot writes the last frame of the run to a PNG, or the
// frame a scripted run (--tap, --shoot-when) reaches its screen. F12 saves a screenshot of the main
// camera under the data folder; Esc (a pad's B) backs out of the window on top.
#pragma once

#include <filesystem>
#include <memory>

#include "app/launch_options.h"

namespace platform {
class Engine;
class GameWindow;
class GlRenderer;
}  // namespace platform

class ScriptedRun;

class WindowSession {
public:
    // Null when the run is headless (asked for, or no display or GL context to be had). A replay
    // names the screen it was recorded on: the game plays on that screen, drawn scaled to the
    // window, and a lost focus does not pause it.
    static std::unique_ptr<WindowSession> Open(const LaunchOptions& options, int replayScreenWidth = 0,
                                               int replayScreenHeight = 0);
    ~WindowSession();

    // Hooks the renderer to the engine; false when it cannot draw (the caller goes on headless).
    bool Attach(platform::Engine& engine, const std::filesystem::path& resources);
    // Adds the scripted taps and screenshot trigger of the launch, if any.
    void Script(const LaunchOptions& options);
    // One frame; false once the window was closed or the scripted screenshot was taken. `last`
    // marks the run's final frame.
    bool Frame(platform::Engine& engine, bool last);
    // One frame of the game with nothing drawn (a replay running up to the level it shows); the
    // window still answers its events. False once it closes.
    bool StepUnseen(platform::Engine& engine);
    // Writes the picture drawn last to `file`; false (with an error) when it cannot.
    bool SavePicture(const std::filesystem::path& file) const;
    // Whether the screenshot asked for was written (true when none was asked for).
    bool screenshotWritten() const { return _screenshot.empty() || _screenshotWritten; }

private:
    WindowSession() = default;
    void TakeScreenshot();

    std::unique_ptr<platform::GameWindow> _window;
    std::unique_ptr<platform::GlRenderer> _renderer;
    platform::Engine* _engine = nullptr;
    std::filesystem::path _screenshot;
    ScriptedRun* _script = nullptr;
    bool _screenshotWritten = false;
    // Frame figures, logged when the window closes.
    int _frames = 0;
    double _frameMilliseconds = 0;
    double _submitMilliseconds = 0;
    int _mostDrawCalls = 0;
};

// Whether this process has a display to open a window on.
bool DisplayAvailable();
