/*
 * Builds small scenes in a window, draws them and judges each drawing feature by the pixels that
 * come out. The helpers add objects to the fixture's scene, Draw renders a frame, ScreenOf turns a
 * world point into a screen position and At reads the pixel there. At sees the frame read last, so
 * drawing must come before reading, and a value meant for a later comparison is kept in a variable
 * before the next draw. Colours are compared with margins, not exactly, which leaves room for
 * lighting and edge smoothing. Look settings and debug drawing are reached through static calls,
 * so they hold for the draws that follow until changed again.
 */
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/post_process_volume.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/debug_draw.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text_mesh_3d.h"
#include "window_fixture.h"

using namespace platform;

namespace {

// Helpers return references to components that belong to objects in the scene, so a test can go on
// changing them between draws without owning them.
class RendererTest : public WindowTest {
protected:
    // The position is set before LookAt because the direction to the target depends on where the
    // camera stands. The background's blue of 0.9 is 229.5 out of 255, which is where the 230 in
    // the sky check comes from.
    Camera& AddCamera(Vector3 position, Vector3 lookAt) {
        GameObject& object = scene().CreateGameObject("MainCamera");
        object.tag = "MainCamera";
        object.transform().SetPosition(position);
        object.transform().LookAt(lookAt);
        Camera& camera = object.AddComponent<Camera>();
        camera.backgroundColor = {0.2f, 0.4f, 0.9f, 1};
        return camera;
    }
    // Size goes to the renderer and the transform's scale stays as it is. It is the full extent: a
    // box of height 2 placed at y = 1 stands on the ground at y = 0.
    MeshRenderer& AddShape(const char* name, MeshShape shape, Vector3 position, Vector3 size, Color color) {
        GameObject& object = scene().CreateGameObject(name);
        object.transform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.shape = shape;
        renderer.size = size;
        renderer.color = color;
        return renderer;
    }
    // Drops the depth and keeps x and y in pixels from the bottom left, the same origin At uses.
    // The result holds only while the camera stays where it is.
    Vector2 ScreenOf(const Camera& camera, Vector3 world) {
        Vector3 screen = camera.WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(RendererTest, LitMeshesFogSkyAndShadows) {
    // Fog would blend the background of distance into the ground's own colour, so the lit colours
    // are measured first and fog is switched on at the end.
    RenderSettings::look().fog = false;
    Camera& camera = AddCamera({0, 8, -14}, {0, 0, 0});
    GameObject& sun = scene().CreateGameObject("Sun");
    sun.transform().SetEulerAngles({60, 30, 0});
    sun.AddComponent<Light>();
    AddShape("Ground", MeshShape::Plane, {0, 0, 0}, {60, 1, 60}, {0.3f, 0.8f, 0.3f, 1});
    AddShape("Crate", MeshShape::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.15f, 0.1f, 1});
    Draw();

    Vector2 crate = ScreenOf(camera, {0, 1, 0});
    Pixel box = At(static_cast<int>(crate.x), static_cast<int>(crate.y));
    EXPECT_GT(box.r, box.g + 40) << "the crate is drawn red where the camera sees it";
    // Three rows below the top edge. The view tilts down by about 30 degrees (8 down over 14
    // ahead), while the ground's far edge at z = 30 lies 8 down over 44 ahead, about 10 degrees
    // down. Above that edge only background is left.
    Pixel sky = At(width() / 2, height() - 3);
    EXPECT_NEAR(sky.b, 230, 4) << "above the horizon the camera's background shows";
    Vector2 groundPoint = ScreenOf(camera, {6, 0, -4});
    Pixel ground = At(static_cast<int>(groundPoint.x), static_cast<int>(groundPoint.y));
    EXPECT_GT(ground.g, ground.r + 40);
    // The sun shines from behind-left, so the crate's shadow falls in front of it, towards the camera.
    Vector3 towardsSun = -sun.transform().forward();
    Vector3 shadowPoint = Vector3(0, 0, 0) - Vector3(towardsSun.x, 0, towardsSun.z) * (2.0f / towardsSun.y);
    Vector2 shadowScreen = ScreenOf(camera, shadowPoint);
    Pixel shadow = At(static_cast<int>(shadowScreen.x), static_cast<int>(shadowScreen.y));
    EXPECT_LT(shadow.Luminance(), ground.Luminance() * 0.85f) << "shadowed ground is darker than lit ground";
    // Frames after the first keep the shadow, and open ground is lit alike wherever it lies in the
    // shadow map (no part of the map left unwritten).
    Draw();
    shadow = At(static_cast<int>(shadowScreen.x), static_cast<int>(shadowScreen.y));
    EXPECT_LT(shadow.Luminance(), ground.Luminance() * 0.85f) << "the shadow holds on the next frame";
    for (float x : {-9.0f, -6.0f, 6.0f, 9.0f})
        for (float z : {-6.0f, 4.0f, 8.0f}) {
            // These points lie at least 6 units to the side of the crate, which reaches 1 unit
            // from the origin, so neither it nor its shadow touches them. They are compared with
            // the ground pixel kept from the first frame.
            Vector2 open = ScreenOf(camera, {x, 0, z});
            EXPECT_NEAR(At(static_cast<int>(open.x), static_cast<int>(open.y)).Luminance(),
                        ground.Luminance(), 0.06f)
                << "open ground at " << x << ", " << z;
        }

    // Fog on: distant ground fades into the fog colour.
    RenderSettings::look().fog = true;
    RenderSettings::look().fogColor = {1, 1, 1, 1};
    RenderSettings::look().fogStartDistance = 1;
    // The ground point (6, 0, -4) is about 14.1 from the camera in a straight line and about 12.7
    // along the view direction. Both are past 12, so the ground there takes the full white of the
    // fog.
    RenderSettings::look().fogEndDistance = 12;
    Draw();
    // The camera has not moved since groundPoint was worked out, so the same screen position still
    // shows the same spot of ground.
    Pixel fogged = At(static_cast<int>(groundPoint.x), static_cast<int>(groundPoint.y));
    EXPECT_GT(fogged.Luminance(), 0.9f);
    EXPECT_LE(renderer->figures().drawCalls, 6) << "two shapes: a few batches, a shadow pass and the UI";
}

TEST_F(RendererTest, RepeatedShapesShareOneBatchAndMotionIsDrawnBetweenSteps) {
    // The camera looks almost straight down. The offset of 0.01 keeps the view from being exactly
    // vertical, where a look-at built on the world's up direction has no defined sideways axis.
    Camera& camera = AddCamera({0, 20, -0.01f}, {0, 0, 0});
    // Eight posts to a row, 3 apart, in five rows: i = 10 gives column 2 and row 1, so x = -4 and
    // z = 3. The rows start at z = 0, clear of the ball's path at z = -5.
    for (int i = 0; i < 40; ++i)
        AddShape("Post", MeshShape::Cylinder,
                 {static_cast<float>(i % 8) * 3 - 10, 0, static_cast<float>(i / 8) * 3}, {1, 1, 1},
                 {0.8f, 0.8f, 0.2f, 1});
    MeshRenderer& mover = AddShape("Mover", MeshShape::Sphere, {-4, 1, -5}, {1.5f, 1.5f, 1.5f}, {1, 0, 1, 1});
    Draw();
    // 40 posts and the ball make 41 instances, yet the next check allows only 5 draw calls, which
    // one call per post would far exceed.
    EXPECT_EQ(renderer->figures().meshInstances, 41);
    EXPECT_LE(renderer->figures().drawCalls, 5);

    // Poses recorded at two fixed steps, then a draw at half a step: the ball sits half way.
    mover.transform().SetPosition({-4, 1, -5});
    // The order matters: each call records the pose the ball has at that moment, so the position
    // must be changed between the two calls for there to be a distance to blend over.
    renderer->AfterFixedStep();
    mover.transform().SetPosition({4, 1, -5});
    renderer->AfterFixedStep();
    // Half way between the recorded poses is x = -4 + 0.5 * 8 = 0. The frame is drawn by hand here
    // to choose that fraction, and it is read before the swap because a back buffer need not keep
    // its picture afterwards.
    renderer->Draw(0.5f);
    window->ReadFrame(pixels);
    window->SwapBuffers();
    Vector2 middle = ScreenOf(camera, {0, 1, -5});
    Vector2 end = ScreenOf(camera, {4, 1, -5});
    Pixel atMiddle = At(static_cast<int>(middle.x), static_cast<int>(middle.y));
    Pixel atEnd = At(static_cast<int>(end.x), static_cast<int>(end.y));
    // Red is what tells the ball from the background, whose red is only 51 while its blue is
    // already about 230. The ball is 1.5 wide, so at x = 0 it stays well clear of the end point at
    // x = 4.
    EXPECT_GT(atMiddle.r, 120);
    EXPECT_GT(atMiddle.b, 120);
    EXPECT_LT(atEnd.r, 120) << "not yet at the latest step's pose";
}

TEST_F(RendererTest, LooksGradeTheSceneAndEffectsDrawOverIt) {
    Camera& camera = AddCamera({0, 8, -14}, {0, 0, 0});
    AddShape("Ground", MeshShape::Plane, {0, 0, 0}, {60, 1, 60}, {0.3f, 0.8f, 0.3f, 1});
    AddShape("Crate", MeshShape::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.15f, 0.1f, 1});
    GameObject& smoke = scene().CreateGameObject("Smoke");
    smoke.transform().SetPosition({-4, 1, 0});
    ParticleSystem& particles = smoke.AddComponent<ParticleSystem>();
    // Equal minimum and maximum leave nothing to chance: one puff of size 2 that stays where it
    // was emitted. Equal start and end colours make its age irrelevant to its colour.
    particles.startSpeedMin = particles.startSpeedMax = 0;
    particles.startSizeMin = particles.startSizeMax = 2;
    particles.startColor = {1, 1, 1, 1};
    particles.endColor = {1, 1, 1, 1};
    // With automatic play off, the single Emit below is the source of the puff the test reads.
    particles.playOnAwake = false;
    particles.Emit(1);
    GameObject& wheel = scene().CreateGameObject("Wheel");
    Trail& skid = wheel.AddComponent<Trail>();
    skid.startWidth = skid.endWidth = 1;
    skid.color = {0, 0, 0, 1};
    // Two points give one straight piece from x = 3 to x = 5. The pixel read later is its midpoint
    // (4, 0, -2), beside the crate rather than behind it.
    skid.AddPosition({3, 0, -2});
    skid.AddPosition({5, 0, -2});
    Draw();
    Vector2 puff = ScreenOf(camera, {-4, 1, 0});
    EXPECT_GT(At(static_cast<int>(puff.x), static_cast<int>(puff.y)).Luminance(), 0.9f) << "a white puff";
    Vector2 mark = ScreenOf(camera, {4, 0, -2});
    EXPECT_LT(At(static_cast<int>(mark.x), static_cast<int>(mark.y)).Luminance(), 0.15f)
        << "a dark skid mark";

