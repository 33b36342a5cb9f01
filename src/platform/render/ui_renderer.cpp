/*
 * Turns canvases, 3D labels and screen tints into one list of textured triangles in screen pixels,
 * with y running upwards, and sends it to OpenGL in a few draw calls. Begin resets the list and
 * its texture batches, the Draw methods append to it in painting order, and Flush uploads and
 * draws it, so whatever is queued later lies on top. Images, text and pictures end in Quad, fans
 * and arrowheads in Triangle, and a mode number in the vertex tells the fragment shader how to
 * treat it. UseTexture opens a new batch when the texture changes, and needs the batch that Begin
 * puts in place.
 */
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/render/label_layout.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh_3d.h"

namespace platform {
namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 0 gives -1, 400 gives 0 and 800 gives 1. No
// y flip is needed, because both spaces run upwards. The four inputs must match the order of the
// fields in Vertex.
const char* const kUiVertex = R"(
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aStyle;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vStyle;
void main() {
    vUv = aPositionUv.zw;
    vColor = aColor;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = vec4(aPositionUv.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vStyle carries radius, mode and feather, and vShape the offset from the rectangle's centre and
// its half size. The mode is tested against values halfway between the whole numbers, so
// interpolation error cannot pick another branch. For rounded shapes distanceOut is the signed
// distance to the outline in pixels, negative inside, and the radius is limited to the shorter
// half side. The vignette uses the feather slot for its strength.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vStyle;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float alpha;
    if (vStyle.y > 2.5) {
        // A picture inside a rounded rectangle.
        vec4 picture = texture(uAtlas, vUv);
        float radius = min(vStyle.x, min(vShape.z, vShape.w));
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
        float distanceOut = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float inside = clamp(0.5 - distanceOut, 0.0, 1.0);
        fragColor = vec4(picture.rgb * vColor.rgb, picture.a * vColor.a * inside);
        return;
    }
    if (vStyle.y > 1.5) {
        // Vignette: clear in the middle, the colour towards the edges.
        float edge = length(vShape.xy / max(vShape.zw, vec2(1.0)));
        alpha = mix(1.0, smoothstep(0.45, 1.25, edge), vStyle.z);
    } else if (vStyle.y > 0.5) {
        alpha = texture(uAtlas, vUv).r;
    } else {
        float radius = min(vStyle.x, min(vShape.z, vShape.w));
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
        float distanceOut = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        alpha = clamp(0.5 - distanceOut / max(vStyle.z, 0.5), 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Modes travel as floats inside the vertex, so shapes, glyphs and pictures can share a draw call.
// A new or changed value needs the matching threshold in kUiFragment.
constexpr float kModeShape = 0;
constexpr float kModeGlyph = 1;
constexpr float kModeVignette = 2;
constexpr float kModePicture = 3;
// The one sprite drawn as a shape of its own: a disc (or ellipse) filling the rectangle.
constexpr std::string_view kDiscSprite = "ui/circle";
// An arrowhead filling the rectangle, pointing along its node's turn about the screen's normal
// (to the right when unturned), over a dark rim so it reads on any ground.
constexpr std::string_view kArrowSprite = "ui/arrow";
// Camera pictures grow in steps of this many pixels, so a window popping in does not remake them
// every frame; the largest side they take.
constexpr int kPictureStep = 64;
constexpr int kLargestPicture = 2048;
constexpr float kPi = 3.14159265358979f;

Color WithAlpha(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// TextBlock uses this to decide on a drop shadow: white gives 1.0 and passes its 0.6 limit, pure
// red gives 0.3 and does not.
float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// True for strings such as "1:23", "+50%" or "x2", which DrawText then sets in the title face at
// any size. The cast matters because std::isdigit is undefined for negative values, which a plain
// char can hold for non-ASCII bytes. Empty text is not numeric.
bool IsNumeric(std::string_view text) {
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == ':' || c == '/' || c == '+' ||
              c == '-' || c == '%' || c == '.' || c == 'x'))
            return false;
    return !text.empty();
}

}  // namespace

// Needs a current OpenGL context. Only a failed shader program makes it return false: without a
// font atlas _atlasTexture stays 0, TextBlock then returns early, and shapes and pictures still
// draw.
bool UiRenderer::Init(const std::filesystem::path& resourceFonts) {
    _program = gl::BuildProgram("ui", kUiVertex, kUiFragment);
    if (!_program) return false;
    constexpr std::size_t kInitialVertices = 16384;
    // Room is set aside up front so that ordinary frames append without growing the vectors;
    // larger frames still work, at the cost of a reallocation.
    _vertices.reserve(kInitialVertices);
    _canvases.reserve(32);
    _labels.reserve(64);
    _placedLabels.reserve(64);
    _labelBoxes.reserve(64);
    _batches.reserve(8);
    _cameraTextures.reserve(4);
    _buffer.Create(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kInitialVertices * sizeof(Vertex)));
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // binding has to come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.buffer);
    // Vertex is 16 floats, read as four vec4 inputs. Location 2 starts at byte 2 * 4 * 4 = 32,
    // which is localX. Adding or moving a field means changing this loop and both shaders.
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(location * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    if (_atlas.Build(resourceFonts)) {
        glGenTextures(1, &_atlasTexture);
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        // Atlas rows are tightly packed single bytes. The default alignment of 4 would skew the
        // image whenever the row length is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.size(), _atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     _atlas.pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// Must run while the OpenGL context is still current. The names are set to 0 afterwards, which
// also makes hasText() false.
void UiRenderer::Shutdown() {
    _icons.Shutdown();
    for (CameraTexture& texture : _cameraTextures) texture.target.Destroy();
    _cameraTextures.clear();
    _buffer.Destroy();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    if (_program) glDeleteProgram(_program);
    _vao = _atlasTexture = _program = 0;
}

void UiRenderer::Begin(int screenWidth, int screenHeight) {
    // At least one pixel each way, since the vertex shader divides by the screen size and a
    // minimised window may report 0.
    _screenWidth = std::max(1, screenWidth);
    _screenHeight = std::max(1, screenHeight);
    _vertices.clear();
    _batches.clear();
    // _batches must never be empty while drawing, because UseTexture reads its last entry. Flush
    // puts the same entry back when it empties the queue.
    _batches.push_back({0, _atlasTexture});
    // Only the flag is reset; the entries and their render targets live on, so a picture shown
    // again needs no new target.
    for (CameraTexture& texture : _cameraTextures) texture.shown = false;
    _drawCalls = 0;
}

// A batch stores only its first vertex and ends where the next one begins. Callers must therefore
// switch the texture before they push the vertices that sample it.
void UiRenderer::UseTexture(GLuint texture) {
    Batch& last = _batches.back();
    if (last.texture == texture) return;
    // The last batch has no vertices yet, so it is retargeted instead of being left empty. With
    // 600 vertices queued and a last batch that starts at 600, only its texture changes.
    if (last.first == _vertices.size()) {
        last.texture = texture;
    } else {
        _batches.push_back({_vertices.size(), texture});
    }
}

// Appends two triangles, six vertices. Each corner carries its offset from the centre in pixels,
// which the shader interpolates to measure the distance to the edge: a 100 by 40 rectangle has the
// lower right corner at (50, -20) with half size (50, 20). Without a glyph the texture coordinates
// are 0 and go unused in the shape and vignette modes.
void UiRenderer::Quad(const Rect& rect, const Color& color, float radius, float mode, float feather,
                      const Glyph* glyph) {
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float xs[2] = {rect.x, rect.x + rect.width};
    const float ys[2] = {rect.y, rect.y + rect.height};
    // Glyph texture rows run downwards while screen y runs upwards.
    const float us[2] = {glyph ? glyph->u0 : 0, glyph ? glyph->u1 : 0};
    const float vs[2] = {glyph ? glyph->v1 : 0, glyph ? glyph->v0 : 0};
    auto corner = [&](int i, int j) {
        _vertices.push_back({xs[i], ys[j], us[i], vs[j], color.r, color.g, color.b, color.a, i ? hw : -hw,
                             j ? hh : -hh, hw, hh, radius, mode, feather, 0});
    };
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 0);
    corner(1, 1);
    corner(0, 1);
}

// The fade straddles the outline but the quad is not enlarged for it. With a feather of 6 the
// shape is fully opaque from 3 pixels inside the edge and at half strength on the edge itself.
void UiRenderer::Rectangle(const Rect& rect, const Color& color, float radius, float feather) {
    // An alpha of 0.002 is about half of one 8-bit step (1/255 is roughly 0.0039), so nothing
    // visible is lost by skipping the quad. The same limit is used throughout the pass.
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) return;
    Quad(rect, color, radius, kModeShape, feather, nullptr);
}

void UiRenderer::DrawScreenTint(const Color& color, float vignette) {
    if (color.a <= 0.002f) return;
    Rect screen{0, 0, static_cast<float>(_screenWidth), static_cast<float>(_screenHeight)};
    // The strength goes into the feather slot. At 0 the tint is flat; at 1 the centre is clear,
    // the middle of each side gets about 0.77 of the colour's alpha and the corners all of it.
    Quad(screen, color, 0, kModeVignette, std::clamp(vignette, 0.0f, 1.0f), nullptr);
}

// The offset of 0 and the huge half size put every pixel deep inside the shape, so the shader
// returns full coverage. The edges therefore get no smoothing from the shader.
void UiRenderer::Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    for (Vector2 p : {a, b, c})
        _vertices.push_back(
            {p.x, p.y, 0, 0, color.r, color.g, color.b, color.a, 0, 0, 1e6f, 1e6f, 0, kModeShape, 1, 0});
}

// Draws a fan around the rectangle's centre, bounded by the ellipse that fits the rectangle.
// Angles are subtracted from the start, which makes the fill run clockwise with y upwards.
void UiRenderer::RadialFill(const Rect& rect, const Color& color, float fill, float sweepDegrees,
                            int origin) {
    constexpr int kSegments = 40;
    const Vector2 centre = rect.center();
    const Vector2 radius(rect.width * 0.5f, rect.height * 0.5f);
    // Origins: bottom, right, top, left; the fill runs clockwise from there.
    const float start = -kPi * 0.5f + static_cast<float>(origin % 4) * kPi * 0.5f * -1.0f;
    const float sweep = sweepDegrees * kPi / 180.0f * std::clamp(fill, 0.0f, 1.0f);
    // The number of slices follows the angle, at 40 for a full turn: a 360 degree sweep filled to
    // 0.33 needs 13.2, so 14. A fill of 0 still makes one slice, but its two outer points coincide
    // and it covers nothing.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSegments * sweep / (2 * kPi))));
    auto point = [&](float angle) { return centre + radius * Vector2(std::cos(angle), std::sin(angle)); };
    for (int i = 0; i < steps; ++i) {
        Vector2 a = point(start - sweep * static_cast<float>(i) / static_cast<float>(steps));
        Vector2 b = point(start - sweep * static_cast<float>(i + 1) / static_cast<float>(steps));
        Triangle(centre, a, b, color);
    }
}

// The size comes from the shorter side, so the arrow keeps its proportions in any rectangle. In
// 100 by 60 the tip lies 30 pixels from the centre, and the back corners 21 behind it and 25.5 to
// either side.
void UiRenderer::Arrowhead(const Rect& rect, const Color& color, float degrees, float unit) {
    const float radians = degrees * math::kDegToRad;
    const Vector2 along(std::cos(radians), std::sin(radians));
    const Vector2 across(-along.y, along.x);
    const Vector2 centre = rect.center();
    const float length = std::min(rect.width, rect.height) * 0.5f;
    auto head = [&](float grow, const Color& fill) {
        const float reach = length + grow;
        Triangle(centre + along * reach, centre - along * reach * 0.7f + across * reach * 0.85f,
                 centre - along * reach * 0.7f - across * reach * 0.85f, fill);
    };
    // The enlarged dark head has to be queued first, so that the coloured one covers all but its
    // rim.
    head(5 * unit, Color{0.07f, 0.05f, 0.16f, 0.85f * color.a});
    head(0, color);
}

// Cases are tried in order: arrow, radial fill, rendered picture, then plain shape. A sprite name
// that _icons does not know falls through to the rounded rectangle. `unit` scales the fixed sizes,
// such as corner radius and shadow, to the canvas.
void UiRenderer::DrawImage(const Image& image, const Rect& rect, float alpha, float unit) {
    Color color = WithAlpha(image.color, alpha);
    if (color.a <= 0.002f || rect.width <= 0 || rect.height <= 0) return;
    if (image.sprite == kArrowSprite) {
        Arrowhead(rect, color, image.transform().localEulerAngles().z, unit);
        return;
    }
    Rect shown = rect;
    if (image.imageType == ImageType::Filled) {
        float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                // Origin 1 keeps the far end in place. At width 200 and fill 0.25, x moves by 150
                // and the width becomes 50, so the bar grows from the right; the vertical case
                // does the same from the top.
                if (image.fillOrigin == 1) shown.x += shown.width * (1 - fill);
                shown.width *= fill;
                break;
            case FillMethod::Vertical:
                if (image.fillOrigin == 1) shown.y += shown.height * (1 - fill);
                shown.height *= fill;
                break;
            // Radial fills return at once, because the fan is the whole picture and `shown` has
            // not been cut.
            case FillMethod::Radial90:
                RadialFill(rect, color, fill, 90, image.fillOrigin);
                return;
            case FillMethod::Radial180:
                RadialFill(rect, color, fill, 180, image.fillOrigin);
                return;
            case FillMethod::Radial360:
                RadialFill(rect, color, fill, 360, image.fillOrigin);
                return;
        }
    }
    // Backgrounds and edge-to-edge bars stay square.
    const bool background = rect.width >= 0.98f * static_cast<float>(_screenWidth) ||
                            rect.height >= 0.98f * static_cast<float>(_screenHeight);
    // Taken from the full rectangle, not the filled part, so a bar keeps its corner radius while
    // it fills. A 300 by 20 bar has radius 10; filled to 0.04 it is 12 pixels wide and the shader
    // limits the radius to 6.
    const float smaller = std::min(rect.width, rect.height);
    const bool disc = image.sprite == kDiscSprite;
    if (!disc && !image.sprite.empty() && image.imageType != ImageType::Filled) {
        if (const IconAtlas::Cell* icon = _icons.Find(image.sprite)) {
            DrawIcon(*icon, shown, color);
            return;
        }
    }
    // A disc keeps its radius even at full screen size, hence the two tests of `disc`. Other
    // shapes stop at 36 canvas units, or at half the shorter side if that is less.
    const float radius = background && !disc ? 0.0f
                         : disc              ? smaller * 0.5f
                                             : std::min(smaller * 0.5f, 36.0f * unit);
    // The shadow is queued before the button so that it lies beneath, and y is reduced because the
    // screen's y runs upwards.
    if (!background && image.gameObject().GetComponent<Button>()) {
        Rect shadow = shown;
        shadow.y -= 7 * unit;
        Rectangle(shadow, Color{0.05f, 0.05f, 0.15f, 0.28f * color.a}, radius, 6 * unit);
    }
    Rectangle(shown, color, radius);
}

void UiRenderer::DrawIcon(const IconAtlas::Cell& icon, const Rect& rect, const Color& color) {
    // A square picture, centred in the image's rectangle.
    const float side = std::min(rect.width, rect.height);
    const Rect square{rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side};
    Color tint = color;
    // The tint multiplies the picture's own colours, so these small factors leave a dark bluish
    // shape and the alpha keeps its outline.
    if (icon.silhouette) tint = Color{color.r * 0.16f, color.g * 0.19f, color.b * 0.34f, color.a};
    Glyph picture;
    picture.u0 = icon.u0;
    picture.u1 = icon.u1;
    picture.v0 = icon.v0;
    picture.v1 = icon.v1;
    // Shapes read no texture: only glyphs switch back to the font atlas.
    UseTexture(icon.texture);
    Quad(square, tint, 0, kModePicture, 1, &picture);
}

// Queues a quad that samples the render target kept under the image's texture name. The target is
// only read in Flush, so its camera can be drawn at any time between this call and that one.
void UiRenderer::DrawRawImage(const RawImage& image, const Rect& rect, float alpha, float unit) {
    Color color = WithAlpha(image.color, alpha);
    if (color.a <= 0.002f || rect.width < 1 || rect.height < 1 || image.texture.empty()) return;
    auto found = std::find_if(_cameraTextures.begin(), _cameraTextures.end(),
                              [&](const CameraTexture& texture) { return texture.name == image.texture; });
    if (found == _cameraTextures.end()) {
        // emplace may move the whole vector, so `found` is taken from its result; an older
        // iterator or reference would be invalid.
        found = _cameraTextures.emplace(_cameraTextures.end());
        found->name = image.texture;
    }
    CameraTexture& texture = *found;
    // The size asked of the camera is capped, while the quad still covers the full rectangle, so a
    // larger image shows the picture stretched.
    texture.width = std::min(kLargestPicture, static_cast<int>(std::ceil(rect.width)));
    texture.height = std::min(kLargestPicture, static_cast<int>(std::ceil(rect.height)));
    auto stepUp = [](int pixels) { return (pixels + kPictureStep - 1) / kPictureStep * kPictureStep; };
    // Either side being too small triggers a resize, and the maximum with the current size keeps
    // the other side from shrinking. A 200 by 130 image gets a 256 by 192 target.
    if (texture.target.width < texture.width || texture.target.height < texture.height) {
        const int width = std::max(texture.target.width, stepUp(texture.width));
        const int height = std::max(texture.target.height, stepUp(texture.height));
        // Without a target there is nothing to sample, so the image is left out.
        if (!texture.target.Resize(width, height, "camera picture")) return;
    }
    texture.shown = true;
    // The picture fills the target's lower left corner; rows run upwards, as the screen's do.
    Glyph picture;
    // Only the part the camera fills is shown: 200 of 256 pixels gives u1 = 0.78. Quad puts v0 at
    // the upper edge, so v0 holds the picture's height.
    picture.u1 = static_cast<float>(texture.width) / static_cast<float>(texture.target.width);
    picture.v0 = static_cast<float>(texture.height) / static_cast<float>(texture.target.height);
    UseTexture(texture.target.color);
    Quad(rect, color, std::min(std::min(rect.width, rect.height) * 0.5f, 36.0f * unit), kModePicture, 1,
         &picture);
    // Later vertices must not join the camera picture's batch. If no vertices follow, the empty
    // batch costs nothing: UseTexture reuses it or Flush skips it.
    UseTexture(_atlasTexture);
}

// Sums the glyph advances between two byte offsets. NextCodepoint moves `i` on by a whole
// character, so `begin` and `end` must lie on character boundaries.
float UiRenderer::MeasureRun(std::string_view text, std::size_t begin, std::size_t end, float scale,
                             FontFace face) const {
    float width = 0;
    for (std::size_t i = begin; i < end;)
        width += _atlas.Find(face, GlyphAtlas::NextCodepoint(text, i)).advance;
    return width * scale;
}

// `pen` is the left end of the baseline. Glyph boxes are measured downwards from it, hence the
// subtraction: with y0 = -20, y1 = 4 and scale 0.5 the quad starts 2 pixels below the baseline and
// is 12 high.
void UiRenderer::GlyphRun(std::string_view text, std::size_t begin, std::size_t end, Vector2 pen, float scale,
                          const Color& color, FontFace face) {
    // An icon may have left its own texture current, so text has to ask for the atlas itself.
    UseTexture(_atlasTexture);
    for (std::size_t i = begin; i < end;) {
        const Glyph& glyph = _atlas.Find(face, GlyphAtlas::NextCodepoint(text, i));
        // Glyphs without a picture, such as a space, only move the pen.
        if (glyph.x1 > glyph.x0) {
            Rect quad{pen.x + glyph.x0 * scale, pen.y - glyph.y1 * scale, (glyph.x1 - glyph.x0) * scale,
                      (glyph.y1 - glyph.y0) * scale};
            Quad(quad, color, 0, kModeGlyph, 1, &glyph);
        }
        pen.x += glyph.advance * scale;
    }
}

namespace {
// Greedy word wrap: calls line(begin, end) for each line of `text` no wider than maxWidth
// (a single word wider than that gets a line of its own).
template <class Measure, class Line>
void ForEachLine(std::string_view text, float maxWidth, bool wrap, Measure&& measure, Line&& line) {
    std::size_t start = 0;
    // The test includes the end of the text, so a trailing newline yields a last empty line and
    // empty text yields one.
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::size_t stop = newline == std::string_view::npos ? text.size() : newline;
        std::size_t lineStart = start;
        // Words are dropped from the end until the rest fits. If "one two three" has room for
        // seven equal characters, the cut moves from 13 to 7, "one two" is passed on and the next
        // line starts at 8.
        while (wrap && measure(lineStart, stop) > maxWidth) {
            std::size_t cut = stop;
            while (cut > lineStart && measure(lineStart, cut) > maxWidth) {
                std::size_t space = text.rfind(' ', cut - 1);
                if (space == std::string_view::npos || space <= lineStart) break;
                cut = space;
            }
            // No usable space was found, so the rest goes out as it is. Leaving here also
            // guarantees that the loop ends, since every other round moves lineStart forward.
            if (cut == stop || cut <= lineStart) break;
            line(lineStart, cut);
            lineStart = cut + 1;
        }
        line(lineStart, stop);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}
}  // namespace

// Works in two rounds: the first measures the text and chooses between wrapping, shrinking and
// leaving it alone, the second places each line and queues its glyphs.
void UiRenderer::TextBlock(std::string_view text, const Rect& rect, float pixelSize, TextAnchor alignment,
                           const Color& color, FontFace face) {
    if (!_atlasTexture || text.empty() || color.a <= 0.002f || pixelSize < 1) return;
    float scale = pixelSize / _atlas.bakedSize();
    // `scale` is captured by reference on purpose: once the text is shrunk below, the same lambda
    // measures at the new size, and the alignment depends on that.
    auto measure = [&](std::size_t b, std::size_t e) { return MeasureRun(text, b, e, scale, face); };
    float lineHeight = _atlas.lineHeight(face) * scale;
    int lines = 0;
    float widest = 0;
    ForEachLine(text, rect.width, false, measure, [&](std::size_t b, std::size_t e) {
        ++lines;
        widest = std::max(widest, measure(b, e));
    });
    bool wrap = widest > rect.width && rect.height >= lineHeight * static_cast<float>(lines + 1);
    if (wrap) {
        lines = 0;
        ForEachLine(text, rect.width, true, measure, [&](std::size_t, std::size_t) { ++lines; });
    } else if (widest > rect.width && widest > 0) {
        scale *= std::max(0.45f, rect.width / widest);
        lineHeight = _atlas.lineHeight(face) * scale;
    }
    // Relies on the order of the TextAnchor values, three columns to a row from the upper left.
    // Value 5 gives column 2 and row 1: middle right.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float total = lineHeight * static_cast<float>(lines);
    float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.center().y + total * 0.5f : rect.y + total;
    // Centre the letters' body rather than the font's full line box.
    const float ascent = _atlas.ascent(face) * scale;
    // Raises the baseline by 0.35 of the space the ascent leaves in the line. With top 100, line
    // height 40 and ascent 30 it lies at 73.5 instead of 70.
    float baseline = top - ascent + (lineHeight - ascent) * 0.35f;
    const bool light = Luminance(color) > 0.6f;
    const Color shadow{0.08f, 0.06f, 0.2f, color.a * 0.35f};
    // At least one pixel, so that the shadow of small text does not vanish beneath the letters.
    const float shadowDrop = std::max(1.0f, pixelSize * 0.05f);
    ForEachLine(text, rect.width, wrap, measure, [&](std::size_t b, std::size_t e) {
        float width = measure(b, e);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.center().x - width * 0.5f
                                : rect.x + rect.width - width;
        if (light) GlyphRun(text, b, e, {x, baseline - shadowDrop}, scale, shadow, face);
        GlyphRun(text, b, e, {x, baseline}, scale, color, face);
        baseline -= lineHeight;
    });
}

void UiRenderer::DrawText(const Text& text, const Rect& rect, float scale, float alpha) {
    float pixelSize = static_cast<float>(text.fontSize) * scale;
    // Large text and numbers use the title face, chosen by the size in pixels after canvas
    // scaling, so the same text can change face with the screen size.
    FontFace face = pixelSize >= 26 || IsNumeric(text.text) ? FontFace::Title : FontFace::Body;
    const Color color = WithAlpha(text.color, alpha);
    // The rim is made of eight dark copies around the text, the diagonal ones shortened by 0.7071
    // so that all lie equally far out. Each glyph then costs nine quads, or ten when light text
    // adds its shadow.
    if (const float rim = text.outline * scale; rim > 0) {
        const Color dark{0.07f, 0.05f, 0.16f, color.a * 0.9f};
        const float diagonal = rim * 0.7071f;
        for (Vector2 d : {Vector2(-rim, 0), Vector2(rim, 0), Vector2(0, -rim), Vector2(0, rim),
                          Vector2(-diagonal, -diagonal), Vector2(diagonal, -diagonal),
                          Vector2(-diagonal, diagonal), Vector2(diagonal, diagonal)})
            TextBlock(text.text, {rect.x + d.x, rect.y + d.y, rect.width, rect.height}, pixelSize,
                      text.alignment, dark, face);
    }
    TextBlock(text.text, rect, pixelSize, text.alignment, color, face);
}

// Draws a node and then its children, so children lie over their parent. `alpha` is passed by
// value, which keeps a group's fade within its own subtree.
void UiRenderer::DrawNode(const Transform& node, const UiSpace& space, float alpha) {
    const GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= group->alpha;
    // Ends the whole subtree, including raw images: their textures are then not marked as shown.
    if (alpha <= 0.002f) return;
    const Rect rect = space.ScreenRect();
    // Pixels per canvas unit; the absolute value keeps sizes positive when a node is mirrored by a
    // negative scale.
    const float unit = std::abs(space.scale.y);
    if (const Image* image = object.GetComponent<Image>(); image && image->enabled())
        DrawImage(*image, rect, alpha, unit);
    if (const RawImage* picture = object.GetComponent<RawImage>(); picture && picture->enabled())
        DrawRawImage(*picture, rect, alpha, unit);
    if (const Text* text = object.GetComponent<Text>(); text && text->enabled())
        DrawText(*text, rect, unit, alpha);
    for (int i = 0; i < node.childCount(); ++i) {
        const Transform* child = node.GetChild(i);
        // DrawCanvases finds nested canvases itself and draws them in their own sorting order;
        // going into them here would draw them twice.
        if (child->gameObject().GetComponent<Canvas>()) continue;
        const RectTransform* childRect = child->gameObject().GetComponent<RectTransform>();
        Vector3 scale = child->localScale();
        // A child without a RectTransform adds no layout of its own and hands its parent's space
        // on to its children.
        DrawNode(*child, childRect ? space.Child(*childRect, {scale.x, scale.y}) : space, alpha);
    }
}

void UiRenderer::DrawCanvases() {
    _canvases.clear();
    FindObjectsOfType<Canvas>(_canvases);
    // A stable insertion sort: std::stable_sort would take a scratch buffer from the heap each frame.
    const auto before = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    // Everything before `next` is already sorted, and upper_bound places an element after its
    // equals, so canvases of equal order keep the order they were found in. Orders 0, 5, 0 become
    // 0, 0, 5 with the first 0 still in front.
    for (auto next = _canvases.begin(); next != _canvases.end(); ++next)
        std::rotate(std::upper_bound(_canvases.begin(), next, *next, before), next, next + 1);
    for (const Canvas* canvas : _canvases) {
        if (!canvas->enabled()) continue;
        const Transform& node = canvas->transform();
        // Starts from the parent because DrawNode applies the canvas node's own group; including
        // it here would count that group twice.
        float alpha = node.parent() ? CanvasGroup::CombinedAlpha(*node.parent()) : 1.0f;
        DrawNode(node, canvas->RootSpace(), alpha);
    }
}

float UiRenderer::KeepLabelOnScreen(const TextMesh3D& label, float x, float pixelSize, float outline) const {
    const auto width = static_cast<float>(_screenWidth);
    // A car beside the picture keeps its label beside it too, rather than pinned to the edge.
    const bool centred = static_cast<int>(label.anchor) % 3 == 1;
    if (x < 0 || x > width || !centred || !_atlasTexture) return x;
    const float scale = pixelSize / _atlas.bakedSize();
    const float half = MeasureRun(label.text, 0, label.text.size(), scale, FontFace::Title) * 0.5f + outline;
    const float margin = half + pixelSize * 0.25f;
    // A label wider than the picture is centred. This also protects the clamp below, which is
    // undefined when its lower bound exceeds the upper one.
    if (2 * margin >= width) return width * 0.5f;
    // On a picture 800 wide, a label with half width 100 and size 20 has a margin of 105, so x =
    // 50 moves to 105.
    return std::clamp(x, margin, width - margin);
}

// Projects each label, sizes it by depth, moves overlapping boxes apart and then draws. Call it
// before DrawCanvases, since the queue order alone puts labels beneath the canvases.
void UiRenderer::DrawLabels(const ViewState& view) {
    _labels.clear();
    FindObjectsOfType<TextMesh3D>(_labels);
    _placedLabels.clear();
    // Pixels covered by one world unit at depth 1. At height 1080 and a 60 degree view it is about
    // 935, so a label 0.2 units high at depth 10 comes out at 18.7 pixels before the limits.
    const float focal =
        static_cast<float>(_screenHeight) / (2 * std::tan(view.fieldOfView * 0.5f * math::kDegToRad));
    for (const TextMesh3D* label : _labels) {
        if (!label->enabled() || label->text.empty()) continue;
        const Transform& node = label->transform();
        Vector4 clip = view.viewProjection * Vector4(node.position(), 1);
        // clip.w is the depth in front of the camera. The test drops labels behind it, which would
        // otherwise appear mirrored, and comes before the divisions by w.
        if (clip.w <= view.nearClip) continue;
        Vector2 screen((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(_screenWidth),
                       (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(_screenHeight));
        // Near labels stop growing before they crowd the picture; far ones stay legible.
        const float worldSize = label->characterSize * std::abs(node.lossyScale().y);
        // The inner maximum keeps the upper limit from falling below the lower one, as std::clamp
        // requires; the minimum size wins.
        const float pixelSize = std::clamp(worldSize * focal / clip.w, label->minPixelSize,
                                           std::max(label->minPixelSize, label->maxPixelSize));
        const float outline = std::max(1.5f, pixelSize * 0.07f);
        screen.x = KeepLabelOnScreen(*label, screen.x, pixelSize, outline);
        const float width = _atlasTexture ? MeasureRun(label->text, 0, label->text.size(),
                                                       pixelSize / _atlas.bakedSize(), FontFace::Title)
                                          : pixelSize;
        const Rect box{screen.x - width * 0.5f - outline, screen.y - pixelSize * 0.5f, width + 2 * outline,
                       pixelSize};
        _placedLabels.push_back({label, box, clip.w, pixelSize, outline});
    }
    // Nearest first, which is the order in which SeparateLabels receives the boxes. _labelBoxes
    // and _placedLabels are matched by index afterwards, so neither may be reordered on its own.
    std::sort(_placedLabels.begin(), _placedLabels.end(),
              [](const PlacedLabel& a, const PlacedLabel& b) { return a.depth < b.depth; });
    _labelBoxes.clear();
    for (const PlacedLabel& placed : _placedLabels) _labelBoxes.push_back(placed.box);
    SeparateLabels(_labelBoxes, 2);
    const auto height = static_cast<float>(_screenHeight);
    for (std::size_t i = 0; i < _placedLabels.size(); ++i) {
        // Only a label whose own box began below the top edge is pulled back. On a picture 720
        // high, a box 20 high lifted to y = 710 returns to 700.
        Rect box = _labelBoxes[i];
        // Lifted or near the top, a label stays whole on the picture.
        if (box.y + box.height > height && _placedLabels[i].box.y < height) box.y = height - box.height;
        DrawLabel(_placedLabels[i], box.center());
    }
}

void UiRenderer::DrawLabel(const PlacedLabel& placed, Vector2 centre) {
    const TextMesh3D& label = *placed.label;
    const float o = placed.outline;
    // A generous box around the centre, so that ordinary labels keep their size; TextBlock fits
    // text wider than 800 pixels into it.
    const Rect box{centre.x - 400, centre.y - placed.pixelSize, 800, placed.pixelSize * 2};
    const Color outline{0.07f, 0.05f, 0.16f, label.color.a * 0.85f};
    for (Vector2 d : {Vector2(-o, 0), Vector2(o, 0), Vector2(0, -o), Vector2(0, o)}) {
        Rect shifted{box.x + d.x, box.y + d.y, box.width, box.height};
        TextBlock(label.text, shifted, placed.pixelSize, label.anchor, outline, FontFace::Title);
    }
    TextBlock(label.text, box, placed.pixelSize, label.anchor, label.color, FontFace::Title);
}

// Uploads the whole queue once and then draws it batch by batch. Depth test and culling stay off
// and blending stays on afterwards, so a pass that follows must set the state it needs.
void UiRenderer::Flush() {
    if (_vertices.empty()) return;
    _buffer.Upload(GL_ARRAY_BUFFER, _vertices.data(),
                   static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly in the target: 0.5 drawn over 0
    // leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(glGetUniformLocation(_program, "uScreen"), static_cast<float>(_screenWidth),
                static_cast<float>(_screenHeight));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(_program, "uAtlas"), 0);
    glBindVertexArray(_vao);
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const std::size_t end = i + 1 < _batches.size() ? _batches[i + 1].first : _vertices.size();
        // Batches without vertices are skipped, so a texture switch with nothing drawn after it
        // costs no draw call.
        if (end <= _batches[i].first) continue;
        glBindTexture(GL_TEXTURE_2D, _batches[i].texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(_batches[i].first),
                     static_cast<GLsizei>(end - _batches[i].first));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // Emptying the queue lets more be drawn and flushed before the next Begin without repeating
    // what was sent; _drawCalls keeps counting until then.
    _vertices.clear();
    _batches.clear();
    _batches.push_back({0, _atlasTexture});
}

}  // namespace platform
