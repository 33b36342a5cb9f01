/*
 * Bakes two font faces into one square single-channel image and maps codepoints to quads in it.
 * Build locates the font files, checks their structure before stb_truetype sees them, and packs
 * the glyphs of both faces with one shared packer. Codepoints fixes the order in which glyphs are
 * stored, and Find turns a codepoint back into an index by relying on that order. Until Build has
 * succeeded, Find returns an empty glyph.
 */
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/log/debug.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The name is looked up in the resources' font folder, the systemPath as it stands.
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

// Tries both places for one entry before going to the next, so a system DejaVuSans-Bold wins over
// a bundled DejaVuSans. Returns an empty path when nothing is found.
template <std::size_t N>
fs::path FindFont(const FontFile (&files)[N], const fs::path& resourceFonts) {
    // With an error code, a folder that cannot be examined counts as a missing file instead of
    // throwing.
    std::error_code error;
    for (const FontFile& file : files) {
        if (!resourceFonts.empty() && fs::is_regular_file(resourceFonts / file.name, error))
            return resourceFonts / file.name;
        if (fs::is_regular_file(file.systemPath, error)) return file.systemPath;
    }
    return {};
}

// A file that cannot be opened yields no bytes, which TableDirectoryFits then rejects as too
// short.
std::vector<unsigned char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Font files are big-endian: the bytes 4F 54 54 4F give 0x4F54544F. The caller must make sure that
// four bytes exist from the given position.
std::uint32_t Read32(const std::vector<unsigned char>& data, std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
           (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

// stb_truetype trusts its input and reads past the end of a file that is not a font or is cut
// short, so a font's table directory is checked first: a known signature, every table inside the
// file, and the tables that stb_truetype reads without asking (cmap, head, hhea, hmtx) present and
// long enough.
bool TableDirectoryFits(const std::vector<unsigned char>& data) {
    constexpr std::uint32_t kTrueType = 0x00010000, kOpenType = 0x4F54544F /* OTTO */,
                            kApple = 0x74727565 /* true */, kCollection = 0x74746366 /* ttcf */;
    if (data.size() < 12) return false;
    std::size_t base = 0;
    // A collection holds several fonts; the offset of its first one is at byte 12, and only that
    // font is checked, matching index 0 in Load.
    if (Read32(data, 0) == kCollection) {
        if (data.size() < 16) return false;
        base = Read32(data, 12);
        // Leaves room for a 12-byte header at base and keeps the subtraction below from wrapping.
        if (base > data.size() - 12) return false;
    }
    const std::uint32_t signature = Read32(data, base);
    if (signature != kTrueType && signature != kOpenType && signature != kApple) return false;
    const std::size_t tables = (std::size_t{data[base + 4]} << 8) | data[base + 5];
    // Each table record takes 16 bytes, so 10 tables need 160 bytes after the header.
    if (tables * 16 > data.size() - base - 12) return false;
    struct Needed {
        std::uint32_t tag;
        std::uint32_t shortest;
        bool found;
    } needed[] = {{0x636D6170 /* cmap */, 4, false},
                  {0x68656164 /* head */, 54, false},
                  {0x68686561 /* hhea */, 36, false},
                  {0x686D7478 /* hmtx */, 4, false}};
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = base + 12 + i * 16;
        const std::uint32_t tag = Read32(data, record), offset = Read32(data, record + 8),
                            length = Read32(data, record + 12);
        // Compares by subtraction because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus length
        // 0x20 would come out as 0x10 and pass. Offsets count from the start of the file, also in
        // a collection.
        if (offset > data.size() || length > data.size() - offset) return false;
        for (Needed& table : needed)
            if (table.tag == tag) table.found = length >= table.shortest;
    }
    return std::all_of(std::begin(needed), std::end(needed), [](const Needed& table) { return table.found; });
}

// The info points into the bytes of data, so data must live as long as info is used and must not
// be changed. Moving the struct keeps the buffer; a copy's info would still point into the
// original.
struct LoadedFont {
    fs::path file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

LoadedFont Load(const fs::path& file) {
    LoadedFont font;
    font.file = file;
    // No path means no file was found, which is not worth a warning here; Build reports it if
    // every font is missing.
    if (file.empty()) return font;
    font.data = ReadFile(file);
    // The order matters: the && keeps stb_truetype away from data that failed the check.
    font.ok =
        TableDirectoryFits(font.data) &&
        stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0)) != 0;
    if (!font.ok) Debug::LogWarning("The font file " + file.string() + " cannot be read");
    return font;
}

// Rows of glyphs left to right, a new row when one is full; a padding keeps mipmaps from bleeding.
struct ShelfPacker {
    int size;
    int x = 0, y = 0, rowHeight = 0;
    static constexpr int kPadding = 2;

