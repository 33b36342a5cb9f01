// Faces picked out of a face atlas, and a humanoid switched between its animator and ragdoll
// physics over its rig's bone map. The character is built from data, as the game's templates are.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "feedback/face_data.h"
#include "feedback/human_ragdoll.h"
#include "platform/anim/animator.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/random/random.h"
#include "platform/reflect/template.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Hips and Head carry a body and a collider; the left hand has a collider only; the rig also maps
// the jaw to a node that is not in the tree. The head has a body renderer and a face renderer.
const char* kCharacter = R"({
  "name": "Character", "position": [0, 3, 0],
  "components": [ { "type": "Animator", "humanBones": [
      { "bone": "Hips", "node": "@Hips" }, { "bone": "Head", "node": "@Hips/Head" },
      { "bone": "LeftHand", "node": "@Hips/LeftHand" } ] } ],
  "children": [ { "name": "Hips",
      "components": [ { "type": "RigidBody" }, { "type": "BoxCollider", "size": [0.6, 0.4, 0.4] } ],
      "children": [
        { "name": "Head", "position": [0, 0.8, 0],
          "components": [ { "type": "RigidBody" }, { "type": "SphereCollider", "radius": 0.3 },
                          { "type": "MeshRenderer", "shape": "Sphere" },
                          { "type": "MeshRenderer", "shape": "Plane" },
                          { "type": "FaceData", "SkinnedMeshRenderer": "@Hips/Head", "DefaultFace": [0.25, 0.5] } ] },
        { "name": "LeftHand", "position": [0.5, 0, 0], "components": [ { "type": "BoxCollider" } ] } ] } ]
})";

// Every test builds its own character from kCharacter, so changes made to bones or renderers in
// one test do not reach the next.
class FacesAndRagdollTest : public EngineTest {
protected:
    GameObject& Character() {
        // The template is built straight from the JSON text, so the tests need no asset file.
        Template character("tests/character", nlohmann::json::parse(kCharacter));
        int errors = 0;
        GameObject* root = Instantiate(&character, nullptr, errors);
        // A non-void helper cannot use ASSERT_EQ, so a template error is recorded as a failure
        // here and the test still runs on.
        EXPECT_EQ(errors, 0);
        return *root;
    }
    // The path is relative to `root` and must exist, because the found transform is dereferenced
    // at once.
    static GameObject& Child(GameObject& root, const char* path) {
        return root.transform().Find(path)->gameObject();
    }
};

TEST_F(FacesAndRagdollTest, RandomFacesAreAtlasCellsOnly) {
    // The sets drop repeats, so 400 draws collapse to the distinct columns and rows. If the four
    // columns are equally likely, missing one has a chance of about 4 × 0.75^400, which is
    // practically zero.
    std::set<float> columns, rows;
    for (int i = 0; i < 400; ++i) {
        Vector2 face = FacesTextureExtention::GetRandomFace(FacesTextureSettings{});
        columns.insert(face.x);
        rows.insert(face.y);
    }
    // Multiples of a quarter are exact in binary floating point, so the sets can be compared
    // without a tolerance.
    const std::set<float> cells{0.0f, 0.25f, 0.5f, 0.75f};
    EXPECT_EQ(columns, cells);
    EXPECT_EQ(rows, cells);
    // With 1, 1 as the last two settings a single draw must already give the origin, although the
    // first two values are not zero.
    EXPECT_EQ(FacesTextureExtention::GetRandomFace({0.5f, 0.125f, 1, 1}), Vector2(0, 0));
}