    Vector2 crate = ScreenOf(camera, {0, 1, 0});
    Vector2 ground = ScreenOf(camera, {6, 0, -4});
    // Kept from the ungraded frame, before the volume exists, as the reference for the graded one.
    const float groundLuminance = At(static_cast<int>(ground.x), static_cast<int>(ground.y)).Luminance();
    PostProcessVolume& fail = camera.gameObject().AddComponent<PostProcessVolume>();
    // Taking the saturation away should change hue but not brightness. The crate must therefore
    // turn grey, while the ground keeps its luminance to within 0.06.
    fail.look.saturation = 0;
    Draw();
    Pixel grey = At(static_cast<int>(crate.x), static_cast<int>(crate.y));
    EXPECT_NEAR(grey.r, grey.g, 3) << "a look without saturation greys the red crate";
    EXPECT_NEAR(At(static_cast<int>(ground.x), static_cast<int>(ground.y)).Luminance(), groundLuminance,
                0.06f)
        << "the graded picture is the scene's (the shadow pass comes back to the offscreen target)";
    // Saturation goes back to full so that the vignette is the only change left in the look, and
    // its red is not judged through a greyed picture.
    fail.look.saturation = 1;
    fail.look.vignetteIntensity = 1;
    fail.look.vignetteColor = {1, 0, 0, 1};
    Draw();
    Pixel corner = At(2, 2);
    EXPECT_GT(corner.r, 200);
    EXPECT_LT(corner.g, 60) << "the vignette colours the edges";
}

// A translucent skid mark that turns a corner is one strip: its pieces share their edges, so the
// inside of the bend is not drawn twice (darker) and the outside has no notch.
TEST_F(RendererTest, ASkidMarkBendsAsOneStrip) {
    RenderSettings::look().fog = false;
    Camera& camera = AddCamera({2, 14, -6}, {2, 0, 2});
    camera.backgroundColor = {1, 1, 1, 1};
    GameObject& wheel = scene().CreateGameObject("Wheel");
    Trail& skid = wheel.AddComponent<Trail>();
    skid.startWidth = skid.endWidth = 1;
    // Half-transparent black over the white background gives about 0.5 where it is blended once
    // and about 0.25 where it is blended twice. The tolerance of 0.06 below is far smaller than
    // that gap.
    skid.color = {0, 0, 0, 0.5f};
    skid.time = 100;
    // The mark runs along x to (4, 0, 0) and then turns a right angle towards z. At width 1 the
    // first leg covers z from -0.5 to 0.5 and the second covers x from 3.5 to 4.5.
    for (Vector3 point : {Vector3(-2, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 6)}) skid.AddPosition(point);
    Draw();
    // Reads from the last frame drawn, so it is of use only after Draw.
    auto luminance = [&](Vector3 world) {
        Vector2 screen = ScreenOf(camera, world);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y)).Luminance();
    };
    const float straight = luminance({1, 0, 0});
    EXPECT_LT(straight, 0.7f) << "the mark shows";
    // As two separate rectangles, the first leg would end at x = 4 and the second begin at z = 0.
    // The point (3.8, 0.2) would lie in both and come out darker.
    EXPECT_NEAR(luminance({3.8f, 0, 0.2f}), straight, 0.06f) << "the inside of the bend, drawn once";
    // The point (4.15, -0.1) is past the end of the first leg and before the start of the second,
    // so only a joined corner covers it. Without the join it would show the white background.
    EXPECT_NEAR(luminance({4.15f, 0, -0.1f}), straight, 0.06f) << "the outside of the bend, covered";
}

