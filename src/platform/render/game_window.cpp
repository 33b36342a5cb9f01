/*
 * Opens an SDL window with a GL context, fits a 9:16 game area into it and turns what SDL reports
 * into Input calls. UpdateViewport measures the drawable and sets both _viewport and the Screen
 * size, from which ToScreen and the gamepad code work. PumpEvents drains the SDL queue through
 * HandleEvent, then polls the pad once. Mouse, first finger and pad all drive one pointer;
 * _mouseHeld, _primaryFinger and _padHeld record which of them pressed it. ReadFrame reads pixels
 * back from GL for SaveScreenshot.
 */
#include "platform/render/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/app/engine.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/render/debug_draw.h"

namespace platform {
namespace {

constexpr float kPortraitAspect = 9.0f / 16.0f;
// Stick deflections below this read as centred.
constexpr float kStickDeadZone = 0.18f;

// Goes by the key's meaning in the current layout, not its place on the keyboard. For
// KeyCode::None HandleEvent injects nothing.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F4:
            return KeyCode::F4;
        case SDLK_F5:
            return KeyCode::F5;
        case SDLK_F6:
            return KeyCode::F6;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// Whether SDL, finding no display it can reach, chose a driver that shows nothing (it tries them in
// turn) without being asked for it by name.
bool FellBackToNoScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may be a comma-separated list, hence the substring search: with "x11,dummy" asked
    // for and "dummy" chosen this is false, with no hint at all it is true.
    return !asked || std::strstr(asked, driver) == nullptr;
}

// Tries desktop GL first, then ES. SDL reads the attributes when it creates a context, so each
// attempt sets all three anew. After two failures context is null and SDL_GetError tells of the
// last attempt.
bool CreateContext(SDL_Window* window, void*& context) {
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    for (const Attempt& attempt : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        context = SDL_GL_CreateContext(window);
        if (context) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options) {
    // Stops SDL from repeating touches as mouse events; HandleEvent drops such repeats too, as
    // fingers have their own cases.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(std::string("No display for a window (") + SDL_GetError() + "); running headless");
        return nullptr;
    }
    // SDL_InitSubSystem also succeeds with a driver that shows nothing, so its result alone does
    // not prove there is a screen.
    if (FellBackToNoScreen()) {
        Debug::LogWarning(std::string("No display for a window (none of the system's displays answers; SDL "
                                      "would draw to nothing with its '") +
                          SDL_GetCurrentVideoDriver() + "' driver); running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("Game controllers are not available: ") + SDL_GetError());
    // SDL uses these to pick the window's pixel format, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow("Vantor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        Debug::LogWarning(std::string("The window could not be made (") + SDL_GetError() +
                          "); running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    void* context = nullptr;
    if (!CreateContext(window, context)) {
        Debug::LogWarning(std::string("No OpenGL 3.3 or OpenGL ES 3.0 context (") + SDL_GetError() +
                          "); running headless");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    if (SDL_GL_SetSwapInterval(1) != 0) Debug::Log("Vsync is not available; frames are not paced");
    // The result now owns the window and context. Its constructor is private, out of reach of
    // std::make_unique, hence the plain new.
    std::unique_ptr<GameWindow> result(new GameWindow());
    result->_window = window;
    result->_context = context;
    result->_options = options;
    // Needs _window and _options set; until it has run, the viewport is still the 1 x 1 default.
    result->UpdateViewport();
    Debug::Log(std::string("Window open: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
               " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return result;
}

// Takes things down before what they depend on: pads while the controller subsystem still runs,
// the context before its window, the window before the video subsystem.
GameWindow::~GameWindow() {
    Gamepads::CloseAll();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::UpdateViewport() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // A size of at least 1 keeps the divisions here and in ToScreen defined.
    _drawableWidth = std::max(1, _drawableWidth);
    _drawableHeight = std::max(1, _drawableHeight);
    float aspect = static_cast<float>(_drawableWidth) / static_cast<float>(_drawableHeight);
    Viewport viewport;
    // Too wide, so the height decides: 1920 x 1080 has aspect 1.78, and the area becomes 1080 high
    // and 607.5, rounded to 608, wide, with x = (1920 - 608) / 2 = 656.
    if (aspect > kPortraitAspect) {
        viewport.height = _drawableHeight;
        viewport.width =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(_drawableHeight) * kPortraitAspect)));
    } else {
        // Otherwise the width decides: 600 x 1200 gives a height of 600 / 0.5625, rounded to 1067,
        // and y = 133 / 2 = 66.
        viewport.width = _drawableWidth;
        viewport.height =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(_drawableWidth) / kPortraitAspect)));
    }
    // A window within a pixel or two of the shape uses all of it.
    if (std::abs(viewport.width - _drawableWidth) <= 2 && std::abs(viewport.height - _drawableHeight) <= 2) {
        // At 541 x 960 the area was 540 wide; this avoids a one-pixel bar.
        viewport.width = _drawableWidth;
        viewport.height = _drawableHeight;
    }
    viewport.x = (_drawableWidth - viewport.width) / 2;
    viewport.y = (_drawableHeight - viewport.height) / 2;
    _viewport = viewport;
    const bool fixedScreen = _options.screenWidth > 0 && _options.screenHeight > 0;
    Screen::SetSize(fixedScreen ? _options.screenWidth : viewport.width,
                    fixedScreen ? _options.screenHeight : viewport.height);
}

