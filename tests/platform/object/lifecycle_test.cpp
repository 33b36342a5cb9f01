/*
 * Pins down which component callbacks run, in what order and in which frame. Recorder writes every
 * callback it gets into a journal shared through g_journal, and tests compare that journal with an
 * exact list after stepping the engine. Many tests clear it midway so that the comparison covers
 * just the action under test. The last two tests build their own Engine and count fixed steps
 * instead, to check how frame time turns into physics steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/scene_manager.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Points at the running fixture's journal, which it does not own. It is null outside
// LifecycleTest, and Note then records nothing.
std::vector<std::string>* g_journal = nullptr;

class Recorder : public Component {
public:
    std::string label = "r";
    void Note(const char* what) {
        if (g_journal) g_journal->push_back(label + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// The journal is destroyed before the members of the EngineTest base. Resetting the pointer in
// TearDown keeps a callback during later engine teardown from writing into a dead vector.
class LifecycleTest : public EngineTest {
protected:
    std::vector<std::string> journal;
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
};

TEST_F(LifecycleTest, FrameOrderOfOneNewComponent) {
    GameObject& object = scene().CreateGameObject("A");
    object.AddComponent<Recorder>();
    engine.Frame();
    // One frame without an argument performs exactly one fixed step, so FixedUpdate appears once
    // and ahead of Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate",
                                                 "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutSecondAwakeOrStart) {
    GameObject& object = scene().CreateGameObject("A");
    object.AddComponent<Recorder>();
    engine.Frame();
    journal.clear();
    object.SetActive(false);
    engine.Frame();
    object.SetActive(true);
    // The frame run while inactive adds nothing. The journal is read before another frame, so no
    // per-frame callbacks follow OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnlyWhenActivated) {
    GameObject& parent = scene().CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    child.AddComponent<Recorder>();
    engine.Frame();
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    // Activating the parent runs Awake and OnEnable inside SetActive, without a frame. Start is
    // absent because it waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefReadsNullAfter) {
    GameObject& object = scene().CreateGameObject("A");
    Recorder& recorder = object.AddComponent<Recorder>();
    Ref<GameObject> objectRef(&object);
    Ref<Recorder> recorderRef(&recorder);
    engine.Frame();
    journal.clear();
    Destroy(&object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    engine.Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    // Queued for destruction, it gets no callback of the frame that ends with its destruction.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

// An object queued for destruction before its first frame (a duplicate singleton destroys itself
// in Awake) gets no Start and no per-frame callback, whichever way it was queued.
TEST_F(LifecycleTest, NothingQueuedForDestructionStartsOrUpdates) {
    struct Case {
        const char* name;
        void (*destroy)(GameObject& parent, GameObject& child, Recorder& recorder);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. All take
    // the same three arguments and use the one they destroy.
    const Case cases[] = {
        {"its object", [](GameObject&, GameObject& child, Recorder&) { Destroy(&child); }},
        {"an ancestor", [](GameObject& parent, GameObject&, Recorder&) { Destroy(&parent); }},
        {"the component", [](GameObject&, GameObject&, Recorder& recorder) { Destroy(&recorder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject& parent = scene().CreateGameObject("Parent");
        // Needed for the cleanup below: in the ancestor case the parent is already gone by then,
        // and the Ref yields null where the plain reference would dangle.
        Ref<GameObject> parentRef(&parent);
        GameObject& child = scene().CreateGameObject("Child", &parent.transform());
        Recorder& recorder = child.AddComponent<Recorder>();
        // A live neighbour keeps being called.
        UpdateOnly& neighbour = scene().CreateGameObject("Neighbour").AddComponent<UpdateOnly>();
        c.destroy(parent, child, recorder);
        engine.Frame();
        // Awake and OnEnable ran when the component was added, so they are still matched by
        // OnDisable and OnDestroy.
        EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
        EXPECT_EQ(neighbour.updates, 1);
        Destroy(&neighbour.gameObject());
        Destroy(parentRef.get());
        // Destroy only queues, so another frame is run to empty the scene before the next case
        // creates its objects.
        engine.Frame();
    }
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    Ref<GameObject> childRef(&child);
    // The immediate form acts within the call, so the checks need no frame in between.
    DestroyImmediate(&parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndStartWaitsForEnable) {
    GameObject& object = scene().CreateGameObject("A");
    Recorder& recorder = object.AddComponent<Recorder>();
    recorder.SetEnabled(false);
    engine.Frame();
    // Awake and OnEnable have already run when SetEnabled(false) is called, so disabling adds
    // OnDisable at once. Start stays pending across the frame and comes after the second OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    journal.clear();
    recorder.SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update",
                                                 "r:LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreDispatched) {
    GameObject& object = scene().CreateGameObject("A");
    auto& counter = object.AddComponent<UpdateOnly>();
    engine.RunFrames(3);
    EXPECT_EQ(counter.updates, 3);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextPhase) {
    // The flag limits the spawner to one Recorder; without it each later Update would add another
    // and fill the journal with extra entries.
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            gameObject().AddComponent<Recorder>();
        }
    };
    scene().CreateGameObject("A").AddComponent<Spawner>();
    engine.Frame();
    // The new component gets Awake and OnEnable inside AddComponent, but neither Start nor
    // LateUpdate in the frame that created it.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    engine.Frame();
    // Has to be fatal, since calling front() on an empty vector is undefined.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "r:Start");
}

TEST(FixedStepTest, HeadlessFrameIsExactlyOneFixedStepAndTimeScaleZeroStopsPhysicsTime) {
    Engine engine;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = SceneManager::GetActiveScene().CreateGameObject("A").AddComponent<Counter>();
    engine.RunFrames(50);
    EXPECT_EQ(counter.steps, 50);
    // 50 frames add up to 1 second, so a fixed step is 0.02 seconds.
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    Time::SetTimeScale(0);
    engine.RunFrames(10);
    EXPECT_EQ(counter.steps, 50);
    // Real time ignores the time scale: 10 more frames of 0.02 seconds take it from 1.0 to 1.2,
    // while the step count stays at 50.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.2, 1e-4);
}

TEST(FixedStepTest, LongStallIsCappedAtEightSteps) {
    Engine engine;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = SceneManager::GetActiveScene().CreateGameObject("A").AddComponent<Counter>();
    engine.Frame(0.0);
    // At 0.02 seconds a step, 5 seconds would call for 250 steps; the cap lets 8 run.
    engine.Frame(5.0);
    EXPECT_EQ(counter.steps, 8);
    engine.Frame(0.0);
    // The time beyond the cap must be dropped. If the backlog were kept, this frame would run
    // another batch and the count would go well past 9.
    EXPECT_LE(counter.steps, 9);
}

}  // namespace
