// Texture2D: a picture in memory as RGBA bytes, top row first (a camera render, a screenshot), and
// its PNG encoding.
#pragma once

#include <vector>

namespace platform {

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // The PNG file's bytes; empty for an empty picture or when encoding fails.
    std::vector<unsigned char> EncodeToPNG() const;
};

}  // namespace platform
