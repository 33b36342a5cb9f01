// The screenshot tool in a window: its camera rendered alone at its own size, on a transparent or
// the camera's background, written as numbered PNG files that never replace each other.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/camera/camera.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "services/ombrix_alpha_screenshot.h"
#include "window_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Fixture for the screenshot tool: a camera 6 units in front of a single orange box, with the tool
// on the same object. The box fills the middle of the picture and leaves the corners empty, so one
// pixel of each tells the drawn part from the background.
class AlphaScreenshotWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        GameObject& eye = scene().CreateGameObject("ShotCamera");
        eye.transform().SetPosition({0, 0, -6});
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = {0.2f, 0.4f, 0.8f, 1};
        tool = &eye.AddComponent<OmbrixAlphaScreenshot>();
        // The picture's size is width and height times UpScale: 40 x 30 at 2 gives 80 x 60 pixels.
        tool->Width = 40;
        tool->Height = 30;
        tool->UpScale = 2;
        GameObject& box = scene().CreateGameObject("Box");
        box.AddComponent<MeshRenderer>().color = {0.9f, 0.3f, 0.1f, 1};
        engine->RunFrames(2);
    }
    static const unsigned char* At(const Texture2D& image, int x, int y) {
        // Four bytes per pixel, row after row: in an 80 pixel wide picture (40, 30) starts at (30
        // x 80 + 40) x 4 = 9760. The caller must keep x and y inside the picture.
        return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4];
    }

    Camera* camera = nullptr;
    OmbrixAlphaScreenshot* tool = nullptr;
};

TEST_F(AlphaScreenshotWindowTest, CameraIsRenderedAtItsScaledSizeOnATransparentOrItsOwnBackground) {
    Texture2D transparent = tool->Screenshot();
    ASSERT_EQ(transparent.width, 80);
    ASSERT_EQ(transparent.height, 60);
    EXPECT_EQ(At(transparent, 0, 0)[3], 0) << "nothing drawn at the corner: transparent";
    EXPECT_EQ(At(transparent, 40, 30)[3], 255) << "the box in the middle is opaque";
    EXPECT_GT(At(transparent, 40, 30)[0], At(transparent, 40, 30)[2]) << "and orange";
    EXPECT_EQ(camera->backgroundColor, (Color{0.2f, 0.4f, 0.8f, 1})) << "the camera is left as it was";

    tool->AlphaBackground = false;
    Texture2D opaque = tool->Screenshot();
    const unsigned char* corner = At(opaque, 0, 0);
    EXPECT_EQ(corner[3], 255);
    // Blue is 0.8 in the background colour, and 0.8 x 255 = 204.
    EXPECT_NEAR(corner[2], 204, 3) << "the camera's own background";

    // Doubled by UpScale this asks for a picture 2097152 pixels wide. The refusal must be an empty
    // picture and a log line.
    tool->Width = 1 << 20;
    LogCapture log;
    EXPECT_TRUE(tool->Screenshot().rgba.empty());
    EXPECT_TRUE(log.Contains("cannot be rendered here"));
}

TEST_F(AlphaScreenshotWindowTest, SavedShotsLandInTheScreenshotsFolderNumberedWithinASecond) {
    // The process id in the name keeps test runs side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vantor-window-shots-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path working = fs::current_path();
    fs::current_path(folder);  // this engine keeps no data folder: the working folder takes the shots
    // The slash would split the file name into a folder and a file. The name expected below is the
    // one for "Vantor", with the slash dropped.
    Device::SetApplicationInfo("com.example.vantor", "Van/tor");
    // With the clock held still both shots fall in the same second and would get the same name, so
    // the second one must take the "_2" ending.
    Time::PinWallClock(1615714013);
    tool->SaveScreenshot();
    tool->SaveScreenshot();
    Time::PinWallClock(std::nullopt);
    // The working folder belongs to the whole process, so it is put back before any check can end
    // the test early.
    fs::current_path(working);

    const std::string name = OmbrixAlphaScreenshot::FileName("Vantor", 1615714013);
    const fs::path first = folder / "Screenshots" / name;
    const fs::path second = folder / "Screenshots" / (fs::path(name).stem().string() + "_2.png");
    for (const fs::path& file : {first, second}) {
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        ASSERT_NE(data, nullptr) << file;
        EXPECT_EQ(width, 80);
        EXPECT_EQ(height, 60);
        stbi_image_free(data);
    }
    fs::remove_all(folder);
}

}  // namespace
