/*
 * Drives Animator through small JSON controllers and checks the state it reports, the events it
 * fires and the properties its tracks write. The AnimTest fixture supplies the engine, the scene,
 * a recorder that lists the events heard, and MakeAnimated, which builds an animated object from
 * controller text. Time moves in two ways: Advance steps one animator by a number of seconds,
 * while engine.RunFrames goes through the game clock at 0.02 s a frame, where time scale and
 * update mode count. Where messages are counted, the LogCapture has to exist before the calls that
 * log them.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/anim_fixture.h"
#include "platform/anim/animation_curve.h"
#include "platform/log/debug.h"
#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh_3d.h"

using namespace platform;

namespace {

using Strings = std::vector<std::string>;
using AnimatorTest = AnimTest;

// A lists AEnd at 0.1 before A0 at 0, so the expected order shows that events fire by time and not
// as listed. AEnd also sits exactly on A's end, where a step that leaves A could lose it or fire
// it twice.
constexpr const char* kChain = R"({ "states": [
  { "name": "A", "duration": 0.1, "next": "B",
    "events": [ { "time": 0.1, "method": "AEnd" }, { "time": 0, "method": "A0" } ] },
  { "name": "B", "duration": 0.1, "next": "C", "events": [ { "time": 0.05, "method": "B" } ] },
  { "name": "C", "duration": 0.5, "loop": true, "events": [ { "time": 0, "method": "C0" } ] } ] })";

TEST_F(AnimatorTest, StatesRunIntoTheirNextStateAndEventsFireOnceInOrder) {
    Animator& animator = MakeAnimated(kChain);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("A"));  // before any frame

    // One step crosses two state ends and the remainder carries on: 0.25 - 0.1 - 0.1 leaves 0.05
    // s, which is 0.05 / 0.5 = 0.1 of C's length.
    animator.Advance(0.25f);  // through A and B, 0.05 s into C
    EXPECT_EQ(recorder->heard, (Strings{"A0", "AEnd", "B", "C0"}));
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("C"));
    EXPECT_FALSE(info.IsName("A"));
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(info.loop);

    // normalizedTime keeps the whole cycles of a loop instead of wrapping: 1.05 / 0.5 = 2.1. C0 at
    // time 0 fires again at both wraps.
    animator.Advance(1.0f);  // two more cycles of the loop
    EXPECT_EQ(recorder->heard, (Strings{"A0", "AEnd", "B", "C0", "C0", "C0"}));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.1f, 1e-4f);
}

TEST_F(AnimatorTest, WindowFromAnAssetShowsAndHidesFrameByFrame) {
    Template source("test/window", nlohmann::json::parse(R"({
      "name": "Window",
      "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" }, { "type": "EventRecorder" },
                      { "type": "Animator", "controller": "asset:anim/test_window" } ],
      "children": [ { "name": "Panel", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 50] } ],
                      "children": [ { "name": "Badge", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })"));
    // Capturing starts before Instantiate, so the empty log shows that the template and its
    // controller load without a complaint.
    LogCapture capture;
    GameObject* window = Instantiate(&source);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(capture.Entries().size(), 0u);
    auto& animator = *window->GetComponent<Animator>();
    auto& group = *window->GetComponent<CanvasGroup>();
    auto& events = *window->GetComponent<EventRecorder>();
    GameObject& panel = window->transform().Find("Panel")->gameObject();
    auto& rect = *panel.GetComponent<RectTransform>();

    // The default state has written its values before a frame has run: the group is transparent
    // and the panel is off.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("IdleWindow"));
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(panel.activeSelf());

    // Play writes the state's values at time 0 within the call, so the panel is on and in its
    // starting pose before the next frame.
    animator.Play("ShowWindow");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -150);
    engine.RunFrames(5);  // 0.1 s
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.transform().localScale().x, 0.578125f, 1e-4f);
    // -100 is a quarter of the way from -150 to the final 50.
    EXPECT_NEAR(rect.anchoredPosition.y, -100, 1e-3f);
    // 19 frames make 0.38 s and 21 make 0.42 s, so Shown has to fall between them. Leaving a frame
    // on either side keeps rounding in the summed frame times from deciding the result.
    engine.RunFrames(14);
    EXPECT_TRUE(events.heard.empty());
    engine.RunFrames(2);
    EXPECT_EQ(events.heard, (Strings{"Shown"}));
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 50);
    // ShowWindow holds at its end: the time reads exactly 1, not a little more, and the state
    // stays current.
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1);

    engine.RunFrames(10);
    animator.Play("ShowWindow");  // already there: nothing restarts
    engine.RunFrames(10);
    EXPECT_EQ(events.heard, (Strings{"Shown"}));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("ShowWindow"));

    animator.Play("HideWindow");
    // 0.24 s is enough for HideWindow to fire Hidden and run on into IdleWindow, which leaves the
    // window as it was at the start.
    engine.RunFrames(12);
    EXPECT_EQ(events.heard, (Strings{"Shown", "Hidden"}));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("IdleWindow"));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(group.alpha, 0);
}

// Idle has duration 0, so the base layer rests there until a Play. No state name occurs in both
// layers, which lets Play find the layer from the name alone.
constexpr const char* kLayers = R"({ "layers": [
  { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "duration": 0 },
      { "name": "Spin", "duration": 1, "events": [ { "time": 0, "method": "A0" } ] },
      { "name": "Jumpy", "duration": 1,
        "events": [ { "time": 0.1, "method": "Jump" }, { "time": 0.2, "method": "Late" } ] } ] },
  { "name": "Overlay", "states": [ { "name": "Glow", "duration": 2, "loop": true } ] } ] })";

TEST_F(AnimatorTest, PlayRestartsOnlyWhenGivenATime) {
    Animator& animator = MakeAnimated(kLayers);
    animator.Play("Spin");
    animator.Advance(0.5f);
    // Without a time, Play on the current state changes nothing and 0.5 stands. With a time, even
    // 0, it starts the state again, so A0 is heard a second time.
    animator.Play("Spin");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    animator.Play("Spin", 0, 0);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    animator.Advance(0.1f);
    EXPECT_EQ(recorder->heard, (Strings{"A0", "A0"}));
    // Layer -1 leaves the layer to be found by the state's name.
    animator.Play("Spin", -1, 0.75f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);

    // Glow is found in layer 1 and starts there while layer 0 keeps Spin: the layers hold their
    // states independently.
    animator.Play("Glow");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(1).IsName("Glow"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_TRUE(animator.HasState(1, "Glow"));
    EXPECT_FALSE(animator.HasState(0, "Glow"));

    LogCapture capture;
    // A request that cannot be met is logged and leaves the layers as they were. An unknown state
    // is a warning, an unknown layer in a query an error, and the info returned for it matches no
    // name, not even the empty one.
    animator.Play("Nope");
    animator.Play("Spin", 1, 0);
    AnimatorStateInfo missing = animator.GetCurrentAnimatorStateInfo(5);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no state 'Nope'"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no state 'Spin' in layer 1"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "no layer 5"), 1u);
    EXPECT_FALSE(missing.IsName(""));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheOldOne) {
    Animator& animator = MakeAnimated(kLayers);
    // The recorder plays this state from within its handling of Jump, so the state changes while
    // Advance is still working through Jumpy's events.
    recorder->jumpTo = "Spin";
    animator.Play("Jumpy");
    animator.Advance(0.3f);
    // Late at 0.2 lies within the 0.3 s step but belongs to a state already left, so it is
    // dropped. Spin's A0 at time 0 is not heard yet either: it waits for the next Advance.
    EXPECT_EQ(recorder->heard, (Strings{"Jump"}));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    animator.Advance(0.1f);
    EXPECT_EQ(recorder->heard, (Strings{"Jump", "A0"}));
}

TEST_F(AnimatorTest, SpeedAndUpdateModeSetTheClock) {
    constexpr const char* timed = R"({ "states": [
      { "name": "Run", "duration": 1, "next": "Done" }, { "name": "Done", "duration": 0 },
      { "name": "Slow", "duration": 1, "speed": 0.5, "next": "Done" } ] })";
    Animator& animator = MakeAnimated(timed);
    // Speed 2 turns 0.48 s into 0.96 s, just short of Run's 1 s; two more frames make it 1.04 s
    // and pass the end.
    animator.speed = 2;
    engine.RunFrames(24);  // 0.48 s of game time
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    engine.RunFrames(2);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Done"));

    // The animator's speed goes back to 1 so that only the state's own 0.5 acts: 1.5 s x 0.5 =
    // 0.75 of a one-second state.
    animator.speed = 1;
    animator.Play("Slow");
    animator.Advance(1.5f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);

    // At time scale 0, ten frames add nothing in the default mode. With UnscaledTime the next ten
    // add 10 x 0.02 = 0.2 s.
    Time::SetTimeScale(0);
    animator.Play("Run", 0, 0);
    engine.RunFrames(10);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.RunFrames(10);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

// The tracks mix the accepted spellings: keys as pairs or as objects, colours as hex text or as
// three or four numbers, scale as one number or a list. Ghost has no object at first and stands
// for a path that cannot be bound.
constexpr const char* kProperties = R"({ "states": [
  { "name": "Rest", "duration": 0 },
  { "name": "Go", "duration": 1, "tracks": [
      { "path": "Icon", "property": "color", "keys": [ [0, "#FF0000"], [1, [0, 0, 1]] ] },
      { "path": "Icon", "property": "fillAmount", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] },
      { "path": "Caption", "property": "alpha", "curve": [ [0, 1], [1, 0] ] },
      { "path": "Tag", "property": "color", "keys": [ [0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]] ] },
      { "path": "Body", "property": "position", "keys": [ [0, [0, 0, 0]], [1, [0, 2, 0]] ] },
      { "path": "Body", "property": "scale", "keys": [ [0, 1], [1, [3, 2]] ] },
      { "path": "Body/Lamp", "property": "active", "keys": [ [0, true], [0.5, false] ] },
      { "path": "Ghost", "property": "alpha", "keys": [ [0, 1], [1, 0] ] } ] } ] })";

// Builds the objects that kProperties names by path and keeps plain pointers to what the tracks
// write; the pointers own nothing.
class AnimatedPropertiesTest : public AnimTest {
protected:
    void SetUp() override {
        // The capture comes first so that messages from building the controller count too. The
        // children are added after the animator exists, so their tracks are bound later than this,
        // and Body has to be at (1, 1, 1) before the first Play for that to be the bound value.
        capture.emplace();
        animator = &MakeAnimated(kProperties);
        Transform& root = animator->transform();
        icon = &scene().CreateGameObject("Icon", &root).AddComponent<Image>();
        caption = &scene().CreateGameObject("Caption", &root).AddComponent<Text>();
        tag = &scene().CreateGameObject("Tag", &root).AddComponent<TextMesh3D>();
        body = &scene().CreateGameObject("Body", &root).transform();
        body->SetLocalPosition({1, 1, 1});
        lamp = &scene().CreateGameObject("Lamp", body);
    }

    // Optional, so that capturing starts in SetUp and not when the fixture is constructed.
    std::optional<LogCapture> capture;
    Animator* animator = nullptr;
    Image* icon = nullptr;
    Text* caption = nullptr;
    TextMesh3D* tag = nullptr;
    Transform* body = nullptr;
    GameObject* lamp = nullptr;
};

TEST_F(AnimatedPropertiesTest, TracksWriteTheirPropertiesAndRebindRestoresThem) {
    animator->Play("Go");
    animator->Advance(0.25f);
    EXPECT_TRUE(lamp->activeSelf());
    // 0.25 + 0.25 is exactly 0.5 in binary, so the lamp's second key is reached. An active track
    // does not blend: it holds true up to that key and is false from it on.
    animator->Advance(0.25f);
    EXPECT_EQ(icon->color, (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(icon->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(caption->color.a, 0.5f);
    EXPECT_FLOAT_EQ(tag->color.a, 0.5f);
    // Position keys are added to the bound position: halfway, (0, 1, 0) on top of (1, 1, 1) gives
    // (1, 2, 1). Scale goes from 1 on all axes towards (3, 2), and the z left out of that key
    // stays at 1.
    EXPECT_EQ(body->localPosition(), Vector3(1, 2, 1));
    EXPECT_EQ(body->localScale(), Vector3(2, 1.5f, 1));
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(capture->Count(LogLevel::Warning, "animates 'Ghost', which does not exist"), 1u);

    // Rebind puts the bound values back, finds the new child and starts over.
    auto& ghost = scene().CreateGameObject("Ghost", &animator->transform()).AddComponent<Image>();
    animator->Rebind();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    EXPECT_EQ(icon->color, Color{});
    EXPECT_EQ(icon->fillAmount, 1);
    EXPECT_EQ(body->localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(body->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(lamp->activeSelf());
    // The new Ghost is written to within Play, and the one warning counted is still the one from
    // before Rebind.
    animator->Play("Go", 0, 0.5f);
    EXPECT_FLOAT_EQ(ghost.color.a, 0.5f);
    EXPECT_EQ(capture->Count(LogLevel::Warning, "Ghost"), 1u);
}

TEST_F(AnimatedPropertiesTest, DisablingStartsOverUnlessTheStateIsKept) {
    animator->Play("Go");
    animator->Advance(0.5f);
    // Disabling leaves the values last written in place instead of restoring them; the return to
    // the default state shows once the animator is enabled again.
    animator->SetEnabled(false);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(icon->fillAmount, 0.5f);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));

    // The kept place has to survive the whole object being switched off, not just the component.
    animator->keepStateOnDisable = true;
    animator->Play("Go", 0, 0.5f);
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Go"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

// An infinite step (a speed beyond a float's range) leaves a time that is not a number; keys and
// curves read it as their start instead of reading past their last key.
TEST(AnimationTrackTest, ATimeThatIsNotANumberReadsAsTheStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationTrack keyed;
    // Comparisons with NaN are false, so a search for the key after the given time could find none
    // to stop at. The two values differ, so a result of 2 can only come from the first key.
    keyed.keys = {{0, {2, 0, 0, 0}}, {1, {4, 0, 0, 0}}};
    EXPECT_EQ(keyed.Evaluate(nan).x, 2);
    AnimationTrack curved;
    curved.curve = AnimationCurve::Linear(0, 2, 1, 4);
    EXPECT_EQ(curved.Evaluate(nan).x, 2);
}

// A looping state far shorter than a step counts at most as many cycles as an int holds.
TEST_F(AnimatorTest, CyclesOfATinyLoopStopAtTheLargestCount) {
    Animator& animator =
        MakeAnimated(R"({ "states": [ { "name": "Hum", "duration": 1e-10, "loop": true } ] })");
    animator.Play("Hum");
    // 1 s / 1e-10 s is 1e10 cycles, far above the int maximum of 2147483647. The second step
    // starts from a count already at that limit, where adding more would overflow.
    for (int step = 0; step < 2; ++step) {
        animator.Advance(1);
        EXPECT_GE(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.1e9f);
    }
}

// Tracks that switch the animator's own object off and on in one write re-enable the animator from
// within that write: it keeps its state and time instead of entering its default state again.
TEST_F(AnimatorTest, SwitchingItsOwnObjectOffAndOnKeepsItsPlace) {
    // An empty path names the animator's own object. Tracks are written in the order listed, so
    // the later one decides whether the object ends up on.
    Animator& animator = MakeAnimated(R"({ "states": [
      { "name": "Blink", "duration": 0, "tracks": [
          { "path": "", "property": "active", "keys": [ [0, false] ] },
          { "path": "", "property": "active", "keys": [ [0, true] ] } ] },
      { "name": "Flicker", "duration": 1, "tracks": [
          { "path": "", "property": "active", "keys": [ [0, true], [0.5, false] ] },
          { "path": "", "property": "active", "keys": [ [0, true] ] } ] } ] })");
    animator.Play("Blink");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Blink"));
    animator.Play("Flicker");
    // At 0.75 the first track is past its 0.5 key and switches the object off, then the second
    // switches it back on. Had the animator started over, it would report Blink, the first state
    // listed.
    animator.Advance(0.75f);
    EXPECT_TRUE(animator.gameObject().activeSelf());
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Flicker"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, ControllerFaultsAreReportedOnceAndTheRestPlays) {
    LogCapture capture;
    // Late at 3 lies past One's end at 1, the alpha key holds two numbers where one fits, position
    // is given a single curve, and Spinner loops without a length.
    Animator& animator = MakeAnimated(R"({ "defaultState": "Missing", "states": [
      { "name": "One", "duration": 1, "next": "Nowhere",
        "tracks": [ { "path": "", "property": "alpha", "keys": [ [0, [1, 2]] ] },
                    { "path": "", "property": "position", "curve": [ [0, 1] ] } ],
        "events": [ { "time": 3, "method": "Late" } ] },
      { "name": "One", "duration": 1 },
      { "name": "Spinner", "loop": true } ] })");
    animator.Play("One");
    // 2 s runs past One's end, but with no valid next state it stays current. Rebind sets
    // everything up again without repeating the messages, and with the default state missing it
    // starts in the first state listed.
    animator.Advance(2);
    animator.Rebind();
    for (const char* fault : {"default state 'Missing' does not exist", "next state 'Nowhere' does not exist",
                              "do not fit the property", "a curve drives only", "never fires",
                              "appears twice", "a looping state needs a duration"})
        EXPECT_EQ(capture.Count(LogLevel::Error, fault), 1u) << fault;
    EXPECT_TRUE(capture.Contains("test/controller"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("One"));
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(AnimatorTest, DataBindsPlayWithAStateNameAndInlineControllers) {
    // The controller is written in place instead of being named as an asset. The click passes a
    // state name and nothing else, so Play has to work from data with its layer and time left out.
    Template source("test/switch", nlohmann::json::parse(R"({
      "name": "Switch",
      "components": [ { "type": "Animator", "controller": { "states": [ { "name": "Off" }, { "name": "On", "duration": 0.2 } ] } },
                      { "type": "Button", "onClick": [ { "target": "@", "method": "Play", "argument": "On" } ] } ] })"));
    LogCapture capture;
    GameObject* toggle = Instantiate(&source);
    ASSERT_NE(toggle, nullptr);
    auto& animator = *toggle->GetComponent<Animator>();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Off"));
    toggle->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("On"));
    EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST_F(AnimatorTest, WithoutAControllerQueriesAreEmpty) {
    GameObject& object = scene().CreateGameObject("Bare");
    auto& animator = object.AddComponent<Animator>();
    // Capturing starts once the component is added, so both errors come from the calls below.
    LogCapture capture;
    animator.Play("ShowWindow");
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0).IsName("ShowWindow"));
    EXPECT_EQ(animator.layerCount(), 0);
    engine.RunFrames(2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "has no controller"), 2u);
}

}  // namespace
