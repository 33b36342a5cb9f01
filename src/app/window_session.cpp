/*
 * Opens the game window, hangs a renderer on the engine as its presenter and runs the game frame
 * by frame. Open makes the window and starts the sound, Attach adds the renderer and the developer
 * tools, and Frame then relies on the renderer that a successful Attach leaves behind. The session
 * keeps a bare pointer to the engine, so the engine has to outlive it. Times and draw figures
 * gather over the frames and are logged at destruction.
 */
#include "app/window_session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "app/scripted_run.h"
#include "gui/back_key_handler.h"
#include "gui/pause_sign.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/camera/camera.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "platform/render/game_window.h"
#include "platform/render/gl_renderer.h"
#include "round/developer_views.h"
#include "services/frame_rate_counter_component.h"
#include "services/ombrix_alpha_screenshot.h"

// One non-empty variable is enough, and an empty one counts as unset: DISPLAY="" with
// WAYLAND_DISPLAY="wayland-0" gives true. No connection is tried here, so opening the window can
// still fail.
bool DisplayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

std::unique_ptr<WindowSession> WindowSession::Open(const LaunchOptions& options, int replayScreenWidth,
                                                   int replayScreenHeight) {
    if (options.headless) return nullptr;
    if (!DisplayAvailable()) {
        platform::Debug::Log("No display to open a window on; running headless");
        return nullptr;
    }
    platform::WindowOptions windowOptions;
    // A run that saves a picture or replays a recording must go on without the focus, or the pause
    // would hold it up; a width of 0 means no replay.
    windowOptions.pauseOnFocusLoss = options.screenshot.empty() && replayScreenWidth <= 0;
    windowOptions.screenWidth = replayScreenWidth;
    windowOptions.screenHeight = replayScreenHeight;
    auto window = platform::GameWindow::Open(windowOptions);
    if (!window) return nullptr;
    std::unique_ptr<WindowSession> session(new WindowSession());
    session->_window = std::move(window);
    session->_screenshot = options.screenshot;
    // Links open in the desktop's handler while there is a window.
    platform::Device::SetHeadless(false);
    platform::AudioMixer::Open();
    return session;
}

WindowSession::~WindowSession() {
    if (_frames > 0)
        platform::Debug::Log("Window frames: " + std::to_string(_frames) + ", mean frame " +
                             std::to_string(_frameMilliseconds / _frames) +
                             " ms (simulation and drawing, swap not counted), mean draw submission " +
                             std::to_string(_submitMilliseconds / _frames) + " ms, most draw calls " +
                             std::to_string(_mostDrawCalls));
    // Taken apart in order of dependence: the engine lets go of the renderer before it is
    // destroyed, and the renderer, built on the window, goes before the window.
    if (_engine) _engine->SetPresenter(nullptr);
    _renderer.reset();
    platform::AudioMixer::Close();
    _window.reset();
    platform::Device::SetHeadless(true);
}

bool WindowSession::Attach(platform::Engine& engine, const std::filesystem::path& resources) {
    _window->UpdateViewport();
    _renderer = std::make_unique<platform::GlRenderer>(*_window);
    if (!_renderer->Init(resources)) {
        _renderer.reset();
        return false;
    }
    // Set only once the renderer works, so after a failed Attach the destructor has no engine to
    // detach from.
    _engine = &engine;
    engine.SetPresenter(_renderer.get());
    platform::GameObject& tools =
        platform::SceneManager::PersistentScene().CreateGameObject("DeveloperTools");
    tools.AddComponent<DeveloperViews>();
    tools.AddComponent<FrameRateCounterComponent>();
    tools.AddComponent<BackKeyHandler>();
    // Shown while the game is paused because the window lost focus.
    if (platform::GameObject* sign =
            platform::Instantiate(platform::Template::Load(PauseSign::TEMPLATE_PATH).get()))
        platform::DontDestroyOnLoad(*sign);
    return true;
}

// The persistent scene's object owns the component; _script only borrows it for Frame to poll.
// Without taps or a trigger it stays null and no frame counts as scripted.
void WindowSession::Script(const LaunchOptions& options) {
    if (options.taps.empty() && options.shootWhen.empty()) return;
    platform::GameObject& object = platform::SceneManager::PersistentScene().CreateGameObject("ScriptedRun");
    _script = &object.AddComponent<ScriptedRun>();
    _script->taps = options.taps;
    _script->shootWhen = options.shootWhen;
}

bool WindowSession::StepUnseen(platform::Engine& engine) {
    if (!_window->PumpEvents(engine)) return false;
    // Without a presenter the engine still advances the game; the renderer is put back at once so
    // the next Frame draws. These frames stay out of the figures.
    engine.SetPresenter(nullptr);
    engine.Frame();
    engine.SetPresenter(_renderer.get());
    return true;
}

bool WindowSession::SavePicture(const std::filesystem::path& file) const {
    return _window->SaveScreenshot(file);
}

bool WindowSession::Frame(platform::Engine& engine, bool last) {
    if (!_window->PumpEvents(engine)) return false;
    // Started after the events are pumped and read before the swap, so waiting for the display
    // does not enter the figures.
    auto started = std::chrono::steady_clock::now();
    engine.Frame();
    // The first frame builds the shared meshes and the glyph atlas: counted apart.
    if (_frames++ == 0) {
        platform::Debug::Log("First frame: " +
                             std::to_string(std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - started)
                                                .count()) +
                             " ms");
    } else {
        _frameMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        _submitMilliseconds += _renderer->figures().submitMilliseconds;
    }
    _mostDrawCalls = std::max(_mostDrawCalls, _renderer->figures().drawCalls);
    const bool scripted = _script && _script->ready();
    // Saved before SwapBuffers, since a back buffer's content is undefined after a swap. A failed
    // save leaves the flag false, which screenshotWritten() then reports.
    if ((last || scripted) && !_screenshot.empty() && !_screenshotWritten) {
        _screenshotWritten = _window->SaveScreenshot(_screenshot);
        if (_screenshotWritten) platform::Debug::Log("Screenshot written to " + _screenshot.string());
    }
    if (platform::Input::GetKeyDown(platform::KeyCode::F12)) TakeScreenshot();
    _window->SwapBuffers();
    // The scripted frame is still shown before the caller is told to stop.
    return !scripted;
}

// The main camera's view at twice the game area, with its own background; a camera whose scene
// sets up its own screenshot tool keeps that one's settings.
void WindowSession::TakeScreenshot() {
    platform::Camera* camera = platform::Camera::main();
    if (!camera) {
        platform::Debug::LogWarning("No camera to take a screenshot of");
        return;
    }
    // A tool added here stays on the camera, so the next F12 finds it and keeps its settings.
    auto* tool = camera->GetComponent<OmbrixAlphaScreenshot>();
    if (!tool) {
        tool = &camera->gameObject().AddComponent<OmbrixAlphaScreenshot>();
        tool->Width = _window->viewport().width;
        tool->Height = _window->viewport().height;
        tool->UpScale = 2;
        tool->AlphaBackground = false;
    }
    tool->SaveScreenshot();
}
