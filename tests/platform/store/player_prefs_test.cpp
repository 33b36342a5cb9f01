/*
 * Exercises the static preference calls against a store owned by the test, then with nothing
 * bound. Calls go to the store bound last, so a value written on either side must be readable from
 * the other. The fixture captures the log to count errors.
 */
#include "platform/store/player_prefs.h"

#include <gtest/gtest.h>

#include "platform/log/debug.h"

namespace platform {
namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    // Stores are locals of the test bodies, so the pointer is cleared before another test could
    // reach a destroyed one.
    void TearDown() override { PlayerPrefs::Bind(nullptr); }
    LogCapture _log;
};

TEST_F(PlayerPrefsTest, ActsOnTheBoundStore) {
    MemoryStore store;
    PlayerPrefs::Bind(&store);
    EXPECT_EQ(PlayerPrefs::Bound(), &store);

    PlayerPrefs::SetInt("coins", 30);
    PlayerPrefs::SetString("skins", "0,2");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    EXPECT_EQ(store.GetInt("coins"), 30);
    EXPECT_EQ(store.GetString("skins"), "0,2");
    EXPECT_FALSE(store.HasKey("gone"));

    store.SetInt("clevel", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 8), 8);
    // The key holds the int 30, so a string read returns the caller's default, not "30".
    EXPECT_EQ(PlayerPrefs::GetString("coins", "kind differs"), "kind differs");
    EXPECT_TRUE(PlayerPrefs::HasKey("skins"));

    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(_log.Count(LogLevel::Error, ""), 0u);
}

TEST_F(PlayerPrefsTest, WithoutAStoreComplainsOnceAndStillKeepsValues) {
    PlayerPrefs::Bind(nullptr);
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    // Third call without a store, still one error.
    PlayerPrefs::Checkpoint();
    EXPECT_EQ(_log.Count(LogLevel::Error, "no store is bound"), 1u);

    MemoryStore store;
    PlayerPrefs::Bind(&store);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "the stand-in's values stay out of the real store";
    PlayerPrefs::Bind(nullptr);
    PlayerPrefs::HasKey("coins");
    EXPECT_EQ(_log.Count(LogLevel::Error, "no store is bound"), 2u) << "each unbound stretch is reported";
}

}  // namespace
}  // namespace platform
