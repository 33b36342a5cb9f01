// Zone membership: the agent's events and their order, a zone's notifications reaching the
// collider's own object through real trigger volumes (the last collider's report wins), inactive
// zones, the stub agent, and the shape following the radius.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "round/safe_zone_data.h"
#include "round/stub_safe_zone_agent.h"
#include "support/engine_fixture.h"
#include "vehicles/safe_zone_agent.h"

using namespace platform;

namespace {

class ZoneMembershipTest : public EngineTest {
protected:
    // A 10 x 4 x 10 zone volume centred at the origin.
    SafeZoneData& MakeZone() {
        GameObject& zone = scene().CreateGameObject("Zone");
        auto& volume = zone.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {10, 4, 10};
        GameObject& shape = scene().CreateGameObject("Shape", &zone.transform());
        auto& data = zone.AddComponent<SafeZoneData>();
        data.ZoneTransform = &shape.transform();
        return data;
    }
    // A floating kinematic car whose collider object carries the agent.
    SafeZoneAgent& MakeCar(Vector3 position, GameObject** root = nullptr) {
        GameObject& car = scene().CreateGameObject("Car");
        car.transform().SetPosition(position);
        auto& body = car.AddComponent<RigidBody>();
        body.isKinematic = true;
        GameObject& collider = scene().CreateGameObject("Collider", &car.transform());
        collider.AddComponent<BoxCollider>().size = {2, 1, 4};
        if (root) *root = &car;
        return collider.AddComponent<SafeZoneAgent>();
    }
};

TEST_F(ZoneMembershipTest, AgentOperationsSetTheStatusBeforeFiringAndNeverCheckThePreviousState) {
    GameObject& object = scene().CreateGameObject("Agent");
    auto& agent = object.AddComponent<SafeZoneAgent>();
    std::vector<std::string> heard;
    agent.OnSafeZoneEnter.AddListener(
        [&] { heard.push_back(agent.SafeZoneStatus ? "enter:in" : "enter:out"); });
    agent.OnSafeZoneExit.AddListener([&] { heard.push_back(agent.SafeZoneStatus ? "exit:in" : "exit:out"); });
    agent.OnFloorEnter.AddListener([&] { heard.push_back(agent.SafeZoneStatus ? "floor:in" : "floor:out"); });
    agent.SafeZoneEnter();
    agent.SafeZoneEnter();
    agent.FloorEnter();
    agent.SafeZoneExit();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter:in", "enter:in", "floor:out", "exit:out", "exit:out"}));
}

TEST_F(ZoneMembershipTest, ACarDrivingThroughIsInsideOnlyWhileInTheVolume) {
    MakeZone();
    GameObject* root = nullptr;
    SafeZoneAgent& agent = MakeCar({-20, 0, 0}, &root);
    int enters = 0;
    agent.OnSafeZoneEnter.AddListener([&] { ++enters; });
    engine.RunFrames(2);
    EXPECT_FALSE(agent.SafeZoneStatus);
    root->transform().SetPosition({0, 0, 0});
    engine.RunFrames(2);
    EXPECT_TRUE(agent.SafeZoneStatus);
    root->transform().SetPosition({20, 0, 0});
    engine.RunFrames(2);
    EXPECT_FALSE(agent.SafeZoneStatus);
    EXPECT_EQ(enters, 1);
}

TEST_F(ZoneMembershipTest, TwoCollidersStraddlingTheEdgeCountOutsideOnceOneLeaves) {
    MakeZone();
    GameObject* root = nullptr;
    SafeZoneAgent& agent = MakeCar({0, 0, 0}, &root);
    // A second collider on the agent's object, 6 units ahead of the first.
    agent.gameObject().AddComponent<SphereCollider>().center = {0, 0, 6};
    root->transform().SetPosition({0, 0, -3});
    engine.RunFrames(2);
    ASSERT_TRUE(agent.SafeZoneStatus);
    // The sphere leaves at z > 5 while the box stays inside.
    root->transform().SetPosition({0, 0, 0.5f});
    engine.RunFrames(2);
    EXPECT_FALSE(agent.SafeZoneStatus) << "the last notification wins; the agent keeps no count";
}

TEST_F(ZoneMembershipTest, AnInactiveZoneReportsNothingAndDeactivatingReportsNoExit) {
    SafeZoneData& zone = MakeZone();
    zone.gameObject().SetActive(false);
    SafeZoneAgent& agent = MakeCar({0, 0, 0});
    engine.RunFrames(3);
    EXPECT_FALSE(agent.SafeZoneStatus);
    zone.gameObject().SetActive(true);
    engine.RunFrames(2);
    ASSERT_TRUE(agent.SafeZoneStatus);
    zone.gameObject().SetActive(false);
    engine.RunFrames(3);
    EXPECT_TRUE(agent.SafeZoneStatus);
}

TEST_F(ZoneMembershipTest, TheStubTakesTheNotificationsAndTheParentsAgentHearsNothing) {
    MakeZone();
    GameObject* root = nullptr;
    SafeZoneAgent& agent = MakeCar({30, 0, 0}, &root);
    // The body object gets a collider of its own with a stub: the zone's notice goes to it alone.
    root->AddComponent<SphereCollider>();
    root->AddComponent<StubSafeZoneAgent>();
    agent.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    root->transform().SetPosition({0, 0, 0});
    engine.RunFrames(2);
    EXPECT_FALSE(agent.SafeZoneStatus);
    EXPECT_TRUE(root->SendMessage("SafeZoneEnter")) << "the stub handles the notification";
}

TEST_F(ZoneMembershipTest, TheShapeFollowsTheRadiusOnlyWhileEnabled) {
    SafeZoneData& zone = MakeZone();
    zone._safeZoneScale = {1, 3, 1};
    zone.Radius = 12;
    engine.Frame();
    EXPECT_EQ(zone.ZoneTransform->localScale(), Vector3(1, 1, 1));
    zone.IsEnabled = true;
    engine.Frame();
    EXPECT_EQ(zone.ZoneTransform->localScale(), Vector3(12, 3, 12));
    EXPECT_EQ(zone._safeZoneScale, Vector3(12, 3, 12));
}

}  // namespace
