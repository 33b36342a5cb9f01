// The accumulation step: the profile's inclusive random step and its cap, the bar's delayed fill
// with its two signals, the rounded label, and winning the bonus skin.
#include <set>

#include "gui/accumulation_helper.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "rewards/skins_fixture.h"

using platform::PlayerPrefs;
using platform::Time;

// Puts a real AccumulationHelper on a label and a fill image, next to a gui that records the time
// of each signal, so tests can check both what the bar shows and when it reports. The gui and the
// bar live for a whole test, so loops that read the recorded times clear them in each case.
class AccumulationTest : public SkinsTest {
protected:
    AccumulationTest() {
        gui = &scene().CreateGameObject("Gui").AddComponent<SignalRecordingGui>();
        platform::GameObject& barObject = scene().CreateGameObject("AccumulationBar");
        label = &scene().CreateGameObject("Percents", &barObject.transform()).AddComponent<platform::Text>();
        fill = &scene().CreateGameObject("Fill", &barObject.transform()).AddComponent<platform::Image>();
        bar = &barObject.AddComponent<AccumulationHelper>();
        // Both references are set before StartScene, so the bar has them from its first frame.
        bar->Percents = label;
        bar->FillImage = fill;
        StartScene();
    }

    // Runs frames for `seconds` of game time.
    void RunFor(float seconds) {
        // Time moves in whole frames, so a run can overshoot by part of one; the time checks below
        // leave a margin for it.
        float until = Time::time() + seconds;
        while (Time::time() < until) engine.Frame();
    }

    SignalRecordingGui* gui = nullptr;
    platform::Text* label = nullptr;
    platform::Image* fill = nullptr;
    AccumulationHelper* bar = nullptr;
};

