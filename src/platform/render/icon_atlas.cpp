/*
 * Renders pictures of the scene's models into cells of shared texture pages and hands out their
 * texture coordinates by sprite name. Find reserves a cell and returns it at once, but the cell
 * has no picture until RenderPending has run, so that call belongs between laying out the
 * interface and drawing it. A cell stays assigned until Shutdown.
 */
#include "platform/render/icon_atlas.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/scene_renderer.h"

namespace platform {
namespace {

constexpr int kPagePixels = IconAtlas::CELL_PIXELS * IconAtlas::CELLS_PER_SIDE;
constexpr int kCellsPerPage = IconAtlas::CELLS_PER_SIDE * IconAtlas::CELLS_PER_SIDE;

ViewState PictureView(const SpritePicture& picture) {
    ViewState view;
    view.position = picture.eye;
    Vector3 direction = picture.target - picture.eye;
    // An eye on top of its target gives no direction, and normalising a zero vector would yield
    // NaN.
    direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : math::Forward();
    // Looking almost straight up or down is nearly parallel to the usual up vector, which would
    // leave the rotation undefined, so forward serves as up.
    const Vector3 up = std::abs(direction.y) > 0.99f ? math::Forward() : math::Up();
    view.rotation = glm::quatLookAtLH(direction, up);
    view.fieldOfView = picture.fieldOfView;
    view.nearClip = 0.1f;
    view.farClip = 200;
    // Cells are square.
    view.aspect = 1;
    const Matrix4x4 world = glm::translate(Matrix4x4(1), view.position) * glm::mat4_cast(view.rotation);
    // The engine's cameras look along +Z; GL's along -Z.
    const Matrix4x4 viewMatrix = glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(world);
    view.viewProjection =
        glm::perspective(view.fieldOfView * math::kDegToRad, 1.0f, view.nearClip, view.farClip) * viewMatrix;
    return view;
}

}  // namespace

// Remembers failures as well, so an unknown name is resolved once and then returns null from the
// map until Shutdown.
const IconAtlas::Cell* IconAtlas::Find(std::string_view sprite) {
    auto found = _sprites.find(sprite);
    if (found == _sprites.end()) {
        Sprite entry;
        SpritePicture description;
        if (SpritePictures::Resolve(sprite, description)) {
            // Read before the description is moved from. It belongs to the sprite, not to the
            // picture, which sprites with equal keys share.
            const bool silhouette = description.silhouette;
            const int index = PictureFor(std::move(description));
            if (index >= 0) {
                const Picture& picture = _pictures[static_cast<std::size_t>(index)];
                const float cell = 1.0f / CELLS_PER_SIDE;
                // Slots fill a page row by row from the bottom left: with four cells a side, slot
                // 6 is column 2 of row 1, so left is 0.5 and bottom 0.25.
                const float left = static_cast<float>(picture.slot % CELLS_PER_SIDE) * cell;
                const float bottom = static_cast<float>(picture.slot / CELLS_PER_SIDE) * cell;
                entry.isPicture = true;
                // The upper edge precedes the lower one, because rendered rows run bottom-up.
                entry.cell = {_pages[static_cast<std::size_t>(picture.page)].color,
                              left,
                              bottom + cell,
                              left + cell,
                              bottom,
                              silhouette};
            }
        }
        found = _sprites.emplace(std::string(sprite), entry).first;
    }
    return found->second.isPicture ? &found->second.cell : nullptr;
}

int IconAtlas::PictureFor(SpritePicture&& description) {
    for (std::size_t i = 0; i < _pictures.size(); ++i)
        if (_pictures[i].description.key == description.key) return static_cast<int>(i);
    // Page and slot follow from the count alone, which holds because pictures are only appended,
    // never removed singly.
    const int index = static_cast<int>(_pictures.size());
    const int page = index / kCellsPerPage;
    if (page >= static_cast<int>(_pages.size())) {
        gl::RenderTarget target;
        // On failure nothing has been added yet, so -1 leaves the atlas unchanged.
        if (!target.Resize(kPagePixels, kPagePixels, "icon page")) return -1;
        _pages.push_back(target);
    }
    _pictures.push_back({std::move(description), page, index % kCellsPerPage, false});
    ++_pending;
    return index;
}

int IconAtlas::RenderPending(SceneRenderer& scene) {
    if (_pending == 0) return 0;
    _pending = 0;
    int drawCalls = 0;
    std::vector<bool> touched(_pages.size(), false);
    for (Picture& picture : _pictures) {
        if (picture.drawn) continue;
        picture.drawn = true;
        const gl::RenderTarget& page = _pages[static_cast<std::size_t>(picture.page)];
        glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
        const int x = picture.slot % CELLS_PER_SIDE * CELL_PIXELS;
        const int y = picture.slot / CELLS_PER_SIDE * CELL_PIXELS;
        glViewport(x, y, CELL_PIXELS, CELL_PIXELS);
        // The viewport does not limit glClear; without the scissor, clearing one cell would wipe
        // its neighbours.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, CELL_PIXELS, CELL_PIXELS);
        glClearColor(0, 0, 0, 0);
        // glClear skips the depth buffer while depth writes are off, so a mask left by an earlier
        // pass must be undone.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.DrawPicture(picture.description, PictureView(picture.description));
        drawCalls += scene.drawCalls();
        touched[static_cast<std::size_t>(picture.page)] = true;
    }
    // Mipmaps keep a picture shown small from shimmering.
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        // Mipmaps are rebuilt for a whole page, so this waits until all its new cells are drawn
        // and leaves other pages alone.
        if (!touched[i]) continue;
        glBindTexture(GL_TEXTURE_2D, _pages[i].color);
        glGenerateMipmap(GL_TEXTURE_2D);
        // Set after the mipmaps exist, since a texture with this filter but no full chain is
        // incomplete and cannot be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    return drawCalls;
}

// The sprite entries hold the pages' texture names, so they are dropped together with them. Needs
// the GL context current.
void IconAtlas::Shutdown() {
    for (gl::RenderTarget& page : _pages) page.Destroy();
    _pages.clear();
    _pictures.clear();
    _sprites.clear();
    _pending = 0;
}

}  // namespace platform
