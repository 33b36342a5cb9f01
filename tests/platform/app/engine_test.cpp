// One engine at a time: a second one is refused and leaves the running one exactly as it was,
// and each engine's run state starts fresh.
#include "platform/app/engine.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/sdk/run_state.h"
#include "platform/store/player_prefs.h"

namespace platform {
namespace {

struct Counter {
    int value = 0;
};

TEST(EngineTest, ASecondEngineIsRefusedAndLeavesTheRunningOneAlone) {
    Engine first{EngineOptions{}};
    Ref<GameObject> kept = &SceneManager::GetActiveScene().CreateGameObject("Kept");
    PlayerPrefs::SetInt("coins", 153);
    RunState<Counter>().value = 7;
    first.RunFrames(2);
    {
        LogCapture log;
        Engine second{EngineOptions{}};
        EXPECT_NE(second.startError(), "");
        EXPECT_EQ(log.Count(LogLevel::Error, "A second Engine was refused"), 1u);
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
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    Engine next{EngineOptions{}};
    EXPECT_EQ(next.startError(), "");
    EXPECT_EQ(RunState<Counter>().value, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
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
