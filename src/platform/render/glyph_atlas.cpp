#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/log/debug.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct FontFile {
    const char* name;
    const char* systemPath;
};

const FontFile kTitleFiles[] = {
    {"LeagueSpartan-Bold.otf", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"}};
const FontFile kBodyFiles[] = {
    {"Quicksand-Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}};
const FontFile kFallbackFiles[] = {
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}};

template <std::size_t N>
fs::path FindFont(const FontFile (&files)[N], const fs::path& resourceFonts) {
    std::error_code error;
    for (const FontFile& file : files) {
        if (!resourceFonts.empty() && fs::is_regular_file(resourceFonts / file.name, error))
            return resourceFonts / file.name;
        if (fs::is_regular_file(file.systemPath, error)) return file.systemPath;
    }
    return {};
}

std::vector<unsigned char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct LoadedFont {
    fs::path file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

LoadedFont Load(const fs::path& file) {
    LoadedFont font;
    font.file = file;
    if (file.empty()) return font;
    font.data = ReadFile(file);
    font.ok = !font.data.empty() && stbtt_InitFont(&font.info, font.data.data(),
                                                   stbtt_GetFontOffsetForIndex(font.data.data(), 0)) != 0;
    if (!font.ok) Debug::LogWarning("The font file " + file.string() + " cannot be read");
    return font;
}

}  // namespace

const std::vector<char32_t>& GlyphAtlas::Codepoints() {
    static const std::vector<char32_t> codepoints = [] {
        std::vector<char32_t> list;
        for (char32_t c = 0x20; c < 0x7F; ++c) list.push_back(c);
        for (char32_t c = 0xA0; c < 0x180; ++c) list.push_back(c);
        for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD})
            list.push_back(c);
        return list;
    }();
    return codepoints;
}

char32_t GlyphAtlas::NextCodepoint(std::string_view text, std::size_t& offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t value = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (offset >= text.size() || (byte(offset) & 0xC0) != 0x80) return 0xFFFD;
        value = (value << 6) | (byte(offset++) & 0x3F);
    }
    return value;
}

bool GlyphAtlas::Build(const fs::path& resourceFonts) {
    LoadedFont fallback = Load(FindFont(kFallbackFiles, resourceFonts));
    LoadedFont title = Load(FindFont(kTitleFiles, resourceFonts));
    LoadedFont body = Load(FindFont(kBodyFiles, resourceFonts));
    if (!fallback.ok && !title.ok && !body.ok) {
        Debug::LogWarning("No font file was found (DejaVu, League Spartan, Quicksand); text is not drawn");
        return false;
    }
    _pixels.assign(static_cast<std::size_t>(_size) * static_cast<std::size_t>(_size), 0);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, _pixels.data(), _size, _size, 0, 2, nullptr);
    const std::vector<char32_t>& codepoints = Codepoints();
    LoadedFont* faces[2] = {title.ok ? &title : &fallback, body.ok ? &body : &fallback};
    for (int f = 0; f < 2; ++f) {
        LoadedFont& primary = faces[f]->ok ? *faces[f] : (title.ok ? title : body);
        FaceGlyphs& face = _faces[f];
        face.file = primary.file;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&primary.info, &ascent, &descent, &gap);
        float scale = stbtt_ScaleForPixelHeight(&primary.info, _bakedSize);
        face.ascent = static_cast<float>(ascent) * scale;
        face.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
        face.glyphs.assign(codepoints.size(), Glyph{});
        for (std::size_t i = 0; i < codepoints.size(); ++i) {
            int codepoint = static_cast<int>(codepoints[i]);
            LoadedFont* source = &primary;
            if (stbtt_FindGlyphIndex(&primary.info, codepoint) == 0 && fallback.ok &&
                stbtt_FindGlyphIndex(&fallback.info, codepoint) != 0)
                source = &fallback;
            stbtt_packedchar packed{};
            stbtt_pack_range range{};
            range.font_size = _bakedSize;
            range.first_unicode_codepoint_in_range = codepoint;
            range.num_chars = 1;
            range.chardata_for_range = &packed;
            if (!stbtt_PackFontRanges(&pack, source->data.data(), 0, &range, 1)) continue;
            float x = 0, y = 0;
            stbtt_aligned_quad quad;
            stbtt_GetPackedQuad(&packed, _size, _size, 0, &x, &y, &quad, 0);
            face.glyphs[i] = {quad.x0, quad.y0, quad.x1, quad.y1,        quad.s0,
                              quad.t0, quad.s1, quad.t1, packed.xadvance};
        }
    }
    stbtt_PackEnd(&pack);
    return true;
}

const Glyph& GlyphAtlas::Find(FontFace face, char32_t codepoint) const {
    const std::vector<char32_t>& codepoints = Codepoints();
    const std::vector<Glyph>& glyphs = _faces[Index(face)].glyphs;
    if (glyphs.empty()) return _empty;
    std::size_t index;
    if (codepoint >= 0x20 && codepoint < 0x7F) {
        index = codepoint - 0x20;
    } else if (codepoint >= 0xA0 && codepoint < 0x180) {
        index = codepoint - 0xA0 + (0x7F - 0x20);
    } else {
        auto found = std::lower_bound(codepoints.begin() + (0x7F - 0x20) + (0x180 - 0xA0), codepoints.end(),
                                      codepoint);
        if (found == codepoints.end() || *found != codepoint) found = codepoints.end() - 1;
        index = static_cast<std::size_t>(found - codepoints.begin());
    }
    return glyphs[index];
}

}  // namespace platform
