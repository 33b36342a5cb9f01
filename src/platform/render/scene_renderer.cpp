/*
 * Turns the enabled mesh renderers, or the parts of one sprite picture, into instanced draws with
 * a sun shadow map, fog and an optional gradient sky. Gather or DrawPicture fills _items and
 * _scratchInstances, SortAndUpload orders them and fills the instance buffer, and DrawGathered
 * renders the shadow map, then the opaque items, then the translucent ones. RecordPoses keeps the
 * last two poses of each renderer for Gather to interpolate. Meshes are built on first use and
 * cached until Shutdown. DrawSky writes no depth and belongs before the scene, which it would
 * otherwise paint over.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_settings.h"
#include "platform/render/shape_model.h"
#include "platform/render/sprite_pictures.h"

namespace platform {
namespace {

// Locations 0, 1 and 9 advance per vertex, 2 to 8 per instance; the numbers must match MeshIndex
// and DrawItems. aParams carries the pattern offset in xy, the material number in z and the shadow
// caster flag in w, which this shader does not read. The material is passed flat so that the range
// tests in the fragment shader see one exact value across a triangle.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aTrim;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aTrimColor;
layout(location = 8) in vec4 aParams;
layout(location = 9) in vec4 aOwnColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vPattern;
out vec3 vLocal;
out float vTrim;
flat out float vMaterial;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // A zone's floor disc floats a little above the ground it lies on.
    if (abs(aParams.z - 3.0) < 0.5 && aPosition.y < -0.499) world.y += 0.06;
    vWorld = world.xyz;
    vLocal = aPosition;
    vTrim = aTrim;
    vColor = mix(aColor, aTrimColor, aTrim);
    // A part with a colour of its own (glass, lights) keeps it, under the renderer's alpha.
    if (aOwnColor.a > 0.5) vColor = vec4(aOwnColor.rgb, aColor.a);
    vPattern = world.xz * 0.06 + aParams.xy;
    vMaterial = aParams.z;
    gl_Position = uViewProjection * world;
}
)";

// The material number selects the branch by ranges around whole values: 1 is unlit, 2 has waves
// and a highlight, 3 is a zone, above 3.5 gets ground detail. Normals come from screen derivatives
// of the world position, so each triangle is shaded flat and meshes need no normals; they are
// flipped towards the camera for surfaces seen from behind. Shoulder leaves peaks up to 0.82 alone
// and squeezes the rest below 1: a peak of 1.0 becomes 0.82 + 0.18 * (1 - 1/e), about 0.934. Fog
// is mixed in last and applies to unlit and zone surfaces too.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vPattern;
in vec3 vLocal;
in float vTrim;
flat in float vMaterial;
uniform mat4 uLightViewProjection;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uTime;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uExposure;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

// The sun's share reaching this point. The lookup starts from the point pushed out along its
// normal by about a shadow texel (more the more the surface turns from the sun), with a depth bias
// that grows with the slope, so lit faces never shadow themselves in stripes; a 4 x 4 grid of
// filtered taps softens the edges.
float Lightness(vec3 normal, float facing) {
    float slope = sqrt(max(1.0 - facing * facing, 0.0)) / max(facing, 0.2);
    vec3 offset = normal * uShadowTexel * (1.5 + 1.5 * (1.0 - facing));
    vec4 lightSpace = uLightViewProjection * vec4(vWorld + offset, 1.0);
    vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float depth = p.z - 0.0004 - 0.0006 * min(slope, 5.0);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            sum += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 1.5) * texel, depth));
    float shade = sum / 16.0;
    // Fades out towards the map's border instead of ending in a line.
    vec2 border = min(p.xy, 1.0 - p.xy);
    shade = mix(1.0, shade, smoothstep(0.0, 0.06, min(border.x, border.y)));
    return mix(1.0, shade, uShadowStrength);
}

// Cheap smooth noise in world metres, for the ground's patches.
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

// Ground detail on up-facing faces: broad light and dark patches and fine mottling, in world
// space so neighbouring pieces of ground join up.
vec3 GroundColor(vec3 base, vec3 normal) {
    vec2 p = vWorld.xz;
    float patches = Noise(p * 0.045) * 0.6 + Noise(p * 0.13) * 0.4;
    float grain = Noise(p * 0.9);
    float shade = 0.86 + 0.24 * patches + 0.07 * grain;
    return base * mix(1.0, shade, smoothstep(0.6, 0.9, normal.y));
}

// A zone drawn on its cylinder: no cap, so the view from above stays clear; a wall strongest at
// its foot and fading upwards under a bright top edge; on the ground a bright rim around a faint
// floor. The renderer's colour and alpha set the tint and the strength (the pulse); the edges stay
// bright through the pulse's low point.
vec4 ZoneColor() {
    vec3 color = vColor.rgb;
    float strength = vColor.a;
    float alpha;
    if (vLocal.y < -0.499) {
        float r = length(vLocal.xz) * 2.0;
        float rim = smoothstep(0.88, 0.96, r);
        float inner = smoothstep(0.955, 0.985, r);
        alpha = strength * (0.14 + 0.86 * rim) + 0.4 * inner;
        color = mix(color * 0.8, mix(color, vec3(1.0), 0.15), inner);
    } else {
        float h = vLocal.y + 0.5;
        float edge = smoothstep(0.88, 1.0, h);
        alpha = strength * mix(0.9, 0.12, sqrt(h)) + 0.75 * edge;
        // Deep colour at the foot (it reads against pale ground), bright at the top edge.
        float foot = 1.0 - smoothstep(0.0, 0.1, h);
        color = mix(color * (1.0 - 0.3 * foot), mix(color, vec3(1.0), 0.55), edge);
    }
    return vec4(color, clamp(alpha, 0.0, 1.0));
}

// A soft shoulder instead of a hard clip: bright lit colours keep their hue and detail.
vec3 Shoulder(vec3 c) {
    float peak = max(max(c.r, c.g), c.b);
    const float knee = 0.82;
    if (peak <= knee) return c;
    float mapped = knee + (1.0 - knee) * (1.0 - exp(-(peak - knee) / (1.0 - knee)));
    return c * (mapped / peak);
}

void main() {
    if (vMaterial > 2.5 && vMaterial < 3.5 && vTrim < 0.5) discard;
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = uCameraPosition - vWorld;
    if (dot(normal, toCamera) < 0.0) normal = -normal;
    bool zone = vMaterial > 2.5 && vMaterial < 3.5;
    bool unlit = vMaterial > 0.5 && vMaterial < 1.5;
    vec4 base4 = zone ? ZoneColor() : vColor;
    vec3 base = base4.rgb;
    vec3 lit = base;
    if (!zone && !unlit) {
        if (vMaterial > 3.5) base = GroundColor(base, normal);
        if (vMaterial > 1.5 && vMaterial < 2.5) {
            float wave = sin(vPattern.x * 9.0 + uTime * 0.9) * sin(vPattern.y * 7.0 - uTime * 0.7);
            float crest = smoothstep(0.8, 1.0, wave);
            base = base * (0.94 + 0.06 * wave) + vec3(0.12) * crest;
        }
        float facing = dot(normal, uTowardsSun);
        float diffuse = facing > 0.0 ? facing * Lightness(normal, facing) : 0.0;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
        lit = base * (ambient + uSunColor * diffuse) * uExposure;
        if (vMaterial > 1.5 && vMaterial < 2.5) {
            vec3 halfway = normalize(uTowardsSun + normalize(toCamera));
            lit += uSunColor * pow(max(dot(normal, halfway), 0.0), 60.0) * 0.4;
        }
        lit = Shoulder(lit);
    }
    float distanceToCamera = length(toCamera);
    float fog = uFog.z * clamp((distanceToCamera - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base4.a);
}
)";

// The model matrix uses the same locations as the lit shader because both passes draw through the
// same vertex arrays.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The shadow framebuffer has no colour buffer, so this output is dropped and only depth is kept.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: one triangle over the whole view, coloured by the direction each pixel looks along.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The gradient reaches uTop where the direction's y is 0.75, and anything below the horizon takes
// the horizon colour. The two powers of the sun term give a wide faint glow and a small bright
// core; the cap at 0.97 keeps their sum from reaching white.
const char* const kSkyFragment = R"(
in vec3 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar - uCameraPosition);
    float up = max(direction.y, 0.0);
    vec3 color = mix(uHorizon, uTop, pow(smoothstep(0.0, 0.75, up), 0.7));
    float sun = max(dot(direction, uTowardsSun), 0.0);
    color += uSunColor * (0.18 * pow(sun, 8.0) + 0.25 * pow(sun, 200.0));
    fragColor = vec4(min(color, vec3(0.97)), 1.0);
}
)";

// The top bit of a sort key puts translucent items after the opaque ones in one ascending sort.
constexpr std::uint64_t kTranslucentBit = 1ull << 63;
// Half width of the square the shadow map covers around the camera's focus, in metres.
constexpr float kShadowHalfExtent = 38;
// Length of the light's view volume in metres. The light's eye sits half of it, 130 m, from the
// focus, so casters up to about 129 m towards the sun still reach the map.
constexpr float kShadowDepth = 260;

}  // namespace

// The six planes bounding a view-projection's clip volume, each pointing inwards.
SceneRenderer::Frustum SceneRenderer::Frustum::Of(const Matrix4x4& m) {
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. With x and w
    // written as matrix rows, that becomes row 3 plus or minus row 0 giving a value of at least
    // zero, which is a plane equation in world space. The near plane taken this way assumes a
    // depth range of -w to w.
    const Vector4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    Frustum frustum;
    for (int axis = 0; axis < 3; ++axis) {
        frustum.planes[2 * axis] = rows[3] + rows[axis];
        frustum.planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    // Dividing by the normal's length makes plane.w and the dot product distances in world units,
    // which Touches needs to compare them with a radius. The floor avoids a division by zero for a
    // degenerate matrix.
    for (Vector4& plane : frustum.planes) plane /= std::max(glm::length(Vector3(plane)), 1e-12f);
    return frustum;
}

// Returns false only when the sphere lies wholly behind one plane. A sphere near a corner of the
// volume can pass while outside it, which costs a needless draw but never drops a visible object.
bool SceneRenderer::Frustum::Touches(Vector3 centre, float radius) const {
    for (const Vector4& plane : planes)
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    return true;
}

namespace {

void CopyColor(float (&out)[4], const Color& color) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

RenderPose CurrentPose(const Transform& transform) {
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

// Drops the alpha; the scale carries a light's intensity into its colour.
Vector3 ToVector(const Color& color, float scale = 1) {
    return Vector3(color.r, color.g, color.b) * scale;
}

}  // namespace

// Needs a current GL context. Only a program that fails to build makes this return false; a shadow
// framebuffer that cannot be completed is logged and the renderer runs on without shadows.
bool SceneRenderer::Init() {
    _litProgram = gl::BuildProgram("lit", kLitVertex, kLitFragment);
    _shadowProgram = gl::BuildProgram("shadow", kShadowVertex, kShadowFragment);
    _skyProgram = gl::BuildProgram("sky", kSkyVertex, kSkyFragment);
    if (!_litProgram || !_shadowProgram || !_skyProgram) return false;
    // The sky triangle has no vertex attributes, but a core profile context still refuses to draw
    // without a vertex array bound.
    glGenVertexArrays(1, &_skyVao);
    constexpr GLsizeiptr kInitialInstances = 1024;
    // 1024 is a starting capacity for the buffer and the lists, not a limit on the lists, which
    // grow when a scene holds more.
    _instanceBuffer.Create(GL_ARRAY_BUFFER, kInitialInstances * static_cast<GLsizeiptr>(sizeof(Instance)));
    _items.reserve(kInitialInstances);
    _instances.reserve(kInitialInstances);
    _scratchInstances.reserve(kInitialInstances);

    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow lookup is defined only for a depth texture with compare mode on. With
    // GL_LEQUAL it returns 1 where the point is no deeper than the stored depth, thus lit, and
    // linear filtering lets a tap return values in between.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // With only a depth attachment there is no colour to write or read, so both colour buffers are
    // switched off before the completeness check.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Debug::LogWarning("The shadow map cannot be rendered to; drawing without shadows");
    // A zero framebuffer name is what DrawGathered tests to skip the shadow pass. The texture is
    // kept, since the lit program still has it bound.
    if (!complete) {
        glDeleteFramebuffers(1, &_shadowFramebuffer);
        _shadowFramebuffer = 0;
    }
    return true;
}

// Deletes GL objects, so the context must still be current. The names are zeroed afterwards, which
// makes a second call harmless for them, and clearing _meshes drops the models that the cached
// meshes hold.
void SceneRenderer::Shutdown() {
    for (Mesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
    }
    _meshes.clear();
    _instanceBuffer.Destroy();
    if (_shadowFramebuffer) glDeleteFramebuffers(1, &_shadowFramebuffer);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (_litProgram) glDeleteProgram(_litProgram);
    if (_shadowProgram) glDeleteProgram(_shadowProgram);
    if (_skyProgram) glDeleteProgram(_skyProgram);
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
    _shadowFramebuffer = _shadowTexture = _litProgram = _shadowProgram = _skyProgram = _skyVao = 0;
}

// Finds the cached mesh for this shape, segment count and model, or builds it. Segments are part
// of the key, so one shape at 8 and at 16 segments takes two entries. Returns -1 for a Model shape
// without a model, which callers must skip. The index stays valid until Shutdown because the list
// only grows, and it also serves as the batching key in the sort.
int SceneRenderer::MeshIndex(MeshShape shape, int segments, const AssetRef<ShapeModel>& modelAsset) {
    const ShapeModel* model = shape == MeshShape::Model ? modelAsset.get() : nullptr;
    if (shape == MeshShape::Model && !model) return -1;
    for (std::size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].shape == shape && _meshes[i].segments == segments && _meshes[i].model.get() == model)
            return static_cast<int>(i);
    if (model) {
        BuildModelMesh(*model, _scratch);
    } else {
        BuildShapeMesh(shape, segments, _scratch);
    }
    // The entry keeps the shared model along with the mesh, because later lookups recognise it by
    // its address.
    Mesh mesh{shape, segments, model ? modelAsset.shared() : nullptr};
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(MeshVertex)),
                 _scratch.data(), GL_STATIC_DRAW);
    // Attributes 0, 1 and 9 read from this mesh's own buffer. The vertex array remembers that
    // buffer for each of them, so binding the instance buffer later leaves them alone.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, trim)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, r)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are left to DrawItems, since the offset depends on where a run begins.
    for (GLuint location = 2; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    mesh.vertexCount = static_cast<GLsizei>(_scratch.size());
    _meshes.push_back(mesh);
    return static_cast<int>(_meshes.size() - 1);
}

// Shifts the newer pose to slot 0 and stores the current one in slot 1. After the first call slot
// 0 holds no recorded pose yet, so the count, capped at 2, tells Gather when both slots can be
// used.
void SceneRenderer::RecordPoses() {
    for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
        renderer->renderPoses[0] = renderer->renderPoses[1];
        renderer->renderPoses[1] = CurrentPose(renderer->transform());
        renderer->recordedPoses = std::min(renderer->recordedPoses + 1, 2);
    }
}

// Rebuilds the draw lists from the enabled renderers. The light matrix must be the one
// DrawGathered will use, or casters could be culled that the shadow map should contain; both
// derive it from the same view and sun.
void SceneRenderer::Gather(const ViewState& view, const Matrix4x4& lightViewProjection, float interpolation) {
    _items.clear();
    _scratchInstances.clear();
    const Vector3 forward = view.rotation * math::Forward();
    const Frustum seen = Frustum::Of(view.viewProjection);
    const Frustum shadowed = Frustum::Of(lightViewProjection);
    for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
        const GameObject& object = renderer->gameObject();
        // Masking with 31 keeps the shift within the int's 32 bits: layer 33 tests the same bit as
        // layer 1.
        if ((view.cullingMask & (1 << (object.layer & 31))) == 0) continue;
        const int mesh = MeshIndex(renderer->shape, renderer->EffectiveSegments(), renderer->model);
        if (mesh < 0) continue;
        RenderPose pose = CurrentPose(renderer->transform());
        // A renderer that only fixed steps moved is drawn between its last two step poses.
        if (renderer->recordedPoses == 2 && pose == renderer->renderPoses[1]) {
            // The pose equals the last recorded one, so nothing has moved the object since that
            // step. With x going from 2 to 4 and an interpolation of 0.25 it is drawn at 2.5. An
            // object moved after the step fails the comparison and is drawn where it is now. Scale
            // is not blended and keeps its current value.
            const RenderPose& from = renderer->renderPoses[0];
            pose.position = glm::mix(from.position, pose.position, interpolation);
            pose.rotation = glm::slerp(from.rotation, pose.rotation, interpolation);
        }
        // Read from right to left: the shape's own matrix applies first, then scale, rotation and
        // translation.
        Matrix4x4 model = glm::translate(Matrix4x4(1), pose.position) * glm::mat4_cast(pose.rotation) *
                          glm::scale(Matrix4x4(1), pose.scale) * renderer->ShapeMatrix();
        // Neither in view nor casting into the shadow map's box: nothing to draw.
        const Vector3 centre(model[3]);
        // The columns are the model's axes at full length, so this is half the diagonal of a unit
        // cube after scaling. A scale of 2 on each axis gives 0.5 * sqrt(12), about 1.73. A mesh
        // reaching outside the unit cube around its origin could be culled while partly visible.
        const float radius = 0.5f * std::sqrt(glm::dot(Vector3(model[0]), Vector3(model[0])) +
                                              glm::dot(Vector3(model[1]), Vector3(model[1])) +
                                              glm::dot(Vector3(model[2]), Vector3(model[2])));
        // A caster outside the view is kept when it touches the light's box, because its shadow
        // may fall on something visible.
        if (!seen.Touches(centre, radius) && !(renderer->castShadows && shadowed.Touches(centre, radius)))
            continue;
        Instance instance;
        // glm stores matrices column by column, the order in which aModel0 to aModel3 read them.
        std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
        CopyColor(instance.color, renderer->color);
        CopyColor(instance.trim, renderer->EffectiveTrimColor());
        instance.params[0] = renderer->textureOffset.x;
        instance.params[1] = renderer->textureOffset.y;
        instance.params[2] = static_cast<float>(renderer->material);
        // Unlit and zone materials cast no shadow even when the renderer asks for it. The flag in
        // params[3] decides this in DrawItems, which also splits runs on it.
        const bool unlit =
            renderer->material == MaterialKind::Unlit || renderer->material == MaterialKind::Zone;
        instance.params[3] = renderer->castShadows && !unlit ? 1.0f : 0.0f;
        // Opaque keys hold the mesh index in the upper half and the lowest bit set for items that
        // cast no shadow. Mesh 3 sorts its casters at 3 << 32 and the others right behind them, so
        // each group becomes a single run.
        std::uint64_t key = static_cast<std::uint64_t>(mesh) << 32;
        if (renderer->IsTranslucent()) {
            // Translucent items must be drawn from far to near, so depth is reversed to make far
            // ones sort first. With a far clip of 100, depth 30 gives 370 and depth 10 gives 390,
            // so the farther one is drawn first. The bits of non-negative floats sort like
            // integers, which is why the value is clamped at 0. The mesh index is left out:
            // blending order matters more than batching.
            float depth = glm::dot(pose.position - view.position, forward);
            float reversed = std::max(0.0f, view.farClip * 4 - depth);
            key = kTranslucentBit | std::bit_cast<std::uint32_t>(reversed);
        } else {
            key |= static_cast<std::uint32_t>(instance.params[3] == 0);
        }
        // The item remembers its slot in _scratchInstances, so the sort moves small records
        // instead of whole instances.
        _items.push_back({key, mesh, static_cast<int>(_scratchInstances.size())});
        _scratchInstances.push_back(instance);
    }
    SortAndUpload();
}

// After this, _items[i] and _instances[i] describe the same object, which DrawItems relies on.
// Translucent keys sort last, so _opaqueCount is also the index of the first translucent item.
// Items with equal keys may come out in any order.
void SceneRenderer::SortAndUpload() {
    std::sort(_items.begin(), _items.end(),
              [](const Item& a, const Item& b) { return a.sortKey < b.sortKey; });
    _instances.clear();
    _opaqueCount = 0;
    for (const Item& item : _items) {
        _instances.push_back(_scratchInstances[static_cast<std::size_t>(item.instance)]);
        if ((item.sortKey & kTranslucentBit) == 0) ++_opaqueCount;
    }
    _instanceBuffer.Upload(GL_ARRAY_BUFFER, _instances.data(),
                           static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)));
}

// Draws runs of items that share a mesh (in the shadow pass, only those that cast shadows).
void SceneRenderer::DrawItems(std::size_t begin, std::size_t end, bool shadowPass) {
    // A run is also cut where the caster flag changes, because the shadow pass accepts or skips a
    // run by looking at its first item alone. Meshes 0, 0, 2, 2, 2 with equal flags make two draw
    // calls.
    std::size_t start = begin;
    while (start < end) {
        std::size_t stop = start + 1;
        while (stop < end && _items[stop].mesh == _items[start].mesh &&
               _instances[stop].params[3] == _instances[start].params[3])
            ++stop;
        if (!shadowPass || _instances[start].params[3] > 0) {
            const Mesh& mesh = _meshes[static_cast<std::size_t>(_items[start].mesh)];
            glBindVertexArray(mesh.vao);
            // Each glVertexAttribPointer call captures the buffer bound at that moment, so the
            // instance buffer has to be bound before the pointers below are set.
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.buffer);
            // Instance numbering restarts at 0 in each draw call, so the pointers themselves are
            // moved to the run's first instance: a run from item 5 starts 5 * sizeof(Instance)
            // bytes in.
            const std::size_t base = start * sizeof(Instance);
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + offsetof(Instance, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + offsetof(Instance, trim)));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + offsetof(Instance, params)));
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(stop - start));
            // Draw calls are counted in both passes, instances only in the main one, so a shadow
            // caster is not counted twice.
            ++_drawCalls;
            if (!shadowPass) _instancesDrawn += static_cast<int>(stop - start);
        }
        start = stop;
    }
    glBindVertexArray(0);
}

Matrix4x4 SceneRenderer::LightViewProjection(const ViewState& view, Vector3 towardsSun) const {
    // Builds an orthographic box around the ground ahead of the camera, seen from the sun. It
    // depends only on the view, the sun's direction and the map size, so Draw and DrawGathered get
    // the same matrix from separate calls.
    Vector3 forward = view.rotation * math::Forward();
    // The focus: where the view meets the ground, at most a shadow box ahead.
    float ahead =
        forward.y < -0.05f ? std::min(-view.position.y / forward.y, kShadowHalfExtent) : kShadowHalfExtent;
    // A camera 10 m up with forward.y of -0.5 meets the ground 20 m ahead, so the focus lies 16 m
    // along the view. A level or upward view never meets it and uses 38 m, giving a focus at 30.4
    // m.
    Vector3 focus = view.position + forward * ahead * 0.8f;
    // lookAt breaks down when its up vector is parallel to the view direction, so a sun almost
    // straight overhead or below uses another axis.
    Vector3 up = std::abs(towardsSun.y) > 0.99f ? math::Forward() : math::Up();
    Matrix4x4 lightView = glm::lookAt(focus + towardsSun * (kShadowDepth * 0.5f), focus, up);
    // Snap to whole shadow texels so edges do not crawl as the camera moves.
    float texel = 2 * kShadowHalfExtent / static_cast<float>(_shadowSize);
    // The world origin serves as the fixed reference. With a 2000-texel map a texel is 0.038 m; an
    // origin at x = 1.000 leaves a remainder of 0.012 and is shifted to 0.988, exactly 26 texels.
    // The texel grid thus stays fixed to the world while the camera moves, as long as the sun's
    // direction does not change.
    Vector4 origin = lightView * Vector4(0, 0, 0, 1);
    Vector2 snap(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
    lightView = glm::translate(Matrix4x4(1), Vector3(-snap, 0)) * lightView;
    Matrix4x4 projection = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent,
                                      kShadowHalfExtent, 1.0f, kShadowDepth);
    return projection * lightView;
}

// Puts back the framebuffer, viewport and scissor test it found. Depth, culling and program state
// are left changed, and DrawGathered sets what it needs of them afterwards.
void SceneRenderer::DrawShadows(const Matrix4x4& lightViewProjection) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The frame may be drawn offscreen (a post-processing look): come back to that target.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    // The frame's scissor (the letterboxed picture) would clip the map to a corner, and the last
    // frame's interface pass leaves depth testing off, without which no depth is written: this pass
    // sets the state it needs instead of inheriting it.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a triangle write depth, so thin or open meshes cast shadows whichever way they
    // face the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, in addition to the
    // shader's own bias against self-shadowing.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(glGetUniformLocation(_shadowProgram, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    // Only the opaque range is drawn, so translucent items cast no shadow even if their flag is
    // set.
    DrawItems(0, _opaqueCount, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Without a sun light in the scene a fixed direction and a warm colour stand in, with shadows on.
// A strength of 0.65 means that a fully shadowed point keeps 0.35 of the sun's light.
SceneRenderer::Sun SceneRenderer::CurrentSun() {
    const Light* sun = Light::sun();
    Sun result;
    result.towards = sun ? -sun->transform().forward() : glm::normalize(Vector3(-0.45f, 0.8f, -0.4f));
    result.color = ToVector(sun ? sun->color : Color{1, 0.95f, 0.84f, 1}, sun ? sun->intensity : 1.0f);
    result.shadowStrength = sun && sun->shadows == LightShadows::None ? 0.0f : 0.65f;
    return result;
}

// Returns false without touching GL state when the sky colour's alpha is zero, so the caller knows
// that the background is still to be filled.
bool SceneRenderer::DrawSky(const ViewState& view) {
    const RenderLook& look = RenderSettings::look();
    if (look.skyTopColor.a <= 0) return false;
    const Sun sun = CurrentSun();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_skyProgram);
    auto uniform = [&](const char* name) { return glGetUniformLocation(_skyProgram, name); };
    // The inverse takes the corners of the far plane back to world space, where the shader derives
    // a viewing direction for each pixel.
    const Matrix4x4 inverse = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(uniform("uHorizon"), 1, glm::value_ptr(ToVector(look.fogColor)));
    glUniform3fv(uniform("uTop"), 1, glm::value_ptr(ToVector(look.skyTopColor)));
    glUniform3fv(uniform("uTowardsSun"), 1, glm::value_ptr(sun.towards));
    glUniform3fv(uniform("uSunColor"), 1, glm::value_ptr(sun.color));
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes are turned back on because a depth clear obeys this mask too. The depth test
    // itself stays off until DrawGathered enables it.
    glDepthMask(GL_TRUE);
    return true;
}

// Both counters restart here and in DrawPicture, so they describe the latest of these calls; the
// sky's draw is not counted.
void SceneRenderer::Draw(const ViewState& view, float interpolation, float time) {
    _drawCalls = 0;
    _instancesDrawn = 0;
    Gather(view, LightViewProjection(view, CurrentSun().towards), interpolation);
    DrawGathered(view, time, true);
}

// Reuses the lists of the scene path and overwrites what they held. Parts are neither culled nor
// interpolated, and they cast no shadows.
void SceneRenderer::DrawPicture(const SpritePicture& picture, const ViewState& view) {
    _drawCalls = 0;
    _instancesDrawn = 0;
    _items.clear();
    _scratchInstances.clear();
    for (const PicturePart& part : picture.parts) {
        const int mesh = MeshIndex(part.shape, part.segments, part.model);
        if (mesh < 0) continue;
        Instance instance;
        std::memcpy(instance.model, glm::value_ptr(part.transform), sizeof(instance.model));
        CopyColor(instance.color, part.color);
        CopyColor(instance.trim, part.trimColor);
        instance.params[0] = instance.params[1] = 0;
        instance.params[2] = static_cast<float>(MaterialKind::Lit);
        instance.params[3] = 0;
        // No key carries the translucent bit, so each part is drawn with blending off and depth
        // writes on, whatever its alpha; that alpha goes to the target as it is.
        _items.push_back(
            {static_cast<std::uint64_t>(mesh) << 32, mesh, static_cast<int>(_scratchInstances.size())});
        _scratchInstances.push_back(instance);
    }
    SortAndUpload();
    DrawGathered(view, 0, false);
}

// Expects _items sorted and uploaded by SortAndUpload. An empty list returns before any GL state
// is changed.
void SceneRenderer::DrawGathered(const ViewState& view, float time, bool allowShadows) {
    if (_items.empty()) return;

    const Sun sun = CurrentSun();
    const Vector3 towardsSun = sun.towards;
    const float shadowStrength = allowShadows ? sun.shadowStrength : 0.0f;
    Matrix4x4 lightViewProjection = LightViewProjection(view, towardsSun);
    bool shadows = _shadowFramebuffer && shadowStrength > 0;
    // The shadow pass comes first because the lit shader samples its result, and because it
    // switches off culling and changes the program, which are set again below.
    if (shadows) DrawShadows(lightViewProjection);

    const RenderLook& look = RenderSettings::look();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips Z (the engine looks along +Z), which turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    glUseProgram(_litProgram);
    auto uniform = [&](const char* name) { return glGetUniformLocation(_litProgram, name); };
    glUniformMatrix4fv(uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniformMatrix4fv(uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(uniform("uTowardsSun"), 1, glm::value_ptr(towardsSun));
    glUniform3fv(uniform("uSunColor"), 1, glm::value_ptr(sun.color));
    glUniform3fv(uniform("uSkyAmbient"), 1, glm::value_ptr(ToVector(look.ambientSkyColor)));
    glUniform3fv(uniform("uGroundAmbient"), 1, glm::value_ptr(ToVector(look.ambientGroundColor)));
    glUniform3fv(uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(uniform("uFogColor"), 1, glm::value_ptr(ToVector(look.fogColor)));
    glUniform3f(uniform("uFog"), look.fogStartDistance, look.fogEndDistance, look.fog ? 1.0f : 0.0f);
    glUniform1f(uniform("uTime"), time);
    // A strength of 0 makes Lightness return 1, full sun. This covers a missing shadow
    // framebuffer, whose texture holds no usable depth.
    glUniform1f(uniform("uShadowStrength"), shadows ? shadowStrength : 0.0f);
    // The size of a shadow texel in metres, by which the shader pushes its lookup point off the
    // surface.
    glUniform1f(uniform("uShadowTexel"), 2 * kShadowHalfExtent / static_cast<float>(_shadowSize));
    glUniform1f(uniform("uExposure"), look.exposure);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glUniform1i(uniform("uShadowMap"), 0);

    // Opaque items fill the depth buffer first, so that translucent ones behind them fail the
    // depth test.
    glDisable(GL_BLEND);
    DrawItems(0, _opaqueCount, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent items are still tested against depth but do not write it, so they cannot hide
    // one another and simply blend in sorted order.
    glDepthMask(GL_FALSE);
    // Translucent walls show both sides.
    glDisable(GL_CULL_FACE);
    DrawItems(_opaqueCount, _items.size(), false);
    // Depth writes and the winding order return to GL's defaults, which the next depth clear and
    // other passes may count on. Blending stays on and culling off.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

}  // namespace platform