TEST_F(RendererTest, DeveloperViewsAndOverlayDrawOverTheScene) {
    Camera& camera = AddCamera({0, 8, -14}, {0, 0, 0});
    camera.backgroundColor = {0, 0, 0, 1};
    GameObject& crate = scene().CreateGameObject("Crate");
    // The object has a collider and no renderer, so the green counted below can come only from the
    // collider view.
    crate.AddComponent<BoxCollider>().size = {4, 4, 4};
    DebugDraw::Set(DebugView::Colliders, true);
    DebugDraw::Line({-20, 0, 0}, {20, 0, 0}, {1, 0, 0, 1});
    Draw();
    // The frame has already been read, so switching the views off here does not affect the pixel
    // checks that follow.
    DebugDraw::Reset();
    // The box reaches 2 units from the origin, so x = 6 is on the line but outside the collider's
    // outline.
    Vector2 onLine = ScreenOf(camera, {6, 0, 0});
    Pixel line = At(static_cast<int>(onLine.x), static_cast<int>(onLine.y));
    EXPECT_GT(line.r, 200) << "a line game code added";
    // Neither the black background nor the red line passes the green test. Looking at each third
    // row is enough, because the upright edges of the outline cross many rows.
    int green = 0;
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); y += 3)
            if (At(x, y).g > 150 && At(x, y).r < 100) ++green;
    EXPECT_GT(green, 20) << "the collider's outline";
    EXPECT_TRUE(DebugDraw::Lines().empty()) << "lines live one frame";

    struct Label : Component {
        // The label's rectangle is measured from the top left, while At counts rows from the
        // bottom. Its 40 pixels of height are therefore the rows from height() - 40 up to the top.
        void OnGUI() override { ImmediateGui::Label({0, 0, 300, 40}, "16.7 ms (60 fps)", 40, {1, 1, 1, 1}); }
    };
    scene().CreateGameObject("Overlay").AddComponent<Label>();
    Draw();
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = height() - 40; y < height(); ++y)
            if (At(x, y).Luminance() > 0.8f) ++lit;
    EXPECT_GT(lit, 30) << "the overlay's text in the top-left corner";
}

