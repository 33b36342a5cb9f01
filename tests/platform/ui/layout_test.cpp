#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

using LayoutTest = UiTest;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A badge pinned 20 units inside the top-right corner and a bar stretched along the bottom,
// laid out for 1080 x 1920 and shown on other screens.
TEST_F(LayoutTest, RectanglesScaleFromTheReferenceToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Rect badge;
        Rect bar;
    };
    const std::vector<Case> cases = {
        {1080, 1920, 0, 1, {860, 1800, 200, 100}, {50, 40, 980, 80}},
        {540, 960, 0, 0.5f, {430, 900, 100, 50}, {25, 20, 490, 40}},
        {1440,
         2560,
         1,
         4.0f / 3,
         {1146.667f, 2400, 266.667f, 133.333f},
         {66.667f, 53.333f, 1306.667f, 106.667f}},
        // Taller than the reference: matching the width adds height, matching the height narrows the canvas.
        {1080, 2400, 0, 1, {860, 2280, 200, 100}, {50, 40, 980, 80}},
        {1080, 2400, 1, 1.25f, {805, 2250, 250, 125}, {62.5f, 50, 955, 100}},
        // Landscape with a half-and-half match keeps the reference scale.
        {1920, 1080, 0.5f, 1, {1700, 960, 200, 100}, {50, 40, 1820, 80}},
    };
    Canvas& canvas = MakeCanvas();
    RectTransform& badge = MakeRect("Badge", canvas, {-20, -20}, {200, 100});
    badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
    RectTransform& bar = MakeRect("Bar", canvas, {0, 40}, {-100, 80});
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        ScreenSizeScope size(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        ExpectRect(badge.ScreenRect(), c.badge);
        ExpectRect(bar.ScreenRect(), c.bar);
        EXPECT_EQ(UiEventSystem::ScreenPointOf(badge), badge.ScreenRect().center());
    }
}

TEST_F(LayoutTest, ScaleShrinksANodeAndItsChildrenAboutItsPivot) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
    RectTransform& corner = MakeRect("Corner", panel, {0, 0}, {100, 100});
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    ExpectRect(panel.ScreenRect(), {340, 760, 400, 400});
    ExpectRect(corner.ScreenRect(), {640, 1060, 100, 100});

    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel.ScreenRect(), {440, 860, 200, 200});
    ExpectRect(corner.ScreenRect(), {590, 1010, 50, 50});
    EXPECT_EQ(corner.rect().size(), Vector2(100, 100));  // its own units are unchanged

    panel.pivot = {0, 0};
    ExpectRect(panel.ScreenRect(), {540, 960, 200, 200});

    // Placing by a screen point holds through the parent's scale and the node's anchors.
    corner.SetScreenCenter({100, 200});
    EXPECT_EQ(corner.ScreenRect().center(), Vector2(100, 200));

    // Screen points map back into the node's own units.
    UiSpace space = UiSpaceOf(corner.transform());
    Vector2 local = space.FromScreen({600, 1020});
    EXPECT_NEAR(space.ToScreen(local).x, 600, 1e-3f);
    EXPECT_NEAR(space.ToScreen(local).y, 1020, 1e-3f);
}

TEST_F(LayoutTest, NodesWithoutARectTakeTheirParentsAndCanvasesAreRoots) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", canvas, {100, 0}, {300, 300});
    GameObject& holder = scene().CreateGameObject("Holder", &panel.transform());
    RectTransform& inner = MakeRect("Inner", holder.transform());
    inner.anchorMin = {0, 0};
    inner.anchorMax = {1, 1};
    inner.sizeDelta = {0, 0};
    ExpectRect(inner.ScreenRect(), panel.ScreenRect());

    // A canvas under a rectangle still spans the whole screen.
    auto& nested = scene().CreateGameObject("Nested", &panel.transform()).AddComponent<Canvas>();
    RectTransform& full = MakeRect("Full", nested, {0, 0}, {0, 0});
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    ExpectRect(full.ScreenRect(), {0, 0, 1080, 1920});
}

}  // namespace
