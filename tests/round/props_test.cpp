// Arena props: a destructible prop set off once by the first collider of any kind (pieces made
// dynamic, or given convex colliders and bodies at run time so they fall), the rotation group,
// the one-shot trigger and the drift camera's points.
#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "round/destructible_data.h"
#include "round/drift_cam_data.h"
#include "round/drift_camera.h"
#include "round/rotation_group.h"
#include "round/simple_trigger_data.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Every test stands its objects on a box whose top face lies at y = 0 (centre -0.5, height 1), so
// a piece's y is its height above the ground. MakeProp builds a prop in one of its two forms and
// Bump supplies the collider that sets it off; the tests then step the engine and read the
// trigger, the bodies and the positions.
class PropsTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject& ground = scene().CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    }
    // A prop with a 4 x 4 x 4 trigger at the origin and two pieces stacked on the ground.
    DestructibleData& MakeProp(bool withBodies) {
        GameObject& prop = scene().CreateGameObject("Prop");
        auto& trigger = prop.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {4, 4, 4};
        // Centre 2 with height 4 makes the trigger reach from y = 0 to y = 4, so a bumper at
        // height 1 is inside it.
        trigger.center = {0, 2, 0};
        if (withBodies) prop.layer = LayerMask::NameToLayer("PropTriggers");
        auto& data = prop.AddComponent<DestructibleData>();
        data.Trigger = &trigger;
        data.RBExist = withBodies;
        for (int i = 0; i < 2; ++i) {
            GameObject& piece = scene().CreateGameObject("Piece" + std::to_string(i), &prop.transform());
            // Piece 0 starts at height 3 and piece 1 at 4.5, both clear of the ground, so a lower
            // height later on shows that the piece has fallen.
            piece.transform().SetLocalPosition({0, 3.0f + 1.5f * static_cast<float>(i), 0});
            auto& shape = piece.AddComponent<MeshRenderer>();
            // One box and one cylinder, so a convex collider has to be made for two different
            // shapes.
            shape.shape = i == 0 ? MeshShape::Box : MeshShape::Cylinder;
            if (withBodies) {
                // As the arenas carry them: the pieces on a layer their own trigger ignores.
                piece.layer = LayerMask::NameToLayer("Props");
                auto& body = piece.AddComponent<RigidBody>();
                // Kinematic bodies ignore gravity, which holds the pieces in the air until the
                // prop is set off.
                body.isKinematic = true;
                piece.AddComponent<BoxCollider>();
                data.RBParts.emplace_back(&body);
            } else {
                // This form hands over bare objects with a renderer only; the bodies and colliders
                // must appear when the prop is hit.
                data.Parts.emplace_back(&piece);
            }
        }
        return data;
    }
    // The kinematic body keeps the sphere where it is placed, so contact depends on the position
    // alone. The bumper is returned so that a test can destroy it before the pieces come down.
    GameObject& Bump(Vector3 position) {
        GameObject& bumper = scene().CreateGameObject("Bumper");
        bumper.transform().SetPosition(position);
        bumper.AddComponent<RigidBody>().isKinematic = true;
        bumper.AddComponent<SphereCollider>();
        return bumper;
    }
};

TEST_F(PropsTest, PiecesGetConvexCollidersAndBodiesAndFallOnce) {
    DestructibleData& prop = MakeProp(false);
    engine.RunFrames(20);
    GameObject& first = *prop.Parts[0];
    EXPECT_NEAR(first.transform().position().y, 3.0f, 1e-4f) << "nothing moves before the prop is hit";
    GameObject& bumper = Bump({0, 1, 0});
    engine.RunFrames(1);
    EXPECT_FALSE(prop.Trigger->enabled());
    // The bumper stands right under the pieces; left there, it would catch the first one before it
    // reached the ground.
    Destroy(&bumper);
    for (const auto& part : prop.Parts) {
        ASSERT_NE(part->GetComponent<RigidBody>(), nullptr);
        auto* collider = part->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->convex);
        EXPECT_NE(collider->ResolveMesh(), nullptr);
    }
    engine.RunFrames(150);
    EXPECT_LT(first.transform().position().y, 1.0f) << "the piece fell onto the ground";
    EXPECT_GT(first.transform().position().y, 0.2f) << "and rests on it: its hull collides";
    // A second bump adds nothing.
    Bump({0, 1, 0.5f});
    engine.RunFrames(2);
    // Counting the bodies, rather than looking for one, would expose a second set-off that added
    // another to the same piece.
    std::vector<RigidBody*> bodies;
    first.GetComponents(bodies);
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(PropsTest, ExistingBodiesAreMadeDynamic) {
    DestructibleData& prop = MakeProp(true);
    // The kinematic pieces stand inside the trigger, on a layer it ignores: they stay put.
    engine.RunFrames(150);
    EXPECT_TRUE(prop.Trigger->enabled());
    for (const auto& body : prop.RBParts) {
        EXPECT_TRUE(body->isKinematic);
        // The loop variable is a reference into the list, so its address minus that of the first
        // element is the index: 0 expects height 3, 1 expects 4.5. A copy would break this.
        EXPECT_NEAR(body->transform().position().y,
                    3.0f + 1.5f * static_cast<float>(&body - &prop.RBParts[0]), 1e-4f);
    }
    // An offset of 1.5 is within the trigger's half width of 2 but to the side of the column the
    // pieces fall down.
    GameObject& bumper = Bump({1.5f, 1, 1.5f});
    engine.RunFrames(1);
    Destroy(&bumper);
    engine.RunFrames(150);
    EXPECT_FALSE(prop.Trigger->enabled());
    for (const auto& body : prop.RBParts) {
        EXPECT_FALSE(body->isKinematic);
        // The limit is below both starting heights, 3 and 4.5, yet leaves room for one piece to
        // come to rest on the other.
        EXPECT_LT(body->transform().position().y, 2.5f);
    }
}