TEST_F(RendererTest, CanvasImagesTextAndLabels) {
    // The camera is level with the label and looks straight at it, which puts the label in the
    // middle of the screen, between the panel below and the bar above.
    Camera& camera = AddCamera({0, 2, -10}, {0, 2, 0});
    camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    GameObject& label = scene().CreateGameObject("Nickname");
    label.transform().SetPosition({0, 2, 0});
    TextMesh3D& text3d = label.AddComponent<TextMesh3D>();
    text3d.text = "WWWWWW";
    text3d.characterSize = 1.5f;

    GameObject& canvasObject = scene().CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = scene().CreateGameObject("Panel", &canvasObject.transform());
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchoredPosition = {0, -600};
    panelRect.sizeDelta = {800, 300};
    panel.AddComponent<Image>().color = {1, 1, 1, 1};
    GameObject& caption = scene().CreateGameObject("Caption", &panel.transform());
    RectTransform& captionRect = caption.AddComponent<RectTransform>();
    // Anchors at the parent's opposite corners with a zero size difference stretch the caption
    // over exactly the panel's rectangle, so its text crosses the row the test samples.
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {0, 0};
    Text& text = caption.AddComponent<Text>();
    text.text = "PLAY";
    text.fontSize = 160;
    text.color = {0, 0, 0, 1};
    GameObject& bar = scene().CreateGameObject("Bar", &canvasObject.transform());
    RectTransform& barRect = bar.AddComponent<RectTransform>();
    barRect.anchoredPosition = {0, 600};
    barRect.sizeDelta = {800, 60};
    Image& fill = bar.AddComponent<Image>();
    fill.color = {0, 1, 0, 1};
    fill.imageType = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    // A quarter of 800 is 200 units from the left. The probes sit at 15% (120 units) and 60% (480
    // units), one on each side of that boundary.
    fill.fillAmount = 0.25f;
    Draw();

    // Probes are placed from the rectangle on screen, not from the layout numbers, so they do not
    // depend on how the canvas scales its units to pixels.
    Rect panelScreen = panelRect.ScreenRect();
    int dark = 0, light = 0;
    // The 10 pixels left out at each end keep the panel's border out of the count, so a dark pixel
    // here belongs to a letter.
    for (int x = static_cast<int>(panelScreen.x) + 10; x < static_cast<int>(panelScreen.max().x) - 10;
         x += 2) {
        Pixel p = At(x, static_cast<int>(panelScreen.center().y));
        (p.Luminance() < 0.3f ? dark : light) += 1;
    }
    EXPECT_GT(dark, 10) << "the caption's letters cross the panel's middle";
    EXPECT_GT(light, dark) << "white panel around them";
    EXPECT_LT(At(static_cast<int>(panelScreen.x) + 1, static_cast<int>(panelScreen.y) + 1).Luminance(), 0.3f)
        << "rounded corners leave the corner itself empty";

    Rect barScreen = barRect.ScreenRect();
    int y = static_cast<int>(barScreen.center().y);
    EXPECT_GT(At(static_cast<int>(barScreen.x + barScreen.width * 0.15f), y).g, 200) << "filled quarter";
    EXPECT_LT(At(static_cast<int>(barScreen.x + barScreen.width * 0.6f), y).g, 60) << "unfilled rest";

    Vector2 labelScreen = ScreenOf(camera, {0, 2, 0});
    int bright = 0;
    for (int x = static_cast<int>(labelScreen.x) - 60; x < static_cast<int>(labelScreen.x) + 60; ++x)
        if (At(x, static_cast<int>(labelScreen.y)).Luminance() > 0.8f) ++bright;
    EXPECT_GT(bright, 10) << "the label's white letters over the car's position";

    // The group sits on the panel, and the caption is the panel's child, so both should vanish.
    // The pixel is read above the middle row, because the black letters there read dark even while
    // the panel shows.
    panel.AddComponent<CanvasGroup>().alpha = 0;
    Draw();
    EXPECT_LT(At(static_cast<int>(panelScreen.center().x), static_cast<int>(panelScreen.center().y) + 60)
                  .Luminance(),
              0.3f)
        << "a transparent group hides its subtree";
}

