// The score panel: praise for quick gains, the progress bar and the semaphore, and the result
// texts, on the shipped scene.
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "gui/score_controller.h"
#include "platform/object/game_object.h"
#include "platform/ui/selectable.h"

namespace {

constexpr const char* PRAISE = "Canvas/ScorePanel/Content/Praise";
constexpr const char* SCORE_TEXT = "Canvas/ScorePanel/Content/Score";
constexpr const char* INFO = "Canvas/ResultInfo/Content/AdditionalInfo";

// Seconds to wait, then the score gained.
using Gains = std::vector<std::pair<float, int>>;

// One run of gains and whether the praise must be showing after the last of them.
struct PraiseCase {
    const char* name;
    Gains gains;
    bool praised;
};

class PraiseTest : public GuiTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseTest, QuickGainsEarnPraise) {
    LoadScene();
    StartLevel();
    for (const auto& [wait, gain] : GetParam().gains) {
        RunSeconds(wait);
        // UpdateScore takes no amount and has to work the gain out from CurrentScore, so the score
        // is raised first.
        game().CurrentScore += gain;
        gui().UpdateScore();
    }
    EXPECT_EQ(State(PRAISE) == "PraiseTextShow", GetParam().praised);
    EXPECT_EQ(TextOf(SCORE_TEXT), std::to_string(game().CurrentScore));
    if (GetParam().praised) {
        // Any phrase from the list will do, since the case does not fix which one is chosen.
        const std::vector<std::string>& phrases = score().PraisePhrases;
        EXPECT_NE(std::find(phrases.begin(), phrases.end(), TextOf(PRAISE)), phrases.end());
    }
}

