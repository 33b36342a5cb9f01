// The zone timer: its label text over a countdown, the end on the frame after the time runs out,
// restarts, the callback kept after it runs, and the composite format it fills.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "round/safe_zone_timer.h"
#include "round/timer_text_format.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Checks the countdown from both ends: the formatter alone, and the timer driven frame by frame
// through the engine fixture. The formatter cases fill one string from a format, a number and two
// outer texts. The timer cases start a countdown with Run, advance it with engine frames, then
// compare the label, the proxy object and the callback count. A run has to be followed by at least
// one frame before the label or the callback can show its effect.
struct FormatCase {
    const char* format;
    float number;
    const char* expected;
};

TEST(TimerTextFormat, FillsTheItemsOfTheFormat) {
    // Halves round away from zero under "00": 9.5 gives "10" and 0.5 gives "01", while 9.4 gives
    // "09". A negative number that rounds to zero loses its sign, so -0.01 gives "00" but -3.2
    // gives "-03". The unclosed item in "{3} {0" comes back unchanged.
    const std::vector<FormatCase> cases = {
        {"{1}{0:00}{2}", 20, "20"},     {"{1}{0:00}{2}", 9.6f, "10"},
        {"{1}{0:00}{2}", 9.4f, "09"},   {"{1}{0:00}{2}", 9.5f, "10"},
        {"{1}{0:00}{2}", 0.4f, "00"},   {"{1}{0:00}{2}", 0.5f, "01"},
        {"{1}{0:00}{2}", -0.01f, "00"}, {"{1}{0:00}{2}", 125.2f, "125"},
        {"{1}{0:00}{2}", -3.2f, "-03"}, {"{0:0.0}", 3.14f, "3.1"},
        {"{0:0.##}", 2.5f, "2.5"},      {"{0:0.##}", 2, "2"},
        {"{0:0.00}", 0.05f, "0.05"},    {"{0}", 2.5f, "2.5"},
        {"{0,4:0}", 7, "   7"},         {"{0,-3:0}|", 7, "7  |"},
        {"{{{0:0}}}", 4, "{4}"},        {"{3} {0", 1, "{3} {0"},
        {"no items", 1, "no items"},
    };
    std::string out;
    for (const FormatCase& c : cases) {
        // The same string serves every case, so the call has to replace the old content; appending
        // would fail from the second case on.
        FormatTimerText(out, c.format, c.number, "", "");
        EXPECT_EQ(out, c.expected) << c.format << " with " << c.number;
    }
    FormatTimerText(out, "{1}{0:00}{2}", 7, "T-", " s");
    EXPECT_EQ(out, "T-07 s");
}

class TimerTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject& screen = scene().CreateGameObject("GameScreen");
        label = &screen.AddComponent<Text>();
        proxy = &scene().CreateGameObject("Proxy");
        proxy->SetActive(false);
        timer = &screen.AddComponent<SafeZoneTimer>();
        timer->timeText = label;
        timer->Proxy = proxy;
    }
    Text* label = nullptr;
    GameObject* proxy = nullptr;
    SafeZoneTimer* timer = nullptr;
};

TEST_F(TimerTest, CountsDownShowsTheTextAndCallsBackTheFrameAfterZero) {
    int calls = 0;
    timer->AffixText = "<";
    timer->SuffixText = ">";
    timer->Run(1.0f, [&] { ++calls; });
    EXPECT_TRUE(proxy->activeSelf());
    EXPECT_EQ(label->text, "") << "the label changes from the next frame on";
    engine.Frame();
    EXPECT_EQ(timer->TimerText(), "<01>");
    int frames = 1;
    // The limit of 100 frames ends the loop if the timer never reaches zero.
    while (timer->Timer() > 0 && frames < 100) {
        engine.Frame();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * Time::fixedDeltaTime(), 1.0f, 0.021f);
    EXPECT_EQ(calls, 0) << "the callback waits for the frame that begins at or below zero";
    EXPECT_EQ(timer->TimerText(), "<00>");
    engine.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer->Timer(), 0);
    EXPECT_EQ(label->text, "0") << "the finished label has no affix or suffix";
    EXPECT_FALSE(proxy->activeSelf());
    engine.RunFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ZeroOrNegativeTimeEndsOnTheNextFrame) {
    for (float start : {0.0f, -3.0f}) {
        int calls = 0;
        timer->Run(start, [&] { ++calls; });
        engine.Frame();
        EXPECT_EQ(calls, 1) << start;
        EXPECT_EQ(timer->TimerText(), "0");
    }
}

TEST_F(TimerTest, RunWhileRunningRestartsWithTheNewValues) {
    int first = 0;
    int second = 0;
    timer->Run(0.5f, [&] { ++first; });
    engine.RunFrames(10);
    timer->Run(2.0f, [&] { ++second; });
    EXPECT_FLOAT_EQ(timer->Timer(), 2.0f);
    engine.RunFrames(200);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, ACallbackThatRunsTheTimerAgainStartsTheNextCountdown) {
    int cycles = 0;
    // The function captures itself by reference and passes itself on, so it must outlive the
    // countdowns. Calls 1 and 2 start another run and call 3 does not, which leaves the count at 3
    // and the timer stopped.
    std::function<void()> again = [&] {
        if (++cycles < 3) timer->Run(0.1f, again);
    };
    timer->Run(0.1f, again);
    engine.RunFrames(100);
    EXPECT_EQ(cycles, 3);
    EXPECT_FALSE(timer->_timerIsRunning);
}

}  // namespace