TEST_F(AccumulationTest, StepAddsBetweenMinimumAndMaximumInclusive) {
    std::set<int> steps;
    for (int i = 0; i < 600; ++i) {
        // AccumulatePoints returns the new total, so from zero it equals the step. With roughly
        // even draws, 600 leave no real chance of missing one of the 11 values.
        manager().ResetAccumulationProgress();
        steps.insert(manager().AccumulatePoints());
    }
    EXPECT_EQ(steps, (std::set<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(AccumulationTest, StepIsCappedAtTheGoalAndStored) {
    // Even the smallest step, 7, takes 95 past the goal to 102, so the result is 100 whatever is
    // drawn.
    for (int start : {95, 99, 100}) {
        SCOPED_TRACE(start);
        manager().CurrentAccumulationProgress = start;
        EXPECT_EQ(manager().AccumulatePoints(), 100);
        EXPECT_EQ(PlayerPrefs::GetInt(GameManager::ACCUMULATION_PROGRESS), 100);
    }
}

TEST_F(AccumulationTest, ShowsTheStoredProgress) {
    manager().CurrentAccumulationProgress = 45;
    bar->InitializePercent();
    EXPECT_EQ(label->text, "45%");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.45f);
}

TEST_F(AccumulationTest, FillAndGoal) {
    struct Case {
        int start, end;
        bool unlocksScreen;
        bool reachesGoal;
        const char* label;
        float fill;
    };
    const Case cases[] = {
        {30, 40, true, false, "40%", 0.40f},
        {0, 7, true, false, "7%", 0.07f},
        {93, 99, true, false, "99%", 0.99f},
        {95, 100, false, true, "100%", 1.0f},
        // Nothing to fill: the goal is reported 0.5 s after the bar starts.
        {100, 100, false, true, "100%", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        gui->unlockScreenTimes.clear();
        gui->goalReachedTimes.clear();
        const float startedAt = Time::time();
        bar->StartAccumulation(c.start, c.end, 62);
        EXPECT_EQ(bar->NeedUnlockSkin, c.reachesGoal);
        EXPECT_EQ(bar->LocalSkinIndex, 62);

        // Stops just short of the start delay, where neither the fill nor the screen signal may
        // have begun.
        RunFor(AccumulationHelper::START_DELAY - 0.05f);
        EXPECT_FALSE(bar->AccumulationStarted);
        EXPECT_TRUE(gui->unlockScreenTimes.empty());

        const float fillSeconds = static_cast<float>(c.end - c.start) / bar->FillSpeed;
        // The 0.05 makes up for stopping early above; then come the fill (30 to 40 takes 10 /
        // FillSpeed seconds), the wait before the goal is reported, and 0.1 s of margin.
        RunFor(0.05f + fillSeconds + AccumulationHelper::UNLOCK_DELAY + 0.1f);
        EXPECT_FALSE(bar->AccumulationStarted);
        EXPECT_EQ(bar->CurrentProgress, static_cast<float>(c.end));
        EXPECT_EQ(label->text, c.label);
        EXPECT_NEAR(fill->fillAmount, c.fill, 0.002f);
        ASSERT_EQ(gui->unlockScreenTimes.size(), c.unlocksScreen ? 1u : 0u);
        ASSERT_EQ(gui->goalReachedTimes.size(), c.reachesGoal ? 1u : 0u);
        if (c.unlocksScreen) {
            EXPECT_NEAR(gui->unlockScreenTimes[0] - startedAt, AccumulationHelper::START_DELAY, 0.03f);
        }
        if (c.reachesGoal) {
            float expected = AccumulationHelper::START_DELAY + fillSeconds + AccumulationHelper::UNLOCK_DELAY;
            // Three spans add up here instead of one, so the tolerance is twice that of the screen
            // signal.
            EXPECT_NEAR(gui->goalReachedTimes[0] - startedAt, expected, 0.06f);
        }
        // The bar never changes the stored progress.
        EXPECT_EQ(manager().CurrentAccumulationProgress, 0);
    }
}

TEST_F(AccumulationTest, LabelRoundsHalvesToEvenAndKeepsItsLastValue) {
    struct Case {
        const char* name;
        float speed;
        int start, end;
        // Speed 4 passes 36.5, 37, 37.5 and 38: 36.5 rounds to 36 and 37.5 to 38. Speed 6 passes
        // 30.75 and 31.5, shown as 31 and 32; the progress then ends at 31 but the label stays at
        // 32.
        std::vector<std::string> labels;
    };
    // Frames of 0.125 s: speed 4 moves 0.5 a frame, speed 6 moves 0.75.
    const Case cases[] = {
        {"halves to even", 4, 36, 38, {"36%", "37%", "38%", "38%"}},
        {"overshoot is not refreshed to the end", 6, 30, 31, {"31%", "32%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->FillSpeed = c.speed;
        bar->StartAccumulation(c.start, c.end, 62);
        // The label after every fill step: frames that begin and end with the bar running.
        std::vector<std::string> labels;
        // The bar is also idle during its start delay, so the loop may stop only after it has been
        // seen running; 40 frames, or 5 s, bound the wait.
        bool began = false;
        for (int frame = 0; frame < 40 && !(began && !bar->AccumulationStarted); ++frame) {
            bool running = bar->AccumulationStarted;
            engine.Frame(0.125);
            began = began || bar->AccumulationStarted;
            // Skips the frame that starts the bar and the one that ends it, leaving only the fill
            // steps.
            if (running && bar->AccumulationStarted) labels.push_back(label->text);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(label->text, c.labels.back());
        EXPECT_EQ(bar->CurrentProgress, static_cast<float>(c.end));
    }
}

TEST_F(AccumulationTest, ANewStepReplacesARunningOne) {
    bar->StartAccumulation(10, 20, 61);
    // One frame in, the first run has not sent its screen signal yet. Replacing it must cancel
    // that signal too, since only the second run's goal is expected.
    engine.Frame();
    bar->StartAccumulation(95, 100, 62);
    RunFor(3);
    EXPECT_TRUE(gui->unlockScreenTimes.empty());
    EXPECT_EQ(gui->goalReachedTimes.size(), 1u);
    EXPECT_EQ(label->text, "100%");
}

TEST_F(AccumulationTest, WinningTheSkinWearsItAndEmptiesTheBar) {
    struct Case {
        bool secondarySlot;
        int secondary;
    };
    // The case expecting 100 comes first, since the loop does not reset the secondary skin and
    // could carry over the 63.
    for (const Case& c : {Case{false, 100}, Case{true, 63}}) {
        SCOPED_TRACE(c.secondarySlot);
        config().UseSecondarySlotForAccumulatedSkins = c.secondarySlot;
        manager().UnlockedSkins = {10};
        manager().CurrentAccumulationProgress = 100;
        manager().UnlockAccumulatedSkin(63);
        engine.Frame();
        EXPECT_EQ(CarNames(), std::vector<std::string>{"Car_63"});
        EXPECT_EQ(manager().CurrentSkin, 63);
        EXPECT_TRUE(manager().IsSkinUnlocked(63));
        EXPECT_EQ(manager().SecondarySkin, c.secondary);
        EXPECT_EQ(PlayerPrefs::GetInt(GameManager::SECONDARY_SKIN, 100), c.secondary);
        EXPECT_EQ(manager().CurrentAccumulationProgress, 0);
        // The default of -1 tells a stored 0 from a missing entry.
        EXPECT_EQ(PlayerPrefs::GetInt(GameManager::ACCUMULATION_PROGRESS, -1), 0);
    }
}

TEST_F(AccumulationTest, ASettledStepEndsAtOnceAndSendsNothingLater) {
    struct Case {
        const char* name;
        int start, end;
        float settleAfter;
        bool goalPending;
        const char* label;
    };
    const Case cases[] = {
        {"before the fill starts", 30, 40, 0.3f, false, "40%"},
        {"half way to the goal", 90, 100, 1.2f, true, "100%"},
        {"filled, goal not yet reported", 98, 100, 1.1f, true, "100%"},
        {"nothing running", 30, 40, 3.0f, false, "40%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->StartAccumulation(c.start, c.end, 62);
        RunFor(c.settleAfter);
        // Signals sent before settling do not count. From here on the bar must be silent, even
        // about the screen signal the first case had still to send, so a pending goal is known
        // from the return value alone.
        gui->unlockScreenTimes.clear();
        gui->goalReachedTimes.clear();
        EXPECT_EQ(bar->SettleAccumulation(), c.goalPending);
        EXPECT_FALSE(bar->AccumulationStarted);
        EXPECT_EQ(label->text, c.label);
        // Long enough for a full run of 10 points, as the last case shows, so a leftover timer
        // would be noticed.
        RunFor(3);
        EXPECT_TRUE(gui->unlockScreenTimes.empty());
        EXPECT_TRUE(gui->goalReachedTimes.empty());
        EXPECT_EQ(label->text, c.label);
    }
}