TEST_F(RendererTest, AZoneSeenFromInsideLeavesItsFloorClearAndRingsItOnTheGround) {
    RenderSettings::look().fog = false;
    Camera& camera = AddCamera({0, 14, -6}, {0, 0, 4});
    AddShape("Ground", MeshShape::Plane, {0, 0, 0}, {80, 1, 80}, {0.3f, 0.8f, 0.3f, 1});
    MeshRenderer& zone = AddShape("Zone", MeshShape::Cylinder, {0, 0, 0}, {20, 6, 20}, {1, 0.2f, 0.8f, 0.8f});
    // Raises the 6-high cylinder by half its height, so it stands on the ground from y = 0 to y =
    // 6 while its transform stays at ground level.
    zone.center = {0, 3, 0};
    zone.material = MaterialKind::Zone;
    zone.segments = 48;
    // The line of sight from the camera at height 14 to this point passes y = 6 near z = -0.9,
    // well inside the radius of 10. A cap on the cylinder would therefore cover it.
    Vector2 floor = ScreenOf(camera, {0, 0, 3});
    // Just inside the radius of 10. With 48 segments the flat sides come no closer to the axis
    // than about 9.98, so 9.8 is within the wall all the way round.
    Vector2 rim = ScreenOf(camera, {0, 0, 9.8f});
    // The bare floor is read first with the zone disabled, so the later reading can be compared
    // with the same spot under the same light.
    zone.SetEnabled(false);
    Draw();
    const Pixel bare = At(static_cast<int>(floor.x), static_cast<int>(floor.y));
    zone.SetEnabled(true);
    Draw();
    const Pixel inside = At(static_cast<int>(floor.x), static_cast<int>(floor.y));
    EXPECT_GT(inside.g, inside.r) << "the floor inside the zone still reads as the ground (no cap over it)";
    EXPECT_NEAR(inside.g, bare.g, 40);
    const Pixel edge = At(static_cast<int>(rim.x), static_cast<int>(rim.y));
    EXPECT_GT(edge.r, edge.g + 60) << "the zone's rim on the ground takes its colour";
}

