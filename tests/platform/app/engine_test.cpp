// One engine at a time: a second one is refused and leaves the running one exactly as it was,
// and each engine's run state starts fresh.
#include "platform/app/engine.h"

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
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

}  // namespace
}  // namespace platform
