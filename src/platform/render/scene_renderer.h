// SceneRenderer: the 3D pass. Gathers every enabled MeshRenderer seen by the camera, places it
// between its last two fixed-step poses, and draws the lot in a few instanced batches (one per
// shared mesh; translucent ones afterwards, back to front): first into the sun's shadow map, then
// lit, fogged and ambient-shaded into the frame. Needs a current GL context; the GL objects are
// made once in Init and reused, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class Camera;
struct SpritePicture;

// What the frame is seen through, already interpolated.
struct ViewState {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    float aspect = 1;
    int cullingMask = -1;
    Matrix4x4 viewProjection{1};
};

class SceneRenderer {
public:
    bool Init();
    void Shutdown();

    // Records every renderer's world pose after a fixed step.
    void RecordPoses();
    // Draws the sky's gradient over the bound viewport; false (nothing drawn) when the look has
    // no sky.
    bool DrawSky(const ViewState& view);
    // Draws the scene into the bound framebuffer's viewport.
    void Draw(const ViewState& view, float interpolation, float time);
    // Draws only a picture's parts (opaque, lit by the sun, no shadows) into the bound viewport.
    void DrawPicture(const SpritePicture& picture, const ViewState& view);

    int drawCalls() const { return _drawCalls; }
    int instancesDrawn() const { return _instancesDrawn; }

private:
    struct Mesh {
        MeshShape shape;
        int segments;
        // The asset a Model mesh was built from (kept, so its address names no other asset).
        std::shared_ptr<ShapeModel> model;
        gl::Name vao = 0;
        gl::Name vertices = 0;
        std::int32_t vertexCount = 0;
    };
    struct Item {
        std::uint64_t sortKey;
        int mesh;
        int instance;
    };
    struct Instance {
        float model[16];
        float color[4];
        float trim[4];
        float params[4];
    };

    struct Sun {
        Vector3 towards{0, 1, 0};
        Vector3 color{1, 1, 1};
        float shadowStrength = 0;
    };

    static Sun CurrentSun();
    // The shared mesh of a shape, built on first use; -1 for a Model without its asset.
    int MeshIndex(MeshShape shape, int segments, const AssetRef<ShapeModel>& model);
    // Sorts the gathered items (by mesh, translucent ones last) and uploads their instances.
    void SortAndUpload();
    void DrawGathered(const ViewState& view, float time, bool allowShadows);
    struct Frustum {
        Vector4 planes[6];
        static Frustum Of(const Matrix4x4& viewProjection);
        // Whether a sphere reaches inside.
        bool Touches(Vector3 centre, float radius) const;
    };

    // Every renderer seen by the view or casting into the shadow map.
    void Gather(const ViewState& view, const Matrix4x4& lightViewProjection, float interpolation);
    void DrawShadows(const Matrix4x4& lightViewProjection);
    void DrawItems(std::size_t begin, std::size_t end, bool shadowPass);
    Matrix4x4 LightViewProjection(const ViewState& view, Vector3 towardsSun) const;

    gl::Name _litProgram = 0;
    gl::Name _shadowProgram = 0;
    gl::Name _skyProgram = 0;
    gl::Name _skyVao = 0;
    gl::Name _shadowTexture = 0;
    gl::Name _shadowFramebuffer = 0;
    int _shadowSize = 2048;
    gl::StreamBuffer _instanceBuffer;
    std::vector<Mesh> _meshes;
    std::vector<Item> _items;
    std::vector<Instance> _instances;
    std::vector<Instance> _scratchInstances;
    std::vector<MeshVertex> _scratch;
    std::size_t _opaqueCount = 0;
    int _drawCalls = 0;
    int _instancesDrawn = 0;
};

}  // namespace platform