// The first gain opens a window of about a second and later gains inside it add up; praise needs a
// total of ten and at least two gains. So 3 + 3 + 4 is praised and 3 + 3 + 3 = 9 is not, a single
// 12 only opens the window, and a 1 soon after it completes the praise.
INSTANTIATE_TEST_SUITE_P(
    Gains, PraiseTest,
    ::testing::Values(PraiseCase{"FiveThenFiveWithinASecond", {{0, 5}, {0.5f, 5}}, true},
                      PraiseCase{"FiveThenFiveAfterTheWindow", {{0, 5}, {1.2f, 5}}, false},
                      PraiseCase{"OneGainOfTwelveOnlyOpensTheWindow", {{0, 12}}, false},
                      PraiseCase{"TwelveThenOne", {{0, 12}, {0.2f, 1}}, true},
                      PraiseCase{"ThreeSmallGainsReachingTen", {{0, 3}, {0.3f, 3}, {0.3f, 4}}, true},
                      PraiseCase{"ThreeSmallGainsShortOfTen", {{0, 3}, {0.3f, 3}, {0.3f, 3}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiTest, PraiseEarnedWhileOneShowsIsDroppedAndTheCountersReset) {
    LoadScene();
    StartLevel();
    // Two gains of 5 with no time between them reach the ten that earns praise.
    for (int gain : {5, 5}) {
        game().CurrentScore += gain;
        gui().UpdateScore();
    }
    ASSERT_EQ(State(PRAISE), "PraiseTextShow");
    const std::string first = TextOf(PRAISE);
    RunSeconds(0.1f);
    for (int gain : {5, 5}) {
        game().CurrentScore += gain;
        gui().UpdateScore();
    }
    // The second ten earns nothing, as the first praise is still showing 0.1 s in, yet it is used
    // up: the counters return to zero, so it cannot trigger praise later.
    EXPECT_EQ(score().ScoreInRow, 0);
    EXPECT_FALSE(score().PraiseCounterStarted);
    EXPECT_EQ(TextOf(PRAISE), first);
}

struct BarCase {
    int maxProgress;
    int startScore;
    int score;
    // Expected fill: the score gained since the start, divided by maxProgress and held between 0
    // and 1. From 20 to 35 of 20 gives 15 / 20 = 0.75, and from 20 to 47 gives 1.35, shown as 1.
    float bar;
};

class ProgressBarTest : public GuiTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, FillsWithTheLevelsScore) {
    const BarCase& c = GetParam();
    config().GameProgressIndicator = ProgressTypeEnum::ProgressBar;
    UseLevels(5, c.maxProgress);
    LoadScene();
    // The start score is in place before ResetData and StartLevel, so the bar counts from it and
    // not from zero.
    game().CurrentScore = c.startScore;
    score().ResetData(c.maxProgress);
    StartLevel();
    game().CurrentScore = c.score;
    gui().UpdateProgress();
    EXPECT_FLOAT_EQ(score().Progress->value(), c.bar);
}

INSTANTIATE_TEST_SUITE_P(Scores, ProgressBarTest,
                         ::testing::Values(BarCase{20, 20, 20, 0}, BarCase{20, 20, 35, 0.75f},
                                           BarCase{20, 20, 40, 1}, BarCase{20, 20, 47, 1},
                                           BarCase{20, 0, 5, 0.25f}),
                         [](const ::testing::TestParamInfo<BarCase>& info) {
                             const BarCase& c = info.param;
                             return "Max" + std::to_string(c.maxProgress) + "From" +
                                    std::to_string(c.startScore) + "To" + std::to_string(c.score);
                         });

struct PercentCase {
    int gained;
    const char* text;
};

class PercentTest : public GuiTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PercentTest, ALostLevelShowsThePercentReachedRoundedHalfToEven) {
    config().GameProgressIndicator = ProgressTypeEnum::ProgressBar;
    // With 8 as the maximum each point is worth 12.5 percent, and eighths are exact in binary, so
    // odd gains give true ties: 12.5 goes to 12, 37.5 to 38 and 62.5 to 62.
    UseLevels(5, 8);
    LoadScene();
    StartLevel();
    game().CurrentScore += GetParam().gained;
    gui().UpdateProgress();
    LoseLevel();
    EXPECT_EQ(TextOf(INFO), GetParam().text);
    EXPECT_EQ(State("Canvas/ResultInfo"), "ShowWindow");
}

INSTANTIATE_TEST_SUITE_P(Bars, PercentTest,
                         ::testing::Values(PercentCase{1, "12% COMPLETED"}, PercentCase{3, "38% COMPLETED"},
                                           PercentCase{5, "62% COMPLETED"}, PercentCase{0, "0% COMPLETED"}),
                         [](const ::testing::TestParamInfo<PercentCase>& info) {
                             return "Gained" + std::to_string(info.param.gained);
                         });

// The win comes first to leave a known text in the label; the loss that follows must not touch it.
TEST_F(GuiTest, AWonLevelShowsCompletedAndWithoutProgressDisplayALossKeepsTheText) {
    LoadScene();
    StartLevel();
    WinLevel();
    EXPECT_EQ(TextOf(INFO), "COMPLETED");
    Tap(WIN_CONTINUE);
    StartLevel();
    LoseLevel();
    // GameProgressIndicator None: the percent text is not written.
    EXPECT_EQ(TextOf(INFO), "COMPLETED");
}

struct SemaphoreCase {
    int maxProgress;
    // Points expected on the panel. A level with a single progression point shows none at all.
    int shownPoints;
};

class SemaphoreTest : public GuiTest, public ::testing::WithParamInterface<SemaphoreCase> {
protected:
    platform::GameObject& Point(int i) {
        return Ui("Canvas/ScorePanel/Content/ProgressPoints/Point" + std::to_string(i));
    }
    // Each point carries two children, Passed and NotPassed, that are switched separately, so lit
    // and unlit are read one by one and neither is taken as the opposite of the other.
    bool Lit(int i) { return Point(i).transform().Find("Passed")->gameObject().activeSelf(); }
    bool Unlit(int i) { return Point(i).transform().Find("NotPassed")->gameObject().activeSelf(); }
};

TEST_P(SemaphoreTest, ShowsOnePointPerProgressionPointWithTheFirstLit) {
    const SemaphoreCase& c = GetParam();
    config().GameProgressIndicator = ProgressTypeEnum::Semaphore;
    UseLevels(5, c.maxProgress);
    LoadScene();
    EXPECT_EQ(TextOf("Canvas/ScorePanel/Content/CurLevel2"), "LEVEL 1");
    // Looks at all ten points of the scene, so those beyond the level's count are proved hidden.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(Point(i).activeSelf(), i < c.shownPoints);
        if (i < c.shownPoints) {
            EXPECT_EQ(Lit(i), i == 0);
            // Holds for point 0 as well: at the start it has both children active. After
            // UpdateProgress the next test expects NotPassed to be off for every point reached.
            EXPECT_TRUE(Unlit(i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Points, SemaphoreTest,
                         ::testing::Values(SemaphoreCase{1, 0}, SemaphoreCase{2, 2}, SemaphoreCase{4, 4}),
                         [](const ::testing::TestParamInfo<SemaphoreCase>& info) {
                             return "MaxProgress" + std::to_string(info.param.maxProgress);
                         });

TEST_F(SemaphoreTest, ProgressLightsThePointsReached) {
    config().GameProgressIndicator = ProgressTypeEnum::Semaphore;
    UseLevels(5, 4);
    LoadScene();
    // As gives null when the player controller is of another type, and the check stops the test
    // before the pointer is used.
    auto* player = game().CurrentPlayerController.As<PlayerController>();
    ASSERT_NE(player, nullptr);
    StartLevel();
    player->CurrentProgressionPoints = 2;
    gui().UpdateProgress();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        // Point 0 is lit from the start, so two progression points light three of the four: 0, 1
        // and 2.
        EXPECT_EQ(Lit(i), i <= 2);
        EXPECT_EQ(Unlit(i), i > 2);
    }
    // The next level starts over with only point 0 lit.
    WinLevel();
    Tap(WIN_CONTINUE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Lit(i), i == 0);
}

}  // namespace
