/*
 * Checks small visual and input helpers on the shared engine fixture. One test compares a scrolled
 * texture offset with the engine clock before, during and after a pause. The other injects a
 * pointer press, runs a frame so that it becomes a touch, reads the touches twice, and then raises
 * an inspector event by hand.
 */
#include <gtest/gtest.h>

#include "feedback/material_offset_animator.h"
#include "feedback/ombrix_invoke_event_from_inspector.h"
#include "feedback/touches_helper.h"
#include "platform/object/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using VisualHelpersTest = EngineTest;

TEST_F(VisualHelpersTest, ScrollIsAbsoluteAndJumpsAheadAfterAPause) {
    GameObject& water = scene().CreateGameObject("Water");
    MeshRenderer& renderer = water.AddComponent<MeshRenderer>();
    auto& scroll = water.AddComponent<MaterialOffsetAnimator>();
    scroll.Axis = OffsetAxis::Y;
    engine.RunFrames(50);
    // The offset is the clock times -0.1, not a sum of steps: at time 5 it is -0.5. After a pause
    // it therefore jumps to the value for the current time.
    EXPECT_NEAR(renderer.textureOffset.y, Time::time() * -0.1f, 1e-5f);
    EXPECT_EQ(renderer.textureOffset.x, 0) << "the other axis is kept";
    scroll.PauseAnim(true);
    const float paused = renderer.textureOffset.y;
    engine.RunFrames(50);
    EXPECT_EQ(renderer.textureOffset.y, paused);
    scroll.PauseAnim(false);
    engine.Frame();
    EXPECT_NEAR(renderer.textureOffset.y, Time::time() * -0.1f, 1e-5f) << "resumed where it would have been";
}

TEST_F(VisualHelpersTest, TouchSnapshotsAndTheInspectorEvent) {
    Input::InjectPointerDown({10, 20});
    engine.Frame();
    std::vector<Touch> first = TouchesHelper::GetTouches();
    // No frame runs between the two reads, so both must report the same touch.
    std::vector<Touch> second = TouchesHelper::GetTouches();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].position, second[0].position);
    EXPECT_NE(&first, &TouchesHelper::_touches());

    auto& inspector = scene().CreateGameObject("Button").AddComponent<OmbrixInvokeEventFromInspector>();
    int raised = 0;
    inspector.Event.AddListener([&] { ++raised; });
    inspector.Invoke();
    EXPECT_EQ(raised, 1);
}

}  // namespace
