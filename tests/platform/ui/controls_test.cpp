/*
 * Drives the joystick, slider, toggle and paged scroll view with simulated presses, moves and
 * releases at screen points, then reads back their values and the rectangles they moved. Listeners
 * append to vectors, so comparing a whole vector shows both the order of the notifications and the
 * absence of extra ones. One control is reused across the steps of a test, so settings and values
 * carry over from step to step. The scroll view tests also need frames to pass, because a snap
 * takes time.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/ui/joystick.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

using ControlsTest = UiTest;

// A 400 x 400 stick in the middle of the screen: radius 200 pixels around (540, 960).
TEST_F(ControlsTest, JoystickAxesFollowTheDragInsideTheUnitCircleAndReturnToZero) {
    struct Case {
        const char* name;
        Vector2 drag;
        Vector2 expected;
        float deadZone = 0;
        JoystickAxes axes = JoystickAxes::Both;
        float exponent = 1;
    };
    // Axes are the drag from the centre divided by 200 and limited to length 1: (100, 0) gives
    // 0.5, and (1000, 1000) gives 0.70711 on each axis. The dead zone cuts without rescaling, so
    // 50 pixels still read 0.25 with a zone of 0.2. The exponent bends the length, not each axis:
    // (71, 71) has length 0.50205, squared 0.25205, which splits into 0.17823 per axis.
    const std::vector<Case> cases = {
        {"half right", {640, 960}, {0.5f, 0}},
        {"rim up", {540, 1160}, {0, 1}},
        {"past the rim left", {40, 960}, {-1, 0}},
        {"far diagonal", {1540, 1960}, {0.70711f, 0.70711f}},
        {"far below the screen", {540, -4000}, {0, -1}},
        {"inside the dead zone", {560, 960}, {0, 0}, 0.2f},
        {"just past the dead zone", {590, 960}, {0.25f, 0}, 0.2f},
        {"horizontal only", {640, 1060}, {0.5f, 0}, 0, JoystickAxes::HorizontalOnly},
        {"vertical only", {640, 1060}, {0, 0.5f}, 0, JoystickAxes::VerticalOnly},
        {"half right, squared", {640, 960}, {0.25f, 0}, 0, JoystickAxes::Both, 2},
        {"rim, squared", {340, 960}, {-1, 0}, 0, JoystickAxes::Both, 2},
        {"half diagonal, squared", {611, 1031}, {0.17823f, 0.17823f}, 0, JoystickAxes::Both, 2},
    };
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect("Stick", canvas, {0, 0}, {400, 400});
    auto& stick = area.gameObject().AddComponent<Joystick>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick.deadZone = c.deadZone;
        stick.axes = c.axes;
        stick.responseExponent = c.exponent;
        Press({540, 960});
        EXPECT_EQ(stick.Direction(), Vector2(0, 0));
        MoveTo(c.drag);
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-4f);
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-4f);
        EXPECT_LE(glm::length(stick.Direction()), 1.0001f);
        Release(c.drag);
        EXPECT_EQ(stick.Direction(), Vector2(0, 0));
    }
    // The drag that reads as a wanted axis, through the curve.
    for (float wanted : {-0.8f, -0.3f, 0.0f, 0.1f, 0.6f, 1.0f}) {
        Press({540, 960});
        // The last case leaves exponent 2 and no dead zone in force, so DeflectionFor has to undo
        // a square while keeping the sign: 0.6 needs about 0.775, a drag of 155 pixels.
        MoveTo({540 + stick.DeflectionFor(wanted) * 200, 960});
        EXPECT_NEAR(stick.Horizontal(), wanted, 1e-3f);
        Release({540, 960});
    }
    // Letting go by deactivation also recentres it.
    stick.responseExponent = 1;
    stick.axes = JoystickAxes::Both;
    Press({540, 960});
    MoveTo({740, 960});
    EXPECT_EQ(stick.Horizontal(), 1);
    area.gameObject().SetActive(false);
    EXPECT_EQ(stick.Direction(), Vector2(0, 0));
}

TEST_F(ControlsTest, FloatingJoystickCentresOnThePressAndMovesItsRing) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeRect("SteerArea", canvas, {0, 0}, {1080, 1920});
    auto& stick = area.gameObject().AddComponent<Joystick>();
    stick.floating = true;
    RectTransform& ring = MakeRect("Ring", area, {0, 0}, {300, 300});
    RectTransform& knob = MakeRect("Knob", ring, {0, 0}, {80, 80});
    stick.background = &ring;
    stick.handle = &knob;

    Press({200, 300});
    EXPECT_EQ(ring.ScreenRect().center(), Vector2(200, 300));
    // The ring sets the radius, not the screen-wide area: 300 / 2 = 150, so 75 pixels read 0.5.
    // Past the rim the knob stops at 200 + 150 = 350 while the finger is at 900.
    MoveTo({275, 300});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(knob.ScreenRect().center().x, 275, 1e-3f);
    MoveTo({900, 300});
    EXPECT_NEAR(stick.Horizontal(), 1, 1e-5f);
    EXPECT_NEAR(knob.ScreenRect().center().x, 350, 1e-3f);
    Release({900, 300});
    EXPECT_EQ(stick.Direction(), Vector2(0, 0));
    EXPECT_EQ(knob.ScreenRect().center(), Vector2(200, 300));

    // Shown only under the finger: hidden once it lifts, back at the next press, gone when disabled.
    stick.hideWhenReleased = true;
    Press({500, 700});
    EXPECT_TRUE(ring.gameObject().activeSelf());
    EXPECT_EQ(ring.ScreenRect().center(), Vector2(500, 700));
    Release({500, 700});
    EXPECT_FALSE(ring.gameObject().activeSelf());
    Press({400, 600});
    EXPECT_TRUE(ring.gameObject().activeSelf());
    // The finger is still down here, so disabling has to hide the ring without waiting for a
    // release.
    stick.SetEnabled(false);
    EXPECT_FALSE(ring.gameObject().activeSelf());
}

TEST_F(ControlsTest, SliderNotifiesOnlyRealChangesAndFollowsThePointer) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = MakeRect("Volume", canvas, {0, 0}, {1000, 60});
    RectTransform& fill = MakeRect("Fill", rect);
    auto& slider = rect.gameObject().AddComponent<Slider>();
    slider.fillRect = &fill;
    slider.maxValue = 10;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float value) { heard.push_back(value); });

    // The repeated 4 is no change and stays silent, 25 is limited to maxValue and heard as 10, and
    // the quiet set to 1 still moves the fill to 1 / 10.
    slider.SetValue(4);
    slider.SetValue(4);
    slider.SetValue(25);
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(heard, (std::vector<float>{4, 10}));
    EXPECT_EQ(slider.value(), 1);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.1f);

    // The bar spans x 40 to 1040. Pressing at 290 gives 2.5, which rounds to 3, and 820 gives 7.8,
    // which rounds to 8; the release at the same point adds no notification.
    slider.wholeNumbers = true;
    Press({290, 960});  // a quarter of the way along
    MoveTo({820, 960});
    Release({820, 960});
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 3, 8}));
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.8f);

    slider.interactable = false;
    Tap({1000, 960});
    EXPECT_EQ(slider.value(), 8);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = MakeRect("Accept", canvas);
    rect.gameObject().AddComponent<Image>();
    GameObject& check = MakeRect("Check", rect).gameObject();
    auto& toggle = rect.gameObject().AddComponent<Toggle>();
    toggle.graphic = &check;
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check.activeSelf());

    Tap(toggle);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.activeSelf());
    Tap(toggle);
    // The second tap already turned it off, so this call changes nothing and is not heard.
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.activeSelf());
}

class PagedScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        RectTransform& viewport = MakeRect("Pages", canvas, {0, 0}, {1080, 600});
        viewport.gameObject().AddComponent<Image>();
        view = &viewport.gameObject().AddComponent<PagedScrollView>();
        view->content = &MakeRect("Content", viewport);
        view->snapTime = 0.1f;
        for (int i = 0; i < 3; ++i) MakeRect("Page" + std::to_string(i), *view->content);
        button = &MakeButton("Skin", *view->content->transform().GetChild(1), clicks);
        view->onPageChanged.AddListener([this](int page) { pages.push_back(page); });
        engine.Frame();
    }
    // Ten frames outlast the 0.1 s snap, so the content is at rest on a page afterwards.
    void Settle() { engine.RunFrames(10); }
    // Page n rests at -1080 * n, the viewport's width times the page: page 2 is at -2160.
    float ContentX() const { return view->content->anchoredPosition.x; }

    PagedScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<int> pages;
};

TEST_F(PagedScrollViewTest, CodeSendsItToPagesAndClampsStrayOnes) {
    EXPECT_EQ(view->pageCount(), 3);
    view->GoToPage(2);
    EXPECT_TRUE(view->isSnapping());
    Settle();
    EXPECT_FALSE(view->isSnapping());
    EXPECT_FLOAT_EQ(ContentX(), -2160);
    EXPECT_EQ(
        view->content->transform().GetChild(2)->gameObject().GetComponent<RectTransform>()->ScreenRect().x,
        0);

    LogCapture capture;
    // These run with no frame between them, so each counts from the page already chosen, not from
    // where the content is: 2 to 1, 1 to 0, then -1, which is refused with a warning and no page
    // change.
    view->PreviousPage();
    view->PreviousPage();
    view->PreviousPage();
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), 0);
    // The stray 7 is clamped to the last page, 2; the second argument skips the snap, so the
    // position is checked without a frame.
    view->GoToPage(7, true);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_FLOAT_EQ(ContentX(), -2160);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no page -1"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no page 7"), 1u);
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 0, 2}));
}

TEST_F(PagedScrollViewTest, SwipesTurnPagesAndShortDragsSnapBack) {
    Press({900, 960});
    MoveTo({800, 960});
    Release({800, 960});  // 100 pixels: less than a fifth of the page
    Settle();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0);

    Press({900, 960});
    MoveTo({750, 960});
    MoveTo({600, 960});
    Release({600, 960});
    Settle();
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -1080);

    // A long swipe stops at the first page.
    Press({100, 960});
    MoveTo({1000, 960});
    MoveTo({1070, 960});
    Release({1070, 960});
    Settle();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST_F(PagedScrollViewTest, ADragStartedOnAButtonScrollsInsteadOfClicking) {
    view->GoToPage(1, true);
    Tap(*button);
    EXPECT_EQ(clicks, 1);

    Press({540, 960});
    MoveTo({520, 960});  // past the drag threshold
    // Back at the press point, so the release is over the button and the content has no net shift.
    // The drag has taken over the press by then, hence no click and no page turn.
    MoveTo({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->currentPage(), 1);
}

}  // namespace