TEST_F(FacesAndRagdollTest, FaceStartsAsTheDefaultOnTheFaceMaterialThenARandomOneWhenAsked) {
    GameObject& head = Child(Character(), "Hips/Head");
    std::vector<MeshRenderer*> renderers;
    // The list is expected in template order: index 0 is the sphere that draws the body, index 1
    // the plane that draws the face.
    head.GetComponents(renderers);
    auto& face = *head.GetComponent<FaceData>();
    // The default face [0.25, 0.5] from the template is checked only after one frame has run.
    engine.Frame();
    EXPECT_EQ(renderers[1]->textureOffset, Vector2(0.25f, 0.5f)) << "material 1 shows the face";
    EXPECT_EQ(renderers[0]->textureOffset, Vector2(0, 0)) << "the body material is left alone";

    // Seeding twice with 7 replays the same random numbers, so the face drawn here must equal the
    // one the component draws below. An extra draw before the component picks its face would break
    // the match.
    Random::InitState(7);
    const Vector2 expected = FacesTextureExtention::GetRandomFace(face.FacesTextureSettings);
    Random::InitState(7);
    face.SetupRandomFaceForced();
    EXPECT_EQ(renderers[1]->textureOffset, expected);

    // The head has two renderers, so 0 and 1 are the valid ids and 2 is the first one out of
    // range.
    face.MaterialId = 2;
    // The capture has to exist before the call whose message it looks for.
    LogCapture capture;
    face.SetupFace({0.75f, 0.75f});
    EXPECT_TRUE(capture.Contains("has no material 2"));
    EXPECT_EQ(renderers[1]->textureOffset, expected);
    face.SkinnedMeshRenderer = nullptr;
    face.SetupFace({0.75f, 0.75f});  // no renderer: nothing to set
}

TEST_F(FacesAndRagdollTest, RagdollCollectsBonesWithBodyAndColliderAndSwitchesThemBothWays) {
    GameObject& character = Character();
    auto& animator = *character.GetComponent<Animator>();
    // The entry is added before the ragdoll is built, because the constructor already collects the
    // bones, as the next check shows.
    animator.humanBones.push_back({HumanBodyBones::Jaw, nullptr});
    HumanRagdoll ragdoll(animator);
    ASSERT_EQ(ragdoll.bones().size(), 2u) << "the hand (no body) and the unmapped jaw are skipped";
    EXPECT_EQ(ragdoll.bones()[0].Bone, HumanBodyBones::Hips);
    EXPECT_EQ(ragdoll.bones()[1].Bone, HumanBodyBones::Head);
    // While the animator drives the rig, each collected bone is kinematic with its collider off;
    // EnabledRagdoll flips both, and DisabledRagdoll puts both back.
    for (const HumanRagdollBone& bone : ragdoll.bones()) {
        EXPECT_TRUE(bone.Body->isKinematic) << "starts animated";
        EXPECT_FALSE(bone.Collider->enabled());
    }
    GameObject& hips = Child(character, "Hips");
    // The character stands at y = 3 and the hips have no offset of their own, so they stay at 3
    // unless gravity moves them.
    engine.RunFrames(20);
    EXPECT_NEAR(hips.transform().position().y, 3.0f, 1e-4f) << "animated bones do not fall";

    ragdoll.EnabledRagdoll();
    EXPECT_FALSE(animator.enabled());
    engine.RunFrames(20);
    EXPECT_LT(hips.transform().position().y, 2.5f) << "ragdoll bones fall under physics";
    for (const HumanRagdollBone& bone : ragdoll.bones()) {
        EXPECT_FALSE(bone.Body->isKinematic);
        EXPECT_TRUE(bone.Collider->enabled());
    }

    ragdoll.DisabledRagdoll();
    EXPECT_TRUE(animator.enabled());
    for (const HumanRagdollBone& bone : ragdoll.bones()) {
        EXPECT_TRUE(bone.Body->isKinematic);
        EXPECT_FALSE(bone.Collider->enabled());
    }
    // The static forms work on any controller and bone list; gone bones are skipped.
    std::vector<HumanRagdollBone> bones = ragdoll.bones();
    // The copied list still holds the head's entry after its object is gone, so the static call
    // below has to step over it and still switch the hips.
    DestroyImmediate(&Child(character, "Hips/Head"));
    // DisabledRagdoll has just turned the animator on, so finding it still enabled below shows
    // that this call left it alone.
    HumanRagdoll::EnabledRagdoll(nullptr, bones);
    EXPECT_FALSE(bones[0].Body->isKinematic);
    EXPECT_TRUE(animator.enabled()) << "no controller given, none switched";
}

}  // namespace