    // The top-left corner for a w x h bitmap, or false when the atlas is full.
    bool Place(int w, int h, int& outX, int& outY) {
        // In a 2048 atlas with x at 2020, a glyph 30 wide needs 2052 and so opens a new row below
        // the tallest glyph of this one.
        if (x + w + kPadding > size) {
            x = 0;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        // A refusal does not close the atlas; a later, smaller glyph may still fit.
        if (y + h + kPadding > size || w + kPadding > size) return false;
        // The padding goes before each glyph: the first, 30 wide, covers columns 2 to 31, and the
        // next starts at 34.
        outX = x + kPadding;
        outY = y + kPadding;
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

// Draws one glyph into the atlas where the packer puts it; an empty glyph (advance only) when it
// has no outline or the atlas is full.
Glyph Rasterise(const LoadedFont& font, int codepoint, float scale, ShelfPacker& packer,
                std::vector<std::uint8_t>& pixels, int size) {
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, codepoint, &advance, &bearing);
    // Set before the early return below, so a space still moves the pen. The font's own units
    // become pixels through the scale.
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline, so y0 is negative for a glyph that rises
    // above it.
    stbtt_GetCodepointBitmapBox(&font.info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    int atX = 0, atY = 0;
    if (w <= 0 || h <= 0 || !packer.Place(w, h, atX, atY)) return glyph;
    unsigned char* target = pixels.data() + static_cast<std::size_t>(atY) * static_cast<std::size_t>(size) +
                            static_cast<std::size_t>(atX);
    // Passing the atlas width as the stride makes the glyph's rows land under each other in the
    // atlas.
    stbtt_MakeCodepointBitmap(&font.info, target, w, h, size, scale, scale, codepoint);
    const float inverse = 1.0f / static_cast<float>(size);
    glyph.x0 = static_cast<float>(x0);
    glyph.y0 = static_cast<float>(y0);
    glyph.x1 = static_cast<float>(x1);
    glyph.y1 = static_cast<float>(y1);
    glyph.u0 = static_cast<float>(atX) * inverse;
    glyph.v0 = static_cast<float>(atY) * inverse;
    glyph.u1 = static_cast<float>(atX + w) * inverse;
    glyph.v1 = static_cast<float>(atY + h) * inverse;
    return glyph;
}

}  // namespace

// The order is a contract with Find: two unbroken ranges of 95 and 224 entries, then a tail in
// ascending order for the binary search, with U+FFFD last as the fallback. A codepoint added to
// the tail must keep it sorted.
const std::vector<char32_t>& GlyphAtlas::Codepoints() {
    static const std::vector<char32_t> codepoints = [] {
        std::vector<char32_t> list;
        for (char32_t c = 0x20; c < 0x7F; ++c) list.push_back(c);
        for (char32_t c = 0xA0; c < 0x180; ++c) list.push_back(c);
        // Dashes, quotes, bullet, ellipsis, euro, the star and gear icons, the replacement mark.
        for (char32_t c :
             {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2605, 0x2699, 0xFFFD})
            list.push_back(c);
        return list;
    }();
    return codepoints;
}

// Needs an offset inside the text and moves it by at least one byte, so a loop over bad input
// still ends.
char32_t GlyphAtlas::NextCodepoint(std::string_view text, std::size_t& offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Drops the length bits of the lead byte. For the euro sign E2 82 AC, extra is 2: E2 leaves 2,
    // then 82 makes it 0x82 and AC makes it 0x20AC.
    char32_t value = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so the next call decodes it as a start
        // of its own.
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
    ShelfPacker packer{_size};
    const std::vector<char32_t>& codepoints = Codepoints();
    LoadedFont* faces[2] = {title.ok ? &title : &fallback, body.ok ? &body : &fallback};
    for (int f = 0; f < 2; ++f) {
        // Applies when a face and the fallback are both missing: with only the body font loaded,
        // the title uses it too.
        LoadedFont& primary = faces[f]->ok ? *faces[f] : (title.ok ? title : body);
        FaceGlyphs& face = _faces[f];
        face.file = primary.file;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&primary.info, &ascent, &descent, &gap);
        // The scale makes ascent minus descent equal the baked size. Descent is negative, so
        // ascent 800, descent -200 and gap 100 at size 56 give a scale of 0.056 and a line height
        // of 61.6.
        const float scale = stbtt_ScaleForPixelHeight(&primary.info, _bakedSize);
        face.ascent = static_cast<float>(ascent) * scale;
        face.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
        face.glyphs.assign(codepoints.size(), Glyph{});
        for (std::size_t i = 0; i < codepoints.size(); ++i) {
            int codepoint = static_cast<int>(codepoints[i]);
            LoadedFont* source = &primary;
            // Glyph index 0 means the font lacks the character. If the fallback lacks it as well,
            // the primary font's own missing-glyph shape is baked.
            if (stbtt_FindGlyphIndex(&primary.info, codepoint) == 0 && fallback.ok &&
                stbtt_FindGlyphIndex(&fallback.info, codepoint) != 0)
                source = &fallback;
            // The fallback gets its own scale, because fonts differ in units and proportions.
            face.glyphs[i] =
                Rasterise(*source, codepoint,
                          source == &primary ? scale : stbtt_ScaleForPixelHeight(&source->info, _bakedSize),
                          packer, _pixels, _size);
        }
    }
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
        // U+00E9 is 73 past 0xA0 and so gets index 168, after the 95 entries of the first range.
        index = codepoint - 0xA0 + (0x7F - 0x20);
    } else {
        // Searches only the tail, from index 319; U+20AC is found at 327, and anything not listed
        // ends at the last entry, U+FFFD.
        auto found = std::lower_bound(codepoints.begin() + (0x7F - 0x20) + (0x180 - 0xA0), codepoints.end(),
                                      codepoint);
        if (found == codepoints.end() || *found != codepoint) found = codepoints.end() - 1;
        index = static_cast<std::size_t>(found - codepoints.begin());
    }
    return glyphs[index];
}

}  // namespace platform
