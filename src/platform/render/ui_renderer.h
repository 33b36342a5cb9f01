// UiRenderer: the 2D pass. Draws every canvas (by sortingOrder, nested canvases as roots of their
// own) depth-first with later siblings on top: images as rounded rectangles (plain backgrounds
// that cover the screen stay square; buttons get a soft drop shadow; the sprite "ui/circle" is a
// disc, "ui/arrow" an arrowhead turned with its node's rotation about the screen's normal) with
// their fill amount, texts from the glyph atlas laid out in their rectangles (wrapped when the
// rectangle has room for more lines, else shrunk to fit), alphas multiplied down the canvas
// groups; and, under the canvases, the 3D text labels placed where their objects appear on screen
// (lifted apart where they would overlap, whole on the picture), with a dark outline. Raw images
// show the pictures of cameras that draw into a named texture: the pass keeps one render target
// per name (grown, never shrunk, to the size the images ask), and the renderer draws those
// cameras into them before the pass is sent. One vertex stream, cut only where the texture
// changes, so the whole pass costs a draw call or two (two more per picture shown). A sprite that
// names a rendered picture (IconAtlas) shows that picture, darkened to a silhouette where the
// picture asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/icon_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Transform;
class TextMesh3D;
struct ViewState;

class UiRenderer {
public:
    bool Init(const std::filesystem::path& resourceFonts);
    void Shutdown();

    // A named texture that raw images showed since Begin, at the pixel size they asked for.
    struct CameraTexture {
        std::string name;
        gl::RenderTarget target;
        int width = 0;
        int height = 0;
        bool shown = false;
    };

    void Begin(int screenWidth, int screenHeight);
    void DrawLabels(const ViewState& view);
    void DrawCanvases();
    // A full-screen tint: a flat wash of `color`, darker towards the edges by `vignette` (0..1).
    void DrawScreenTint(const Color& color, float vignette);
    // Sends what was queued since Begin.
    void Flush();

    int drawCalls() const { return _drawCalls; }
    // Every texture seen so far; those with `shown` set are to be drawn this frame.
    std::vector<CameraTexture>& cameraTextures() { return _cameraTextures; }
    bool hasText() const { return _atlasTexture != 0; }
    // The rendered pictures that sprites name (a skin's icon).
    IconAtlas& icons() { return _icons; }

    // Rounded rectangle in screen pixels (radius and feather in pixels).
    void Rectangle(const Rect& rect, const Color& color, float radius, float feather = 1);
    // Text laid out inside `rect`; `pixelSize` is the line's nominal height.
    void TextBlock(std::string_view text, const Rect& rect, float pixelSize, TextAnchor alignment,
                   const Color& color, FontFace face);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY, halfWidth, halfHeight;
        float radius, mode, feather, unused;
    };
    // A 3D label where it shows on screen: its box (pixels), depth and size.
    struct PlacedLabel {
        const TextMesh3D* label = nullptr;
        Rect box;
        float depth = 0;
        float pixelSize = 0;
        float outline = 0;
    };
    void DrawLabel(const PlacedLabel& placed, Vector2 centre);
    void DrawNode(const Transform& node, const UiSpace& space, float alpha);
    void DrawImage(const Image& image, const Rect& rect, float alpha, float unit);
    void DrawRawImage(const RawImage& image, const Rect& rect, float alpha, float unit);
    void DrawIcon(const IconAtlas::Cell& icon, const Rect& rect, const Color& color);
    // Vertices queued from here on sample `texture`.
    void UseTexture(gl::Name texture);
    void DrawText(const Text& text, const Rect& rect, float scale, float alpha);
    void Quad(const Rect& rect, const Color& color, float radius, float mode, float feather,
              const Glyph* glyph);
    void RadialFill(const Rect& rect, const Color& color, float fill, float sweepDegrees, int origin);
    void Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& color);
    // The arrow sprite: a head turned `degrees` anticlockwise from +x, over a dark rim.
    void Arrowhead(const Rect& rect, const Color& color, float degrees, float unit);
    void GlyphRun(std::string_view text, std::size_t begin, std::size_t end, Vector2 pen, float scale,
                  const Color& color, FontFace face);
    float MeasureRun(std::string_view text, std::size_t begin, std::size_t end, float scale,
                     FontFace face) const;
    // The label's centre moved in just far enough that the whole label shows, for a label whose
    // anchor is inside the picture.
    float KeepLabelOnScreen(const TextMesh3D& label, float x, float pixelSize, float outline) const;

    gl::Name _program = 0;
    gl::Name _vao = 0;
    gl::Name _atlasTexture = 0;
    gl::StreamBuffer _buffer;
    GlyphAtlas _atlas;
    IconAtlas _icons;
    std::vector<Vertex> _vertices;
    struct Batch {
        std::size_t first;
        gl::Name texture;
    };
    std::vector<Batch> _batches;
    std::vector<CameraTexture> _cameraTextures;
    std::vector<Canvas*> _canvases;
    std::vector<TextMesh3D*> _labels;
    std::vector<PlacedLabel> _placedLabels;
    std::vector<Rect> _labelBoxes;
    int _screenWidth = 1;
    int _screenHeight = 1;
    int _drawCalls = 0;
};

}  // namespace platform