// Takes window units from the top left and returns Screen pixels from the bottom left. In a 540 x
// 960 window with a 1080 x 1920 drawable and no bars, (270, 240) scales to (540, 480) and flips to
// (540, 1440); a fixed screen of 540 x 960 makes that (270, 720).
Vector2 GameWindow::ToScreen(float windowX, float windowY) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    float sx = static_cast<float>(_drawableWidth) / static_cast<float>(std::max(1, windowWidth));
    float sy = static_cast<float>(_drawableHeight) / static_cast<float>(std::max(1, windowHeight));
    float x = windowX * sx - static_cast<float>(_viewport.x);
    float y = static_cast<float>(_drawableHeight) - windowY * sy - static_cast<float>(_viewport.y);
    // From the game area's pixels to the screen's (the same unless the options fix the screen).
    const float toScreenX = static_cast<float>(Screen::width()) / static_cast<float>(_viewport.width);
    const float toScreenY = static_cast<float>(Screen::height()) / static_cast<float>(_viewport.height);
    // Points over the bars land on the nearest edge of the game area, so a drag that leaves it
    // still gives positions on the screen.
    return {std::clamp(x * toScreenX, 0.0f, static_cast<float>(Screen::width() - 1)),
            std::clamp(y * toScreenY, 0.0f, static_cast<float>(Screen::height() - 1))};
}

void GameWindow::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateViewport();
}

