// The two window rules on the shipped window controllers: which state a show or a hide plays from
// each resting state, and that a state already reached is never restarted.
#include <string>

#include <gtest/gtest.h>

#include "gui/window_rules.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/reflect/json_codec.h"
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"

namespace {

// The table-driven test forces a window into a starting state, lets 0.1 s pass, calls ShowHide,
// then compares the state name and normalized time with the row. The time tells a restart from a
// state left alone: a fresh entry reads exactly 0, an untouched one reads what it did before the
// call. A second test follows the same controllers through Show and Hide and looks at what they do
// to the child object Content.
struct RuleCase {
    WindowRule rule;
    const char* from;
    bool show;
    // The state the element ends in; `played` tells whether it was entered anew.
    const char* expected;
    bool played;
};

class WindowRulesTest : public EngineTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    // Content and the CanvasGroup are in place before the animator gets its controller, so they
    // are there when the tracks look up what they drive.
    platform::Animator& Window(WindowRule rule) {
        platform::GameObject& window = scene().CreateGameObject("Window");
        scene().CreateGameObject("Content", &window.transform());
        window.AddComponent<platform::CanvasGroup>();
        auto& animator = window.AddComponent<platform::Animator>();
        animator.controller = platform::LoadAsset<platform::AnimatorController>(
            rule == WindowRule::PopUp ? "anim/window_popup" : "anim/window_resident");
        return animator;
    }
};

TEST_P(WindowRulesTest, PlaysOnlyWhenNotAlreadyThere) {
    const RuleCase& c = GetParam();
    platform::Animator& window = Window(c.rule);
    // The explicit time enters the state even if it is already current; advancing afterwards moves
    // a timed state off 0, without which a restart would look like no change.
    window.Play(c.from, 0, 0);
    window.Advance(0.1f);
    const platform::AnimatorStateInfo before = window.GetCurrentAnimatorStateInfo(0);
    // A state short enough to run into its next one within 0.1 s would start the case from the
    // wrong place, so the case stops here.
    ASSERT_TRUE(before.IsName(c.from));
    const float timeBefore = before.normalizedTime;

    window_rules::ShowHide(&window, c.rule, c.show);

    const platform::AnimatorStateInfo after = window.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(std::string(after.name), c.expected);
    if (c.played) {
        EXPECT_EQ(after.normalizedTime, 0.f) << "the state was not entered anew";
    } else {
        // Exact equality holds because nothing advances the clock between the two readings.
        EXPECT_EQ(after.normalizedTime, timeBefore) << "a state already reached was restarted";
    }
}

constexpr WindowRule kPopUp = WindowRule::PopUp;
constexpr WindowRule kResident = WindowRule::Resident;

// Two rules, three starting states and two directions give twelve rows. The rules differ only in
// the IdleWindow rows: showing from there plays ShowWindow for a pop-up and nothing for a resident
// panel, and hiding is the reverse.
INSTANTIATE_TEST_SUITE_P(Rules, WindowRulesTest,
                         ::testing::Values(
                             // A pop-up rests hidden in IdleWindow until first opened.
                             RuleCase{kPopUp, "IdleWindow", true, "ShowWindow", true},
                             RuleCase{kPopUp, "ShowWindow", true, "ShowWindow", false},
                             RuleCase{kPopUp, "HideWindow", true, "ShowWindow", true},
                             RuleCase{kPopUp, "IdleWindow", false, "IdleWindow", false},
                             RuleCase{kPopUp, "ShowWindow", false, "HideWindow", true},
                             RuleCase{kPopUp, "HideWindow", false, "HideWindow", false},
                             // A resident panel rests shown in IdleWindow.
                             RuleCase{kResident, "IdleWindow", true, "IdleWindow", false},
                             RuleCase{kResident, "ShowWindow", true, "ShowWindow", false},
                             RuleCase{kResident, "HideWindow", true, "ShowWindow", true},
                             RuleCase{kResident, "IdleWindow", false, "HideWindow", true},
                             RuleCase{kResident, "ShowWindow", false, "HideWindow", true},
                             RuleCase{kResident, "HideWindow", false, "HideWindow", false}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             const RuleCase& c = info.param;
                             // Test names must be unique within the suite; the first row becomes
                             // PopUpShowFromIdleWindow.
                             return std::string(c.rule == kPopUp ? "PopUp" : "Resident") +
                                    (c.show ? "ShowFrom" : "HideFrom") + c.from;
                         });

// Loops over the rules itself, because GetParam has no value in a TEST_F.
TEST_F(WindowRulesTest, HiddenContentIsSwitchedOffAndShownContentOn) {
    for (WindowRule rule : {kPopUp, kResident}) {
        platform::Animator& window = Window(rule);
        platform::GameObject& content = window.transform().Find("Content")->gameObject();
        window_rules::Show(&window, rule);
        window.Advance(1);
        EXPECT_TRUE(content.activeSelf());
        window_rules::Hide(&window, rule);
        window.Advance(1);
        EXPECT_FALSE(content.activeSelf());
    }
}

}  // namespace
