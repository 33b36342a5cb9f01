/*
 * Builds small object trees in the fixture's scene and checks how poses, cached matrices, lookups,
 * messages and scene changes behave across them. The pose tests use a quarter turn, so that each
 * expected position is an exact swap of axes that can be worked out by hand. Two local components
 * support the rest: one exists only to be found by type, the other counts the messages it gets.
 * The last test breaks contracts on purpose, looking for the log line and the harmless result,
 * then for the stop when assertions are on.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class Marker : public Component {};
class Receiver : public Component {
public:
    int hits = 0;
    void SafeZoneEnter() { ++hits; }
};

// SendMessage is given a string, so the name bound here must match the one used in the message
// test below.
VANTOR_REGISTER_COMPONENT(Receiver) {
    type.Method("SafeZoneEnter", &Receiver::SafeZoneEnter);
}

using HierarchyTest = EngineTest;

// The tolerance is absolute and applies to each component, which suits the coordinates here, none
// larger than about 30.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, WorldPoseFollowsParentAndReparentingKeepsIt) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 2});
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(math::Euler(0, 90, 0));
    // The quarter turn about Y takes +Z to +X, so the local offset (0, 0, 2) becomes (2, 0, 0) and
    // is added to the parent's 10.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    // Detaching keeps the world pose, so the local pose has to take over what the parent
    // contributed.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {12, 0, 0});
    EXPECT_EQ(scene().roots().size(), 2u);
}

// The world-to-local matrix is kept between changes: it must follow every move up the chain.
TEST_F(HierarchyTest, WorldToLocalFollowsMovesOfTheParent) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 2});
    // This query also fills the kept matrix, so the next one fails if the parent's move does not
    // invalidate it.
    ExpectNear(child.transform().InverseTransformPoint({0, 0, 3}), {0, 0, 1});
    parent.transform().SetPositionAndRotation({10, 0, 0}, math::Euler(0, 90, 0));
    ExpectNear(child.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});
    child.transform().SetPositionAndRotation({10, 0, 5}, math::Euler(0, 90, 0));
    // The world offset from the parent is (0, 0, 5); undoing the quarter turn takes +Z to -X,
    // giving (-5, 0, 0).
    ExpectNear(child.transform().localPosition(), {-5, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    // Only the parent's position changes. Its turn stays, so the local (-5, 0, 0) still maps to
    // (0, 0, 5).
    parent.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {0, 0, 5});
    ExpectNear(child.transform().InverseTransformPoint({0, 0, 5}), {0, 0, 0});
}

TEST_F(HierarchyTest, EulerRoundTripAndAxesFollowYUpZForward) {
    Vector3 angles = math::EulerAngles(math::Euler(30, 45, 10));
    ExpectNear(angles, {30, 45, 10});
    // Positive pitch looks down, and positive roll lifts the right side.
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * math::Right(), {0, 1, 0});
}

TEST_F(HierarchyTest, ChangeCountMovesForChildrenWhenTheParentMoves) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    auto before = child.transform().changeCount();
    parent.transform().SetPosition({1, 2, 3});
    EXPECT_GT(child.transform().changeCount(), before);
}

TEST_F(HierarchyTest, LookupsSearchSelfThenChildrenAndSkipInactive) {
    GameObject& root = scene().CreateGameObject("Root");
    GameObject& a = scene().CreateGameObject("A", &root.transform());
    GameObject& b = scene().CreateGameObject("B", &a.transform());
    Marker& marker = b.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &marker);
    // The upward search starts at the object itself: the marker sits on b, not on one of its
    // parents.
    EXPECT_EQ(b.GetComponentInParent<Marker>(), &marker);
    EXPECT_EQ(root.transform().Find("A/B"), &b.transform());
    // The marker's own object is not touched; it drops out of the lookups because an ancestor is
    // inactive.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    b.tag = "Player";
    a.SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
}

TEST_F(HierarchyTest, SendMessageReachesOnlyThatObjectsReceivers) {
    GameObject& first = scene().CreateGameObject("First");
    GameObject& second = scene().CreateGameObject("Second");
    auto& one = first.AddComponent<Receiver>();
    auto& two = second.AddComponent<Receiver>();
    EXPECT_TRUE(first.SendMessage("SafeZoneEnter"));
    // The object has a receiver, but nothing is registered under this name, so the call reports
    // that nobody took it.
    EXPECT_FALSE(first.SendMessage("Unknown"));
    EXPECT_EQ(one.hits, 1);
    EXPECT_EQ(two.hits, 0);
}

TEST_F(HierarchyTest, DontDestroyOnLoadSurvivesASceneChange) {
    GameObject& keeper = scene().CreateGameObject("Keeper");
    GameObject& other = scene().CreateGameObject("Other");
    // The scene change destroys the second object, after which its plain reference must not be
    // used; the Ref can still be asked.
    Ref<GameObject> keeperRef(&keeper), otherRef(&other);
    DontDestroyOnLoad(keeper);
    SceneManager::CreateScene("next");
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(GameObject::Find("Keeper"), &keeper);
}

}  // namespace

// A call that breaks its contract logs its error line and returns the safe default in every
// build; with debug assertions on it stops the program unless the test expects the failure.
TEST_F(HierarchyTest, BrokenPreconditionsLogReturnTheSafeDefaultAndAssertInDebugBuilds) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    const struct {
        const char* line;
        std::function<void()> call;
    } cases[] = {
        {"child index out of range", [&] { EXPECT_EQ(parent.transform().GetChild(1), nullptr); }},
        {"cannot become a child of its own descendant",
         [&] {
             // Accepting this would close a loop between the two, so the parent must remain a
             // root.
             parent.transform().SetParent(&child.transform());
             EXPECT_EQ(parent.transform().parent(), nullptr);
         }},
        {"A Transform cannot be destroyed on its own",
         [&] {
             Destroy(&child.transform());
             // A frame runs before the check, so that a destruction put off to the end of the
             // frame would show.
             engine.Frame();
             EXPECT_TRUE(child.IsAlive());
         }},
        {"Time scale must be", [&] { Time::SetTimeScale(-1); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        {
            // Both helpers live only in this inner block. The expectation must be gone before the
            // death check, or the failure would be tolerated there instead of stopping the
            // program.
            LogCapture log;
            ExpectPreconditionFailures expected;
            row.call();
            EXPECT_EQ(expected.count(), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, row.line), 1u);
        }
        if constexpr (Debug::kAssertionsOn) {
            // The call runs in a child process, so its death leaves this one able to go on to the
            // next row.
            EXPECT_DEATH(row.call(), "precondition failed");
        }
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