void GameWindow::HandleEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
            if (_options.pauseOnFocusLoss && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                engine.SetPaused(true);
            if (_options.pauseOnFocusLoss && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                engine.SetPaused(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouseHeld = true;
            Input::InjectPointerDown(
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press was taken, so a stray one injects no pointer-up.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseHeld)
                break;
            _mouseHeld = false;
            Input::InjectPointerUp(
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectPointerMove(
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window; times its size they are in the
            // units ToScreen expects.
            int windowWidth = 1, windowHeight = 1;
            SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
            Vector2 at = ToScreen(event.tfinger.x * static_cast<float>(windowWidth),
                                  event.tfinger.y * static_cast<float>(windowHeight));
            long long finger = static_cast<long long>(event.tfinger.fingerId);
            // The first finger to land owns the pointer until it lifts. Another one already
            // resting on the screen does not take over then, because only SDL_FINGERDOWN can claim
            // the pointer.
            if (event.type == SDL_FINGERDOWN && _primaryFinger < 0 && !_mouseHeld) {
                _primaryFinger = finger;
                Input::InjectPointerDown(at);
            } else if (finger == _primaryFinger && event.type == SDL_FINGERMOTION) {
                Input::InjectPointerMove(at);
            } else if (finger == _primaryFinger && event.type == SDL_FINGERUP) {
                _primaryFinger = -1;
                Input::InjectPointerUp(at);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                ToggleFullscreen();
                break;
            }
            if (event.key.repeat) break;
            // These key codes are consecutive, so F3 toggles the DebugView with value 2. The keys
            // still go on to InjectKey below.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym >= SDLK_F1 &&
                event.key.keysym.sym <= SDLK_F5)
                DebugDraw::Toggle(static_cast<DebugView>(event.key.keysym.sym - SDLK_F1));
            if (KeyCode key = MapKey(event.key.keysym.sym); key != KeyCode::None)
                Input::InjectKey(key, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // When a controller is added, SDL puts a device index in this field, but on removal an
            // instance id, so Open and Close take different kinds of number.
            Gamepads::Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Gamepads::Close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                Input::InjectKey(KeyCode::Escape, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                Input::InjectKey(KeyCode::Escape, false);
            break;
        default:
            break;
    }
}

// The pad's virtual finger presses at the lower middle of the screen and moves with the stick.
void GameWindow::UpdateGamepadFinger() {
    float x = 0, y = 0;
    bool hold = false;
    if (!Gamepads::FirstState(x, y, hold)) {
        // The pad went away while holding; without this release the pointer would stay down.
        if (_padHeld) {
            _padHeld = false;
            Input::InjectPointerUp(Input::mousePosition());
        }
        return;
    }
    Vector2 stick(x, y);
    if (glm::length(stick) < kStickDeadZone) stick = Vector2(0, 0);
    Input::InjectAxis("Horizontal", stick.x);
    Input::InjectAxis("Vertical", stick.y);
    // Screen's origin is at the bottom left. At 540 x 960 the anchor is (270, 288) and reach is
    // 64.8, so a stick pushed fully right puts the finger at (334.8, 288).
    const Vector2 anchor(static_cast<float>(Screen::width()) * 0.5f,
                         static_cast<float>(Screen::height()) * 0.3f);
    const float reach = static_cast<float>(Screen::width()) * 0.12f;
    Vector2 finger = anchor + stick * reach;
    // Starts only while neither mouse nor finger has the pointer; hold is a state, not an event,
    // so a button still held when they let go starts the press then. Pressing at the anchor before
    // moving makes a stick already pushed count as a drag.
    if (hold && !_padHeld && !_mouseHeld && _primaryFinger < 0) {
        _padHeld = true;
        Input::InjectPointerDown(anchor);
        Input::InjectPointerMove(finger);
    } else if (_padHeld && !hold) {
        _padHeld = false;
        Input::InjectPointerUp(finger);
    } else if (_padHeld && stick != _padStick) {
        Input::InjectPointerMove(finger);
    }
    _padStick = stick;
}

bool GameWindow::PumpEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, engine);
    // Polled after the queue is drained, so pads and presses that came or went in this call
    // already count.
    UpdateGamepadFinger();
    return !_quit;
}

void GameWindow::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

void GameWindow::ReadFrame(std::vector<unsigned char>& rgba) const {
    const int width = _viewport.width, height = _viewport.height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(_viewport.x, _viewport.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up.
    rgba.resize(pixels.size());
    // Flips the picture: with a height of 960, output row 0 comes from GL row 959.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // Drawing can leave other alpha values in the frame, which would make parts of the picture
    // see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& file) const {
    std::vector<unsigned char> rgba;
    ReadFrame(rgba);
    // Taking an error code keeps create_directories from throwing. It is not checked, because
    // without the folder the write below fails and is logged.
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (!stbi_write_png(file.string().c_str(), _viewport.width, _viewport.height, 4, rgba.data(),
                        _viewport.width * 4)) {
        Debug::LogError("The screenshot could not be written to " + file.string());
        return false;
    }
    return true;
}

}  // namespace platform
