// OmbrixAlphaScreenshot: store-asset screenshots of its object's camera. Screenshot renders the
// camera alone (no interface) at UpScale times Width x Height, on a transparent background when
// AlphaBackground is set; SaveScreenshot writes it as a PNG to
// "Screenshots/<product>_<year-month-day>T<hour>_<minute>_<second>.png" under the data folder (the
// working folder when the run keeps no files). The product name is used without path separators,
// and a shot of the same second as an earlier one is numbered after it ("..._2.png") instead of
// replacing it. Rendering needs the window's renderer: headless it logs an error and returns an
// empty picture. No game code calls it; the window takes one on F12.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/object/component.h"
#include "platform/render/texture2d.h"

class OmbrixAlphaScreenshot : public platform::Component {
public:
    int Width = 1000;
    int Height = 1000;
    int UpScale = 4;
    bool AlphaBackground = true;

    platform::Texture2D Screenshot();
    void SaveScreenshot();

    // The file name for a shot taken at `wallClockSeconds` (local time) by `productName`.
    static std::string FileName(std::string_view productName, std::int64_t wallClockSeconds);
    // Writes `png` into `folder` (made when missing) under `name`, numbering it after any file of
    // that name; the path written, or empty (and an error) when it could not be.
    static std::filesystem::path WriteNew(const std::filesystem::path& folder, const std::string& name,
                                          const std::vector<unsigned char>& png);
};
