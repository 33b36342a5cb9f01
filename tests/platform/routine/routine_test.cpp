/*
 * Runs coroutines owned by components and checks on which frame each wait resumes and when a
 * routine ends. StartRoutine runs the body up to its first wait at once, and later steps come from
 * engine frames of 0.02 s. Routines record frame numbers or counters, so the expected values can
 * be worked out by counting frames. Several tests end by asking RoutineScheduler::Count for zero,
 * to show that stopped and finished routines leave nothing behind.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/scene_manager.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class Sequencer : public Component {
public:
    std::vector<std::string> log;
    bool gate = false;

    Routine Child() {
        log.push_back("child-begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    Routine Main() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.1f};
        log.push_back("waited@" + std::to_string(Time::frameCount()));
        // The child starts in the frame that reaches this line, and Main resumes in the frame that
        // ends the child; neither handover costs a frame.
        co_await Child();
        log.push_back("after-child@" + std::to_string(Time::frameCount()));
        // The predicate reads this component through the captured pointer, so the component has to
        // live as long as the wait does.
        co_await WaitUntil{[this] { return gate; }};
        log.push_back("gate@" + std::to_string(Time::frameCount()));
    }
};

using RoutineTest = EngineTest;

TEST_F(RoutineTest, WaitsInGameTimeFramesChildrenAndPredicates) {
    auto& sequencer = scene().CreateGameObject("S").AddComponent<Sequencer>();
    engine.Frame();  // frame 1
    // "begin" is stamped with frame 1 although that frame has already run, because the first step
    // happens inside this call.
    sequencer.StartRoutine(sequencer.Main());
    engine.RunFrames(10);  // frames 2..11; 0.1 s is five 0.02 s frames
    // Frame 11 is over by now, so the predicate first sees true in frame 12.
    sequencer.gate = true;
    engine.Frame();
    EXPECT_EQ(sequencer.log, (std::vector<std::string>{"begin@1", "waited@6", "child-begin@6", "child-end@7",
                                                       "after-child@7", "gate@12"}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StoppedByDeactivationDestroyAndStopRoutine) {
    struct Ticker : Component {
        int ticks = 0;
        // A counter outside the component, because the component can't be read once its object has
        // been destroyed.
        int* external = nullptr;
        Routine Tick() {
            for (;;) {
                ++ticks;
                if (external) ++*external;
                co_await NextFrame{};
            }
        }
    };
    int destroyedTicks = 0;
    GameObject& first = scene().CreateGameObject("A");
    GameObject& second = scene().CreateGameObject("B");
    GameObject& third = scene().CreateGameObject("C");
    auto& a = first.AddComponent<Ticker>();
    auto& b = second.AddComponent<Ticker>();
    auto& c = third.AddComponent<Ticker>();
    b.external = &destroyedTicks;
    a.StartRoutine(a.Tick());
    b.StartRoutine(b.Tick());
    RoutineHandle handle = c.StartRoutine(c.Tick());
    // One tick at the start and one in each of these two frames make 3. The deactivated and the
    // stopped routine stay at 3.
    engine.RunFrames(2);
    first.SetActive(false);
    Destroy(&second);
    c.StopRoutine(handle);
    engine.RunFrames(3);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(c.ticks, 3);
    EXPECT_EQ(destroyedTicks, 4);  // the frame of the Destroy still runs it
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

// A stopped routine ends at once, whatever else runs: what it holds is let go in the call that stops
// it (another routine's start, a frame later, is no part of it), and a routine that ends on its first
// step ends within its start.
TEST_F(RoutineTest, StoppedAndFinishedRoutinesLetGoOfWhatTheyHoldAtOnce) {
    struct Holder : Component {
        // The pointer is taken by value, so a running routine holds a second reference and a use
        // count of 1 shows that it has let go.
        Routine Hold(std::shared_ptr<int> held, bool forever) {
            while (forever) co_await NextFrame{};
            held.reset();
        }
    };
    auto& holder = scene().CreateGameObject("H").AddComponent<Holder>();
    auto byHandle = std::make_shared<int>(1);
    auto byStopAll = std::make_shared<int>(2);
    auto onFirstStep = std::make_shared<int>(3);
    std::vector<RoutineHandle> others;
    // These fifty stay running, so stopping one handle has to find the right routine among many.
    for (int i = 0; i < 50; ++i) others.push_back(holder.StartRoutine(holder.Hold(nullptr, true)));
    RoutineHandle handle = holder.StartRoutine(holder.Hold(byHandle, true));
    engine.Frame();
    holder.StopRoutine(handle);
    EXPECT_EQ(byHandle.use_count(), 1) << "StopRoutine";
    EXPECT_FALSE(RoutineScheduler::IsRunning(handle));
    holder.StartRoutine(holder.Hold(onFirstStep, false));
    EXPECT_EQ(onFirstStep.use_count(), 1) << "a routine that ended on its first step";
    holder.StartRoutine(holder.Hold(byStopAll, true));
    // The routine stopped by handle and the one that ended on its first step are already gone,
    // leaving the 50 and the newest: 51.
    EXPECT_EQ(RoutineScheduler::Count(), others.size() + 1);
    holder.StopAllRoutines();
    EXPECT_EQ(byStopAll.use_count(), 1) << "StopAllRoutines";
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    struct Waiter : Component {
        bool done = false;
        Routine Wait() {
            co_await WaitForSecondsRealtime{0.1f};
            done = true;
        }
    };
    auto& waiter = scene().CreateGameObject("W").AddComponent<Waiter>();
    Time::SetTimeScale(0);
    waiter.StartRoutine(waiter.Wait());
    // Game time stands still at scale 0, yet the real-time wait advances 0.02 s a frame: 4 frames
    // give 0.08 s, short of 0.1, and 6 give 0.12.
    engine.RunFrames(4);
    EXPECT_FALSE(waiter.done);
    engine.RunFrames(2);
    EXPECT_TRUE(waiter.done);
}

}  // namespace
