/*
 * Encodes the RGBA pixels as PNG in memory, with the image writer handing its output to a callback
 * that appends to the result.
 */
#include "platform/render/texture2d.h"

#include <stb_image_write.h>

namespace platform {

std::vector<unsigned char> Texture2D::EncodeToPNG() const {
    std::vector<unsigned char> png;
    // Widening before multiplying keeps the product out of int; a 2 by 2 picture needs exactly 16
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(
            static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) png.clear();
    return png;
}

}  // namespace platform