TEST_F(RendererTest, ACameraDrawingIntoATextureShowsInItsRawImageOnly) {
    AddCamera({0, 8, -14}, {0, 0, 0});
    AddShape("Ground", MeshShape::Plane, {0, 0, 0}, {60, 1, 60}, {0.3f, 0.8f, 0.3f, 1});
    // A garage far below the arena: a red car body seen only by its own camera.
    AddShape("Car", MeshShape::Box, {0, -200, 0}, {3, 2, 4}, {0.95f, 0.1f, 0.1f, 1});
    // Made by hand because AddCamera would give it the MainCamera tag, which belongs to the camera
    // that draws the window.
    GameObject& previewCamera = scene().CreateGameObject("PreviewCamera");
    previewCamera.transform().SetPosition({0, -198, -6});
    previewCamera.transform().LookAt({0, -200, 0});
    Camera& preview = previewCamera.AddComponent<Camera>();
    preview.backgroundColor = {0.1f, 0.1f, 0.5f, 1};
    // The name is the only link between the two sides: this camera draws into "Garage", and the
    // RawImage below shows whatever carries the same name.
    preview.targetTexture = "Garage";

    GameObject& canvasObject = scene().CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& area = scene().CreateGameObject("PreviewObj", &canvasObject.transform());
    RectTransform& areaRect = area.AddComponent<RectTransform>();
    areaRect.anchoredPosition = {0, 400};
    areaRect.sizeDelta = {800, 600};
    area.AddComponent<RawImage>().texture = "Garage";
    Draw();

    const Rect shown = areaRect.ScreenRect();
    const Pixel middle = At(static_cast<int>(shown.center().x), static_cast<int>(shown.center().y));
    EXPECT_GT(middle.r, middle.g + 80) << "the garage camera's car fills the middle of the preview area";
    // Rows count upwards, so max().y is the top edge. This is 30 pixels in from the area's
    // top-left corner, where the car in the middle does not reach.
    const Pixel edge = At(static_cast<int>(shown.x) + 30, static_cast<int>(shown.max().y) - 30);
    EXPECT_GT(edge.b, edge.g + 40) << "around the car, the garage camera's background";
    const Pixel below = At(static_cast<int>(shown.center().x), static_cast<int>(shown.y) - 40);
    EXPECT_GT(below.g, below.r + 40) << "outside the area the main camera's ground, no car";

    // The RawImage stays active and keeps its texture name. With no camera drawing into that
    // texture, it must show neither an old picture nor a blank box.
    previewCamera.SetActive(false);
    Draw();
    const Pixel hidden = At(static_cast<int>(shown.center().x), static_cast<int>(shown.center().y));
    EXPECT_GT(hidden.g, hidden.r + 40) << "without its camera the area shows what lies under it";
}

}  // namespace
