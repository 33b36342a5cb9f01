/*
 * Drives a frame rate counter through the engine, checking its smoothed frame time and the label
 * it draws, then that switching its toggle off clears the label.
 */
#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/selectable.h"
#include "services/frame_rate_counter_component.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using FrameRateCounterTest = EngineTest;

TEST_F(FrameRateCounterTest, SmoothsFromZeroAndLabelsTheTopLeftCorner) {
    GameObject& object = scene().CreateGameObject("Counter");
    auto& counter = object.AddComponent<FrameRateCounterComponent>();
    Toggle& toggle = scene().CreateGameObject("Toggle").AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(true);
    counter._toggle = &toggle;
    counter.Activate();
    ASSERT_TRUE(counter.IsActive);
    engine.Frame();
    // Frames last 0.02 s here and the average starts at zero, so one frame gives 0.02 / 10 = 0.002
    // s, which the label shows as 2.0 ms and 1 / 0.002 = 500 fps.
    EXPECT_NEAR(counter.deltaTime, 0.002f, 1e-5f)
        << "a tenth of the first frame: ten times too fast at first";
    EXPECT_EQ(std::string(counter.Label(0.02f)), "2.0 ms (500 fps  0.0199999996)");
    engine.RunFrames(100);
    EXPECT_NEAR(counter.deltaTime, 0.02f, 1e-4f) << "settled within a hundred frames";
    ASSERT_EQ(ImmediateGui::count(), 1);
    const GuiLabel& label = ImmediateGui::labels()[0];
    EXPECT_EQ(label.fontSize, 38) << "a 1920-pixel-high screen";
    EXPECT_EQ(label.rect.height, 38);
    EXPECT_EQ(label.rect.width, 1080);
    EXPECT_EQ(label.color, (Color{0, 0, 0.5f, 1}));

    // The toggle changes without notifying listeners, so Activate is called again by hand.
    toggle.SetIsOnWithoutNotify(false);
    counter.Activate();
    engine.Frame();
    EXPECT_EQ(ImmediateGui::count(), 0);
}

}  // namespace