TEST_F(PropsTest, RotationGroupTurnsItsObjectsTowardsItsCentreOnce) {
    GameObject& group = scene().CreateGameObject("Group");
    group.transform().SetPosition({0, 0, 0});
    auto& rotation = group.AddComponent<RotationGroup>();
    GameObject& east = scene().CreateGameObject("East");
    east.transform().SetPosition({10, 0, 0});
    GameObject& north = scene().CreateGameObject("North");
    north.transform().SetPosition({0, 0, 10});
    rotation.Objects = {&east.transform(), &north.transform()};
    rotation.NeedRotate = true;
    engine.Frame();
    // From (10, 0, 0) the centre lies along (-1, 0, 0); the dot product of two unit vectors is 1
    // only when they point the same way.
    EXPECT_NEAR(glm::dot(east.transform().forward(), Vector3(-1, 0, 0)), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(north.transform().forward(), Vector3(0, 0, -1)), 1, 1e-4f);
    EXPECT_FALSE(rotation.NeedRotate);
    // Turned away by hand: a group still at work would turn it back to the centre in the next
    // frame.
    east.transform().SetRotation(math::Euler(0, 45, 0));
    engine.Frame();
    EXPECT_NEAR(east.transform().eulerAngles().y, 45, 1e-3f) << "only once";
}

TEST_F(PropsTest, OneShotTriggerFiresOnceForManyColliders) {
    GameObject& gate = scene().CreateGameObject("Gate");
    auto& trigger = gate.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {6, 6, 6};
    auto& data = gate.AddComponent<SimpleTriggerData>();
    data.Trigger = &trigger;
    int fired = 0;
    data.OnTriggerEnterEvent.AddListener([&] { ++fired; });
    // Both bumpers are inside before the first frame runs, so the single call must hold even for
    // contacts that arrive together.
    Bump({0, 1, 0});
    Bump({1, 1, 0});
    engine.RunFrames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(trigger.enabled());
}

TEST_F(PropsTest, DriftCameraTakesItsPointsAndFollowsThem) {
    GameObject& cameraObject = scene().CreateGameObject("DriftCam");
    auto& camera = cameraObject.AddComponent<DriftCamera>();
    // Without damping the camera is at its target after one frame, which allows the exact
    // comparison of positions below.
    camera.damping = 0;
    GameObject& look = scene().CreateGameObject("Look");
    look.transform().SetPosition({0, 0, 20});
    GameObject& follow = scene().CreateGameObject("Follow");
    follow.transform().SetPosition({0, 5, 0});
    // Nothing here hands the points to the camera; it must have picked them up by the end of one
    // frame.
    auto& points = scene().CreateGameObject("Points").AddComponent<DriftCamData>();
    points.LookAt = &look.transform();
    points.FollowAt = &follow.transform();
    engine.Frame();
    EXPECT_EQ(camera.LookAtTarget.get(), &look.transform());
    EXPECT_EQ(camera.PositionTarget.get(), &follow.transform());
    EXPECT_EQ(cameraObject.transform().position(), Vector3(0, 5, 0));
    // The camera sits at (0, 5, 0) and looks at (0, 0, 20), and the difference is (0, -5, 20).
    const Vector3 towards = glm::normalize(Vector3(0, -5, 20));
    EXPECT_NEAR(glm::dot(cameraObject.transform().forward(), towards), 1, 1e-4f);
}

}  // namespace
