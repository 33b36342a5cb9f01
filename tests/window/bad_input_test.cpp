// What the game does when the machine lets it down: no GL, no display, an old driver, no audio,
// a font that cannot be read, a game controller pulled out while it rumbles. Each is said once in
// the log and the game goes on (headless, silent, without text of that font, without rumble).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "feedback/vibration_controller.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/render/ui_renderer.h"
#include "window_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Counts how often the text holds the line. The search resumes one character after each hit, so
// overlapping hits count as well.
std::size_t Occurrences(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

struct LaunchCase {
    const char* what;
    // Handed to the env command as written, so it may hold options such as -u to unset a variable
    // as well as assignments.
    const char* environment;
    const char* line;
    // Whether the game still has its window.
    bool windowed;
};

// Starts the real game as a separate process for each case, with an environment that breaks one
// piece, and judges it by its exit code and its log.
TEST(BadLaunchTest, EachFailingPieceIsSaidOnceAndTheGameGoesOn) {
    // The game is expected next to the test program, wherever the test was started from.
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "vantor";
    const fs::path dataDir = fs::temp_directory_path() / ("vantor-bad-launch-" + std::to_string(::getpid()));
    const LaunchCase cases[] = {
        {"a video driver without GL", "SDL_VIDEODRIVER=dummy", "The window could not be made", false},
        {"no display that answers", "-u SDL_VIDEODRIVER WAYLAND_DISPLAY= DISPLAY=:9999",
         "No display for a window", false},
        {"a driver too old for GL 3.3 and GLES 3.0",
         "MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLES_VERSION_OVERRIDE=2.0",
         "No OpenGL 3.3 or OpenGL ES 3.0 context", false},
        {"no such audio driver", "SDL_AUDIODRIVER=no-such-driver", "No audio (", true},
        {"an audio device that cannot open",
         "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/folder/out.raw", "The audio device cannot open",
         true},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each launch starts without the data of the one before. The log lies beside this folder,
        // not in it.
        fs::remove_all(dataDir);
        const fs::path log = dataDir.string() + ".log";
        const std::string command = "env " + std::string(c.environment) + " '" + binary.string() +
                                    "' --data-dir '" + dataDir.string() + "' --frames 30 >'" + log.string() +
                                    "' 2>&1";
        // Waits for the game to end. Anything but zero means that it crashed or gave up instead of
        // carrying on. Errors go to the same log as normal output, so both are searched.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(log);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(Occurrences(text, c.line), 1u) << text;
        // Without video the game runs headless and must not claim a window. With broken audio it
        // still opens one.
        EXPECT_EQ(Occurrences(text, "Window open"), c.windowed ? 1u : 0u);
        EXPECT_EQ(Occurrences(text, "OmbrixSDK Initialization"), 1u) << "the game booted";
        fs::remove(log);
    }
    fs::remove_all(dataDir);
}

using BadInputWindowTest = WindowTest;

TEST_F(BadInputWindowTest, AFontThatCannotBeReadIsSaidOnceAndTheOtherFontsDrawTheText) {
    const fs::path root = fs::temp_directory_path() / ("vantor-broken-fonts-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // renderer reads it.
    std::ofstream(root / "fonts" / "DejaVuSans-Bold.ttf") << "not a font";
    // The window's renderer made again, on resources whose bold fallback font is not a font.
    engine->SetPresenter(nullptr);
    // The assignment destroys the old renderer, which is why the engine had to let go of it first.
    // It gets the new one once Init has succeeded.
    renderer = std::make_unique<GlRenderer>(*window);
    LogCapture log;
    ASSERT_TRUE(renderer->Init(root)) << "the renderer still runs";
    EXPECT_EQ(log.Count(LogLevel::Warning, "DejaVuSans-Bold.ttf cannot be read"), 1u);
    EXPECT_TRUE(renderer->ui().hasText());
    engine->SetPresenter(renderer.get());
    Draw(2);
    fs::remove_all(root);
}

// Stands in for the pad's motor: SDL passes the pad's userdata as the first argument, here the
// counter. Returning 0 reports success.
int RumbleOf(void* count, Uint16, Uint16) {
    ++*static_cast<int*>(count);
    return 0;
}

TEST_F(BadInputWindowTest, AControllerPulledOutMidRumbleLeavesNoRumbleAndOneLogLine) {
    auto& vibration = scene().CreateGameObject("VibrationController").AddComponent<VibrationController>();
    int rumbles = 0;
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // SDL keeps this pointer as long as the device is attached, so the counter must outlive it. It
    // does, as the pad is detached before the test ends.
    pad.userdata = &rumbles;
    pad.Rumble = RumbleOf;
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    LogCapture log;
    // The game learns of the new pad from SDL's event queue, so the count is right only after
    // pumping.
    window->PumpEvents(*engine);
    ASSERT_EQ(Gamepads::count(), 1);

    // B on the pad is the back key.
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    SDL_PushEvent(&press);
    window->PumpEvents(*engine);
    // The pumped press becomes visible to GetKeyDown in the next frame.
    engine->Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    vibration.VibrateFailure();
    EXPECT_EQ(rumbles, 1);
    // From here the motor is gone, but the game is told only by the next pump. Neither the two
    // calls before it nor the one after may reach the counter, which has to stay at 1.
    SDL_JoystickDetachVirtual(device);
    vibration.VibrateFailure();  // before the window has heard of the removal
    vibration.VibrateCollect();
    window->PumpEvents(*engine);
    vibration.VibrateCollect();
    EXPECT_EQ(Gamepads::count(), 0);
    EXPECT_EQ(rumbles, 1);
    // Three rumbles were asked for after the pad was gone, yet each message may appear just once.
    EXPECT_EQ(log.Count(LogLevel::Info, "No game controller"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Game controller disconnected"), 1u);
}

}  // namespace
