/*
 * Checks the mesh renderer's settings as loaded from a template and as resolved at the time of
 * use. Trim colour and segment count are read through Effective methods, which put a fallback in
 * place of a value that was left unset or is out of range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using MeshRendererTest = EngineTest;

// The final check takes the unit cube's corner at 0.5 through the matrix: 0.5 * 4 = 2, 0.5 + 0.5 *
// 1 = 1 and 0.5 * 6 = 3.
TEST_F(MeshRendererTest, ShapeColourAndMaterialComeFromTemplates) {
    Template source("test/ramp", nlohmann::json::parse(R"({"name": "Ramp", "components": [
        {"type": "MeshRenderer", "shape": "Ramp", "size": [4, 1, 6], "center": [0, 0.5, 0],
         "color": [0.9, 0.5, 0.2, 1], "trimColor": [0.5, 0.3, 0.1, 1], "material": "Water",
         "segments": 5, "castShadows": false, "textureOffset": [0.25, 0]}]})"));
    // Must exist before Instantiate, or errors logged while loading would be missed.
    LogCapture capture;
    GameObject* object = Instantiate(&source);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u);
    const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, MeshShape::Ramp);
    EXPECT_EQ(renderer->size, Vector3(4, 1, 6));
    EXPECT_EQ(renderer->material, MaterialKind::Water);
    EXPECT_EQ(renderer->EffectiveTrimColor(), (Color{0.5f, 0.3f, 0.1f, 1}));
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_EQ(renderer->textureOffset, Vector2(0.25f, 0));
    // The unit shape is placed on the centre and stretched to the size.
    EXPECT_EQ(Vector3(renderer->ShapeMatrix() * Vector4(0.5f, 0.5f, 0.5f, 1)), Vector3(2, 1, 3));
}

TEST_F(MeshRendererTest, DefaultsTrimAndSegmentsInEffect) {
    GameObject& object = scene().CreateGameObject("Thing");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer.EffectiveTrimColor(), renderer.color)
        << "no trim alpha: the trim faces take the colour";
    EXPECT_EQ(renderer.EffectiveSegments(), 0) << "a box has no round sides";
    struct Case {
        MeshShape shape;
        int segments;
        int expected;
    };
    // Zero or less picks the shape's own default, 16 for a cylinder and 12 for a wheel. Other
    // counts are held between 3 and 64, so 1 becomes 3, 500 becomes 64 and 8 stays.
    const Case cases[] = {{MeshShape::Cylinder, 0, 16},
                          {MeshShape::Wheel, -2, 12},
                          {MeshShape::Sphere, 1, 3},
                          {MeshShape::Cylinder, 500, 64},
                          {MeshShape::Wheel, 8, 8}};
    for (const Case& c : cases) {
        renderer.shape = c.shape;
        renderer.segments = c.segments;
        EXPECT_EQ(renderer.EffectiveSegments(), c.expected) << static_cast<int>(c.shape) << " " << c.segments;
    }
    // A colour alpha below 1 is enough to make the renderer translucent; the material is left
    // alone.
    renderer.color.a = 0.5f;
    EXPECT_TRUE(renderer.IsTranslucent());
}

}  // namespace
