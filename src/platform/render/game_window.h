// GameWindow: the desktop window. An SDL2 window (portrait 540 x 960 unless told otherwise,
// resizable; F11 toggles full screen) with an OpenGL 3.3 core context (OpenGL ES 3.0 when the
// desktop profile cannot be had), vsync on. The game is drawn into the largest 9:16 viewport
// that fits, the rest left as bars; Screen reports that viewport. PumpEvents turns the window's
// events into the engine's input: the mouse is the primary pointer (button held = finger down),
// touches too (the first finger), keys, and game controllers (hot-plugged): the left stick is
// the "Horizontal"/"Vertical" axes and steers a virtual finger that A or a trigger holds down, so
// a pad drives the on-screen joystick as a thumb would. Losing focus pauses the engine.
//
// Open fails (null, one log line) when there is no display or no usable GL context; the caller
// then runs headless.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/object/math.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class Engine;

struct WindowOptions {
    int width = 540;
    int height = 960;
    // Hidden windows still render (scripted screenshots).
    bool hidden = false;
    bool pauseOnFocusLoss = true;
    // The game's screen in pixels whatever the window's size (0: the game area's own pixels): the
    // game lays itself out and takes input on it, and the frame is drawn scaled to the window.
    int screenWidth = 0;
    int screenHeight = 0;
};

struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
};

class GameWindow {
public:
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Applies pending window events to `engine`'s input; false once the window was closed.
    bool PumpEvents(Engine& engine);
    void SwapBuffers();
    // The letterboxed game area in drawable pixels (origin bottom left).
    const Viewport& viewport() const { return _viewport; }
    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    // The game area of the frame just drawn (before SwapBuffers) as opaque RGBA rows, top row first.
    void ReadFrame(std::vector<unsigned char>& rgba) const;
    // Writes that frame to a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    void ToggleFullscreen();
    SDL_Window* sdlWindow() const { return _window; }
    void* glContext() const { return _context; }
    // Measures the drawable and sets Screen to the game area (or to the options' screen).
    void UpdateViewport();

private:
    GameWindow() = default;

    void HandleEvent(const SDL_Event& event, Engine& engine);
    Vector2 ToScreen(float windowX, float windowY) const;
    void UpdateGamepadFinger();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    WindowOptions _options;
    Viewport _viewport;
    int _drawableWidth = 1;
    int _drawableHeight = 1;
    bool _fullscreen = false;
    bool _mouseHeld = false;
    long long _primaryFinger = -1;
    bool _padHeld = false;
    Vector2 _padStick{0, 0};
    bool _quit = false;
};

}  // namespace platform
