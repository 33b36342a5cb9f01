// GlyphAtlas: the UI's fonts rasterised once into one alpha texture. Two faces: a bold geometric
// face for titles and numbers and a rounded face for body text, each backed by DejaVu for what it
// lacks; every face falls back to DejaVu when its own file is missing, and an atlas without any
// font file builds nothing (the renderer then draws no text and says so once). Fonts are looked for
// under the resources' fonts/ folder first, then in the system's font folders.
//
// Glyph metrics are in pixels of the baked size (`bakedSize`); the quad offsets are from the pen
// position on the baseline, y growing downwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

enum class FontFace { Title = 0, Body = 1 };

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    // Rasterises the faces; false when no font file was found.
    bool Build(const std::filesystem::path& resourceFonts);

    const Glyph& Find(FontFace face, char32_t codepoint) const;
    float bakedSize() const { return _bakedSize; }
    float ascent(FontFace face) const { return _faces[Index(face)].ascent; }
    float lineHeight(FontFace face) const { return _faces[Index(face)].lineHeight; }
    int size() const { return _size; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // The files the faces came from (empty when a face has none).
    const std::filesystem::path& source(FontFace face) const { return _faces[Index(face)].file; }

    // The next codepoint of UTF-8 text at `offset` (advanced past it); U+FFFD for a bad sequence.
    static char32_t NextCodepoint(std::string_view text, std::size_t& offset);

private:
    struct FaceGlyphs {
        std::filesystem::path file;
        float ascent = 0;
        float lineHeight = 0;
        std::vector<Glyph> glyphs;  // parallel to Codepoints()
    };
    static int Index(FontFace face) { return static_cast<int>(face); }
    static const std::vector<char32_t>& Codepoints();

    float _bakedSize = 56;
    int _size = 2048;
    std::vector<std::uint8_t> _pixels;
    FaceGlyphs _faces[2];
    Glyph _empty;
};

}  // namespace platform
