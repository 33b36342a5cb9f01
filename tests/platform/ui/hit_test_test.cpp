/*
 * Drives pointer input through small canvases built in code and checks which button, if any,
 * counts a click. The fixture's helpers build the rectangles and inject presses, moves and
 * releases, running a frame after each so the event system sees them one at a time. Click counts
 * land in local integers that the buttons' listeners hold by reference. Expected points follow
 * from a 1080 x 1920 screen with y growing upwards, where a centred rectangle sits at (540, 960).
 * The last test takes the other route: its buttons come from a JSON template and call registered
 * methods by name.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

// Receiver for the template test. `Count` shows how often a binding fired, and `CountWith` keeps
// the argument that came with it, so a lost argument would leave `lastArgument` at 0.
class ClickCounter : public Component {
public:
    int clicks = 0;
    int lastArgument = 0;
    void Count() { ++clicks; }
    void CountWith(int value) { lastArgument = value; }
};

// The strings given here are the ones the template's `onClick` entries use under "method", so
// renaming one means changing the JSON below as well.
VANTOR_REGISTER_COMPONENT(ClickCounter) {
    type.Method("Count", &ClickCounter::Count);
    type.Method("CountWith", &ClickCounter::CountWith);
}

using HitTestTest = UiTest;

TEST_F(HitTestTest, PressAndReleaseOnAButtonClickOnceEach) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton("Play", canvas, clicks, {0, -300});
    // The button is centred 300 below the canvas centre: 960 - 300 = 660.
    Vector2 point = UiEventSystem::ScreenPointOf(*button.GetComponent<RectTransform>());
    EXPECT_EQ(point, Vector2(540, 660));

    Press(point);
    engine.RunFrames(5);  // held: nothing yet
    EXPECT_EQ(clicks, 0);
    Release(point);
    EXPECT_EQ(clicks, 1);
    // This overload goes through UiEventSystem::Tap instead of injected input, and has to add
    // exactly one click as well.
    Tap(button);
    EXPECT_EQ(clicks, 2);
    engine.RunFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitTestTest, PressOnOneButtonAndReleaseOnAnotherClicksNothing) {
    Canvas& canvas = MakeCanvas();
    int left = 0, right = 0;
    // Both buttons are 200 x 100, so Left covers x 140 to 340 and Right x 740 to 940, with y 910
    // to 1010 for both.
    MakeButton("Left", canvas, left, {-300, 0});
    MakeButton("Right", canvas, right, {300, 0});
    Press({240, 960});
    Release({840, 960});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);

    // Leaving the button and coming back before the release still clicks it.
    Press({240, 960});
    MoveTo({840, 960});
    // (250, 950) is inside Left but is not the point first pressed, so the click depends on the
    // button under the release and not on an unmoved pointer.
    MoveTo({250, 950});
    Release({250, 950});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);

    // A release on empty screen clicks nothing.
    Press({240, 960});
    Release({540, 100});
    EXPECT_EQ(left, 1);
}

// A button over another one of the same size: what each setting of the upper one lets through.
TEST_F(HitTestTest, GatesDecideWhetherTheUpperButtonOrTheOneBeneathIsClicked) {
    struct Case {
        const char* name;
        // Runs after both buttons exist and before the tap. `group` is the full-screen parent of
        // the upper button only, so nothing set on it reaches the one beneath.
        std::function<void(GameObject& group, Button& upper)> setup;
        int upperClicks;
        int beneathClicks;
    };
    // The two counts tell three outcomes apart: 1, 0 means the upper button took the tap, 0, 1
    // means it fell through, and 0, 0 means the upper one caught it without clicking.
    const std::vector<Case> cases = {
        {"plain", [](GameObject&, Button&) {}, 1, 0},
        {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }, 0, 0},
        {"group not interactable",
         [](GameObject& g, Button&) { g.AddComponent<CanvasGroup>().interactable = false; }, 0, 0},
        {"group lets raycasts through",
         [](GameObject& g, Button&) { g.AddComponent<CanvasGroup>().blocksRaycasts = false; }, 0, 1},
        {"disabled group has no say",
         [](GameObject& g, Button&) {
             auto& group = g.AddComponent<CanvasGroup>();
             group.blocksRaycasts = false;
             group.SetEnabled(false);
         },
         1, 0},
        {"transparent group still takes taps",
         [](GameObject& g, Button&) { g.AddComponent<CanvasGroup>().alpha = 0; }, 1, 0},
        {"inactive", [](GameObject&, Button& b) { b.gameObject().SetActive(false); }, 0, 1},
        {"button disabled, image still catches", [](GameObject&, Button& b) { b.SetEnabled(false); }, 0, 0},
        {"image not a target", [](GameObject&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::CreateScene(c.name);
        Canvas& canvas = MakeCanvas();
        // The listeners keep references to these two, which end with the iteration, so a button of
        // an earlier case must not be clicked in a later one.
        int upper = 0, beneath = 0;
        MakeButton("Beneath", canvas, beneath);
        // The group has no graphic of its own, so covering the whole screen does not make it catch
        // the tap.
        RectTransform& group = MakeRect("Group", canvas, {0, 0}, {1080, 1920});
        Button& upperButton = MakeButton("Upper", group, upper);
        c.setup(group.gameObject(), upperButton);
        Tap({540, 960});
        EXPECT_EQ(upper, c.upperClicks);
        EXPECT_EQ(beneath, c.beneathClicks);
    }
}

TEST_F(HitTestTest, TopmostTargetInDrawOrderWins) {
    Canvas& lower = MakeCanvas("Lower");
    int first = 0, second = 0, child = 0, overlay = 0;
    // First covers x 340 to 740, Second x 440 to 840 and Child x 365 to 415. That makes 640 shared
    // by First and Second, 390 shared by First and Child, and 350 First's alone.
    Button& firstButton = MakeButton("First", lower, first, {0, 0}, {400, 400});
    MakeButton("Second", lower, second, {100, 0}, {400, 400});
    MakeButton("Child", firstButton, child, {-150, 0}, {50, 50});

    Tap({640, 960});  // under both siblings: the later one
    Tap({390, 960});  // under First's child, drawn after First but before Second
    Tap({350, 960});  // only First
    EXPECT_EQ(second, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(first, 1);

    Canvas& upper = MakeCanvas("Upper");
    upper.sortingOrder = 1;
    // Overlay covers y 860 to 1060 over the full width, so the repeated tap at (640, 960) now
    // stops here and `second` stays at 1.
    MakeButton("Overlay", upper, overlay, {0, 0}, {1080, 200});
    // Same order as Lower and enabled after it: above Lower, below Upper.
    int late = 0;
    MakeButton("LateButton", MakeCanvas("Late"), late, {0, -200}, {1080, 100});
    Tap({640, 960});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(second, 1);
    UiEventSystem& events = scene().System<UiEventSystem>();
    EXPECT_EQ(events.Raycast({640, 960})->name, "Overlay");
    // LateButton covers y 710 to 810 and Second starts at y 760, so 780 is inside both and the
    // later canvas wins. At y 1100 neither upper canvas has a graphic, which leaves Second.
    EXPECT_EQ(events.Raycast({640, 780})->name, "LateButton");
    EXPECT_EQ(events.Raycast({640, 1100})->name, "Second");
    EXPECT_EQ(events.Raycast({10, 10}), nullptr);
}

TEST_F(HitTestTest, LabelsLetTapsThroughWhilePanelsBlockThem) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Button", canvas, clicks);
    // The caption has the button's default size and position and is added after it, so it covers
    // the whole button and the tap must pass through it.
    MakeRect("Caption", canvas).gameObject().AddComponent<Text>().text = "PLAY";
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    MakeRect("Blocker", canvas, {0, 0}, {1080, 1920}).gameObject().AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, ButtonDeactivatedDuringThePressIsNotClicked) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton("Button", canvas, clicks);
    Press({540, 960});
    button.gameObject().SetActive(false);
    Release({540, 960});
    // The button is active again before the count is read, so coming back must not complete the
    // interrupted press. The second half also needs it active to be pressed at all.
    button.gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);

    Press({540, 960});
    button.interactable = false;
    Release({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTestTest, ButtonFromATemplateCallsItsBoundMethod) {
    Template source("test/menu", nlohmann::json::parse(R"({
      "name": "Menu", "components": [{ "type": "Canvas" }, { "type": "ClickCounter" }],
      "children": [
        { "name": "Start", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 100], "sizeDelta": [-200, 150] },
            { "type": "Image", "sprite": "button_green", "color": "#33CC33" },
            { "type": "Button", "onClick": [{ "target": "@", "method": "Count" },
                                            { "target": "@", "method": "CountWith", "argument": 3 }] } ] },
        { "name": "Locked", "components": [
            { "type": "RectTransform", "sizeDelta": [300, 300] },
            { "type": "Image" },
            { "type": "Button", "interactable": false, "onClick": [{ "target": "@", "method": "Count" }] } ] } ]
    })"));
    // Capturing starts before Instantiate so that errors logged while the template is built are
    // counted.
    LogCapture capture;
    GameObject* menu = Instantiate(&source);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u);
    auto* counter = menu->GetComponent<ClickCounter>();
    const RectTransform* start = menu->transform().Find("Start")->gameObject().GetComponent<RectTransform>();
    // The anchors span the bottom edge, so the width is 1080 - 200 = 880. With the pivot at the
    // middle of the bottom, x is 540 - 440 = 100 and y is the offset of 100.
    EXPECT_EQ(start->ScreenRect(), (Rect{100, 100, 880, 150}));

    Tap(*start);
    // Locked is bound to the same `Count`, so a total of 1 shows that only Start fired.
    Tap(*menu->transform().Find("Locked")->gameObject().GetComponent<Button>());
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->lastArgument, 3);
}

}  // namespace
