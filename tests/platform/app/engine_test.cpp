// One engine at a time: a second one is refused and leaves the running one exactly as it was,
// and each engine's run state starts fresh.
#include "platform/app/engine.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/run/engine_owned.h"
#include "platform/sdk/run_state.h"
#include "platform/store/player_prefs.h"

namespace platform {
namespace {

// RunState is looked up by type, so this local type gets a slot of its own; a value of 0 means
// fresh.
struct Counter {
    int value = 0;
};

TEST(EngineTest, ASecondEngineIsRefusedAndLeavesTheRunningOneAlone) {
    Engine first{EngineOptions{}};
    // The handle tests as false once its object is gone, which would show that the second engine
    // had torn down the scene.
    Ref<GameObject> kept = &SceneManager::GetActiveScene().CreateGameObject("Kept");
    PlayerPrefs::SetInt("coins", 153);
    RunState<Counter>().value = 7;
    first.RunFrames(2);
    {
        LogCapture log;
        Engine second{EngineOptions{}};
        EXPECT_NE(second.startError(), "");
        EXPECT_EQ(log.Count(LogLevel::Error, "A second Engine was refused"), 1u);
        // These calls must do nothing on a refused engine: the frame count stays at the first
        // engine's 2, and the first engine can still step to 3 afterwards.
        second.RunFrames(5);
        second.SetPaused(true);
        EXPECT_EQ(Time::frameCount(), 2) << "the refused engine runs no frame";
    }
    EXPECT_EQ(Engine::Current(), &first);
    EXPECT_TRUE(kept) << "its scenes stay";
    EXPECT_EQ(PlayerPrefs::Bound(), &first.store()) << "its store stays bound";
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 153);
    EXPECT_EQ(RunState<Counter>().value, 7);
    first.Frame();
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST(EngineTest, EachEngineStartsWithAFreshRunState) {
    {
        Engine first{EngineOptions{}};
        RunState<Counter>().value = 4158;
        PlayerPrefs::SetInt("coins", 4158);
    }
    // Destroying the engine unbinds its store, so no preferences pointer outlives it.
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    Engine next{EngineOptions{}};
    EXPECT_EQ(next.startError(), "");
    EXPECT_EQ(RunState<Counter>().value, 0);
    // With default options nothing written by the first engine carries over to the next.
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

struct OlderValue {
    int value = 0;
};

// Goes before OlderValue, which it reads as it goes.
struct NewerValue {
    std::vector<int>* seenAtTeardown = nullptr;
    ~NewerValue() {
        const OlderValue* older = EngineOwnedIfCreated<OlderValue>();
        if (seenAtTeardown) seenAtTeardown->push_back(older ? older->value : -1);
    }
};

// The engine owns its services' state: it neither sees what ran before it without an engine nor
// leaves its own behind, and its values go newest first. The screen keeps the size a window gave it.
TEST(EngineTest, TheEngineOwnsItsServicesStateAndEndsItNewestFirst) {
    EngineOwned<OlderValue>().value = 5;
    Screen::SetSize(540, 960);
    std::vector<int> seenAtTeardown;
    {
        EngineOptions options;
        options.headless = false;
        Engine engine{options};
        EXPECT_EQ(EngineOwned<OlderValue>().value, 0);
        EXPECT_EQ(Screen::width(), 540);
        EngineOwned<OlderValue>().value = 9;
        EngineOwned<NewerValue>().seenAtTeardown = &seenAtTeardown;
        engine.Frame(0.1);
        EXPECT_EQ(Time::frameCount(), 1);
    }
    EXPECT_EQ(seenAtTeardown, std::vector<int>{9});
    EXPECT_EQ(EngineOwned<OlderValue>().value, 0) << "nor is the value from before the engine back";
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Screen::height(), 960);
}

// Taps made while the game is paused (the window lost focus) are dropped, not played when it goes
// on; a finger held when it paused is let go; taps after it goes on count again.
TEST(EngineTest, TapsWhilePausedAreDroppedAndAHeldPointerIsLetGo) {
    Engine engine{EngineOptions{}};
    int presses = 0;
    int releases = 0;
    auto frame = [&] {
        engine.Frame();
        presses += Input::GetMouseButtonDown(0) ? 1 : 0;
        releases += Input::GetMouseButtonUp(0) ? 1 : 0;
    };
    Input::InjectPointerDown({100, 100});
    frame();
    ASSERT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerMove({120, 100});  // queued when the focus goes
    engine.SetPaused(true);
    frame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the held pointer is let go";
    EXPECT_EQ(releases, 1);
    for (int tap = 0; tap < 6; ++tap) {
        Input::InjectPointerDown({200, 300});
        Input::InjectPointerUp({200, 300});
    }
    for (int i = 0; i < 4; ++i) frame();
    engine.SetPaused(false);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(presses, 1) << "no tap made while paused is replayed";
    Input::InjectPointerDown({200, 300});
    Input::InjectPointerUp({200, 300});
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace platform
