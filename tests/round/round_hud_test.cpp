// What the game screen and the markers tell of the round: the kills (a line with the driver's
// name, the bots left) and the seconds left on every countdown marker.
#include <string>

#include <gtest/gtest.h>

#include "gui/knockout_feed.h"
#include "platform/object/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/game_gui.h"
#include "round/safe_zone_timer.h"
#include "round/safe_zones_controller.h"
#include "round_fixture.h"

using platform::GameObject;

namespace {

// One test builds a knockout feed with MakeFeed and follows it through two cycles, and the other
// reads the countdown markers at chosen moments. SetInside decides which cars are knocked out, and
// the expected name is read from a bot's own marker, so the tests do not depend on which nickname
// it was given.
class RoundHudTest : public RoundTest {
protected:
    KnockoutFeed& MakeFeed() {
        GameObject& root = scene().CreateGameObject("Feed");
        auto& feed = root.AddComponent<KnockoutFeed>();
        GameObject& line = scene().CreateGameObject("Line", &root.transform());
        feed.Line = &line;
        feed.LineText = &scene().CreateGameObject("Text", &line.transform()).AddComponent<platform::Text>();
        // The count hangs from the root and not from the line, so it stays visible when the line
        // is hidden.
        feed.BotsLeft = &scene().CreateGameObject("Left", &root.transform()).AddComponent<platform::Text>();
        return feed;
    }
    std::string Nickname(int bot) const {
        return Controller()._botsCountDowns[static_cast<std::size_t>(bot)]->TextCountdown->text;
    }
};

TEST_F(RoundHudTest, AKillShowsTheDriversNameForAWhileAndTheBotsLeftCountDown) {
    ArenaOptions options;
    options.cycle = 2;
    Load(options);
    StartLevel();
    KnockoutFeed& feed = MakeFeed();
    RunSeconds(0.1f);
    EXPECT_EQ(feed.BotsLeft->text, "BOTS LEFT 3");
    EXPECT_FALSE(feed.Line->activeSelf());

    // The player and bot 0 survive. Bots 1 and 2 go together, so the line names bot 1 with "+1"
    // for the other, and 3 - 2 leaves 1.
    SetInside(-1, true);
    SetInside(0, true);
    RunToCycleEnd();
    ASSERT_TRUE(RunUntil([this] { return DestroyedBots() > 0; }, 5));
    // One more frame lets the feed take in the knockouts before its texts are read.
    engine.Frame();
    EXPECT_TRUE(feed.Line->activeSelf());
    EXPECT_EQ(feed.LineText->text, "KNOCKED OUT: " + Nickname(1) + " +1") << "two went at once";
    EXPECT_EQ(feed.BotsLeft->text, "BOTS LEFT 1");
    RunSeconds(3);
    EXPECT_FALSE(feed.Line->activeSelf()) << "the line goes after its time";
    EXPECT_TRUE(feed.BotsLeft->gameObject().activeSelf());

    // The last bot: the level is won and the game screen's news goes with it.
    RunUntil([this] { return Controller()._countdownRunning; }, 5);
    // Waits out the marking of survivors as outside, half a second into the cycle. The player is
    // then put back in, while bot 0 stays out and is lost.
    RunSeconds(0.6f);
    SetInside(-1, true);
    RunToCycleEnd();
    ASSERT_TRUE(RunUntil([this] { return DestroyedBots() == 3; }, 5));
    engine.Frame();
    EXPECT_EQ(feed.LineText->text, "KNOCKED OUT: " + Nickname(0));
    EXPECT_EQ(feed.BotsLeft->text, "BOTS LEFT 0");
    RunSeconds(3);
    EXPECT_FALSE(feed.BotsLeft->gameObject().activeSelf()) << "hidden once the level is over";
}

TEST_F(RoundHudTest, MarkersCountTheWholeSecondsLeftUp) {
    ArenaOptions options;
    options.cycle = 8;
    options.warning = 6;
    options.critical = 3;
    Load(options);
    StartLevel();
    CountdownData& marker = *Controller()._botsCountDowns[0];
    // Reads the marker's text anew at each call, so one lambda serves every check.
    const auto shown = [&] { return marker.FailFX->GetComponent<platform::TextMesh3D>()->text; };
    // The warning stage is due with 6 of the 8 seconds left, about 2 seconds in, well within the
    // limit of 5.
    ASSERT_TRUE(RunUntil([this] { return Controller()._invokedWarningStageCountdown; }, 5));
    // Just under 5.5 tells rounding up from rounding to the nearest: the first gives 6, the second
    // 5. Likewise 2.9 must show 3 and 0.6 must show 1.
    ASSERT_TRUE(RunUntil([this] { return gui->SafeZoneTimer->Timer() < 5.5f; }, 5));
    EXPECT_EQ(shown(), "6");
    ASSERT_TRUE(RunUntil([this] { return gui->SafeZoneTimer->Timer() < 2.9f; }, 5));
    EXPECT_EQ(shown(), "3");
    ASSERT_TRUE(RunUntil([this] { return gui->SafeZoneTimer->Timer() < 0.6f; }, 5));
    EXPECT_EQ(shown(), "1");
    EXPECT_EQ(marker.OkFX->GetComponent<platform::TextMesh3D>()->text, "1")
        << "inside or out, the same count";
}

}  // namespace
