/*
 * Runs a ClipPlayer through small JSON clips and checks what a script would see: which clip is
 * playing, the alpha it writes to a CanvasGroup and the events an EventRecorder hears. The fixture
 * puts all three components on one object, and the tests then step the engine by hand. A frame is
 * 0.02 s here, since ten frames of the 0.3 s fade bring alpha to 2/3, so every frame count below
 * translates directly into clip time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/anim_fixture.h"
#include "platform/anim/clip_player.h"
#include "platform/log/debug.h"
#include "platform/ui/canvas.h"

using namespace platform;

namespace {

// ShowCancel names a next state so that a test can show the player ignores it. Its event sits at
// 0.3, the clip's very end, so it fires only when a run is played through.
constexpr const char* kClips = R"({ "states": [
  { "name": "CancelHidden", "duration": 0.2, "tracks": [ { "path": "", "property": "alpha", "keys": [ [0, 1], [0.2, 0] ] } ] },
  { "name": "ShowCancel", "duration": 0.3, "next": "CancelHidden",
    "tracks": [ { "path": "", "property": "alpha", "keys": [ [0, 0], [0.3, 1] ] } ],
    "events": [ { "time": 0.3, "method": "Shown_AnimAction" } ] },
  { "name": "Spin", "duration": 0.5, "loop": true } ] })";

class ClipPlayerTest : public AnimTest {
protected:
    // Call this before the first engine frame: the automatic start happens there, after the clip
    // fields have been assigned.
    ClipPlayer& MakePlayer(bool playAutomatically) {
        GameObject& object = scene().CreateGameObject("SkipButton");
        group = &object.AddComponent<CanvasGroup>();
        recorder = &object.AddComponent<EventRecorder>();
        auto& player = object.AddComponent<ClipPlayer>();
        player.clips = ControllerFrom(kClips);
        player.clip = "CancelHidden";
        player.playAutomatically = playAutomatically;
        return player;
    }
    CanvasGroup* group = nullptr;
};

TEST_F(ClipPlayerTest, PlaysTheDefaultClipOnStartAndStopsAtItsEnd) {
    ClipPlayer& player = MakePlayer(true);
    engine.Frame();
    EXPECT_TRUE(player.IsPlaying("CancelHidden"));
    // Ten frames cover the 0.2 s clip; the eleventh takes it past its end.
    engine.RunFrames(11);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(ClipPlayerTest, EveryPlayStartsOverAndNextStatesAreNotFollowed) {
    ClipPlayer& player = MakePlayer(false);
    engine.Frame();
    EXPECT_FALSE(player.isPlaying());

    EXPECT_TRUE(player.Play("ShowCancel"));
    engine.RunFrames(10);
    EXPECT_NEAR(group->alpha, 2.0f / 3, 1e-4f);
    EXPECT_TRUE(player.Play("ShowCancel"));
    // Play applies the clip's first key at once, with no frame in between, so alpha drops from 2/3
    // to 0.
    EXPECT_EQ(group->alpha, 0);
    engine.RunFrames(16);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.IsPlaying("CancelHidden"));
    EXPECT_EQ(group->alpha, 1);
    // Heard once although the clip was played twice: the first run was restarted at 0.2 s, before
    // its event.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Shown"}));

    EXPECT_TRUE(player.Play("Spin"));
    // 1.2 s, more than two rounds of the 0.5 s loop.
    engine.RunFrames(60);
    EXPECT_TRUE(player.IsPlaying("Spin"));
    player.Stop();
    EXPECT_FALSE(player.isPlaying());

    LogCapture capture;
    EXPECT_FALSE(player.Play("Fly"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no clip 'Fly'"), 1u);
}

}  // namespace
