// SpritePictures: sprites drawn as rendered pictures of a model (a skin's icon is a picture of its
// car in its colours). The game names which sprites are pictures through one resolver, asked the
// first time the interface meets a sprite it does not draw as a shape; the window's renderer then
// renders the picture once into an icon texture and keeps it. Headless runs never ask. Pictures
// are plain data: the parts of a model's mesh renderers, placed relative to the model's root, and
// the view they are seen from. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class GameObject;

struct PicturePart {
    MeshShape shape = MeshShape::Box;
    int segments = 0;
    AssetRef<ShapeModel> model;
    // From the part's unit shape (or model) to the picture's space.
    Matrix4x4 transform{1};
    Color color{1, 1, 1, 1};
    Color trimColor{1, 1, 1, 1};
};

struct SpritePicture {
    // Sprites that show the same picture (a skin's locked and owned icons) share one key and one
    // rendering.
    std::string key;
    std::vector<PicturePart> parts;
    // The camera: where it stands and what it looks at, in the picture's space.
    Vector3 eye{0, 2, -6};
    Vector3 target{0, 0.5f, 0};
    float fieldOfView = 30;
    // Drawn as a dark shape of the picture (a locked skin).
    bool silhouette = false;
};

namespace SpritePictures {

// Fills `picture` for a sprite that is a picture and returns true; false for any other sprite.
using Resolver = std::function<bool(std::string_view sprite, SpritePicture& picture)>;

// One resolver at a time, set by its owner (the last set wins); ClearResolver takes it away only
// while that owner's is the one set.
void SetResolver(const void* owner, Resolver resolver);
void ClearResolver(const void* owner);
bool Resolve(std::string_view sprite, SpritePicture& picture);
// Appends the enabled mesh renderers of `root`'s tree, placed as they stand in the world.
void Capture(const GameObject& root, SpritePicture& picture);

}  // namespace SpritePictures

}  // namespace platform
