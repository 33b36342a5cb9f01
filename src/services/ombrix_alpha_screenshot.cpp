/*
 * Turns one camera's view into a PNG stored under a name no other file holds. SaveScreenshot
 * drives the chain: Screenshot gives the picture, FileName builds a name from the product and the
 * local time, and WriteNew tries that name and then numbered ones through CreateExclusive.
 * CreateExclusive reports its failure in errno, and WriteNew depends on the value: EEXIST means
 * try the next number, while another value ends the attempt.
 */
#include "services/ombrix_alpha_screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/app/engine.h"
#include "platform/app/frame_presenter.h"
#include "platform/camera/camera.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

// Each registered name is a string of its own, so renaming a member in C++ does not rename it
// here.
VANTOR_REGISTER_COMPONENT(OmbrixAlphaScreenshot) {
    type.Field("Width", &OmbrixAlphaScreenshot::Width);
    type.Field("Height", &OmbrixAlphaScreenshot::Height);
    type.Field("UpScale", &OmbrixAlphaScreenshot::UpScale);
    type.Field("AlphaBackground", &OmbrixAlphaScreenshot::AlphaBackground);
    type.Method("SaveScreenshot", &OmbrixAlphaScreenshot::SaveScreenshot);
}

namespace {

constexpr const char* FOLDER = "Screenshots";
// Shots of one second numbered beyond this are refused rather than searched for ever.
constexpr int kMostShotsASecond = 1000;

// Writes `bytes` to a file that must not exist yet; false with errno set otherwise.
bool CreateExclusive(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    // The x mode makes fopen fail with EEXIST when the file exists, so test and creation are one
    // step and an earlier shot is not truncated.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show up here. It
    // runs after a short write too, so the handle is closed either way.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    // A partial file would be a broken PNG that also blocks its name. errno is set after the
    // removal, which may change it, and EIO keeps WriteNew from going on to the next number.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    errno = EIO;
    return false;
}

}  // namespace

platform::Texture2D OmbrixAlphaScreenshot::Screenshot() {
    platform::Texture2D image;
    const platform::Camera* camera = GetComponent<platform::Camera>();
    platform::Engine* engine = platform::Engine::Current();
    // A missing engine and a missing presenter both end as null, so one test covers them.
    platform::FramePresenter* presenter = engine ? engine->presenter() : nullptr;
    if (!camera || !presenter) {
        platform::Debug::LogError(camera ? "OmbrixAlphaScreenshot: nothing renders in this run"
                                         : "OmbrixAlphaScreenshot: no camera on " + gameObject().name);
        return image;
    }
    // Sizes past what an int holds are clamped; the renderer refuses them with its own error.
    auto scaled = [scale = std::max(1, UpScale)](int side) {
        // The product is taken in 64 bits because it can pass the int range: 1000 at UpScale 4
        // gives 4000, while 1000000 at 4000 is clamped to 2147483647. A negative side becomes 0,
        // and an UpScale below 1 counts as 1.
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{side} * scale, 0, INT32_MAX));
    };
    presenter->RenderCamera(*camera, scaled(Width), scaled(Height), AlphaBackground, image);
    return image;
}

void OmbrixAlphaScreenshot::SaveScreenshot() {
    const std::vector<unsigned char> png = Screenshot().EncodeToPNG();
    if (png.empty()) return;
    const platform::Engine* engine = platform::Engine::Current();
    const std::filesystem::path base = engine ? engine->options().dataDir : std::filesystem::path();
    const std::filesystem::path written =
        WriteNew((base.empty() ? std::filesystem::current_path() : base) / FOLDER,
                 FileName(platform::Device::productName(), platform::Time::wallClockSeconds()), png);
    if (!written.empty()) platform::Debug::Log("Screenshot written to " + written.string());
}

std::string OmbrixAlphaScreenshot::FileName(std::string_view productName, std::int64_t wallClockSeconds) {
    std::string name;
    // Bytes from 0x80 up, as in UTF-8 letters, are kept; without the cast below, a signed char
    // would make them negative and drop them as control characters.
    for (char c : productName) {
        // Separators (and control characters) could lead the file out of its folder or hide it.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) continue;
        name += c;
    }
    const std::time_t seconds = static_cast<std::time_t>(wallClockSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A four-digit year gives 19 characters, such as 2024-05-01T12_30_05, which leaves room for
    // the terminator.
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H_%M_%S", &local);
    return name + "_" + date + ".png";
}

std::filesystem::path OmbrixAlphaScreenshot::WriteNew(const std::filesystem::path& folder,
                                                      const std::string& name,
                                                      const std::vector<unsigned char>& png) {
    std::error_code error;
    // The error is not read here: if the folder is still missing, opening the file fails and that
    // error is logged.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path first = folder / name;
    for (int number = 1; number <= kMostShotsASecond; ++number) {
        std::filesystem::path path = first;
        // Number 1 is the plain name; number 2 turns shot.png into shot_2.png. Each name is built
        // from the first one, so suffixes do not pile up.
        if (number > 1) path.replace_filename(first.stem().string() + "_" + std::to_string(number) + ".png");
        if (CreateExclusive(path, png)) return path;
        if (errno != EEXIST) {
            platform::Debug::LogError("The screenshot could not be written to " + path.string() + ": " +
                                      std::generic_category().message(errno));
            return {};
        }
    }
    platform::Debug::LogError("The screenshot was not written: " + std::to_string(kMostShotsASecond) +
                              " shots already carry the name " + first.string());
    return {};
}
