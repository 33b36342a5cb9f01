// IconAtlas: the interface's rendered pictures (SpritePictures): each picture is rendered once,
// the frame it is first shown, into a square cell of an icon page (a texture of 4 x 4 cells, a new
// page when one is full) and kept for the run. Sprites that share a picture's key share its cell.
// Finding a sprite asks the game's resolver only the first time that sprite is seen, so a steady
// frame allocates nothing. Needs a current GL context; only render/ implementation files use it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/sprite_pictures.h"

namespace platform {

class SceneRenderer;

class IconAtlas {
public:
    static constexpr int CELL_PIXELS = 256;
    static constexpr int CELLS_PER_SIDE = 4;

    struct Cell {
        gl::Name texture = 0;
        // Texture coordinates of the cell's left, top, right and bottom edges.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool silhouette = false;
    };

    // The cell showing a sprite that is a picture, or null for any other sprite.
    const Cell* Find(std::string_view sprite);
    // Renders the pictures first shown since the last call; leaves another framebuffer, viewport
    // and scissor bound when it rendered any (the caller restores its own). Returns its draw calls.
    int RenderPending(SceneRenderer& scene);
    void Shutdown();

private:
    struct Picture {
        SpritePicture description;
        int page = 0;
        int slot = 0;
        bool drawn = false;
    };
    struct Sprite {
        bool isPicture = false;
        Cell cell;
    };

    // The picture with that key, placed in a free cell when it is new; -1 when no page can be made.
    int PictureFor(SpritePicture&& description);

    std::map<std::string, Sprite, std::less<>> _sprites;
    std::vector<Picture> _pictures;
    std::vector<gl::RenderTarget> _pages;
    // Pictures placed and not rendered yet.
    int _pending = 0;
};

}  // namespace platform
