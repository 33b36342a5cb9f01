// The edge arrow to the active zone: where it goes for points around and behind the picture, and
// the game screen's arrow in a running round (shown only while the zone is off the picture and the
// player is outside it, pointing its way, with the distance to the zone's edge).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "gui/zone_arrow.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "round/safe_zones_controller.h"
#include "round_fixture.h"
#include "vehicles/car_user_controller.h"

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

TEST(EdgeArrowTest, PointsFromTheCentreTowardsAPointOffThePictureAndHidesForOneOnIt) {
    const platform::Rect bounds{100, 200, 400, 600};  // centre (300, 500)
    struct Case {
        Vector3 point;
        bool shown;
        Vector2 position;
        float angle;
    };
    const Case cases[] = {
        {{300, 500, 10}, false, {}, 0},             // on the picture
        {{120, 780, 10}, false, {}, 0},             // near a corner, still on it
        {{900, 500, 10}, true, {500, 500}, 0},      // right
        {{-300, 500, 10}, true, {100, 500}, 180},   // left
        {{300, 2000, 10}, true, {300, 800}, 90},    // above
        {{300, -40, 10}, true, {300, 200}, -90},    // below
        {{900, 1100, 10}, true, {500, 700}, 45},    // up and right: the line leaves through the side
        {{300, 500, -10}, true, {300, 200}, -90},   // straight behind: down the picture
        {{500, 700, -10}, true, {100, 300}, -135},  // behind, seen up-right: it lies down-left
    };
    for (const Case& c : cases) {
        const EdgeArrow arrow = PlaceEdgeArrow(c.point, bounds);
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << ", " << c.point.y << ", " << c.point.z);
        ASSERT_EQ(arrow.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(arrow.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(arrow.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(arrow.angle, c.angle, 0.01f);
    }
}

class ZoneArrowTest : public RoundTest {
protected:
    void SetUp() override {
        Load();
        StartLevel();
        GameObject& root = scene().CreateGameObject("ZoneArrow");
        root.AddComponent<platform::RectTransform>();
        arrow = &root.AddComponent<ZoneArrow>();
        auto& area = *root.GetComponent<platform::RectTransform>();
        area.anchorMin = {0, 0};
        area.anchorMax = {1, 1};
        area.sizeDelta = {0, 0};
        GameObject& pointer = scene().CreateGameObject("Pointer");
        pointer.transform().SetParent(&root.transform());
        arrow->Pointer = &pointer.AddComponent<platform::RectTransform>();
        pointer.AddComponent<platform::Image>().sprite = "ui/arrow";
        GameObject& label = scene().CreateGameObject("Distance");
        label.transform().SetParent(&root.transform());
        label.AddComponent<platform::RectTransform>();
        arrow->Distance = &label.AddComponent<platform::Text>();
        camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    // The camera above the player's car, looking level along `direction`.
    void LookFromCar(Vector3 direction) {
        const Vector3 eye = PlayerCar().transform().position() + Vector3(0, 2, 0);
        camera->transform().SetPosition(eye);
        camera->transform().LookAt(eye + direction);
        RunSeconds(0.05f);
    }
    // Level, from the car to the zone.
    Vector3 ToZone() const {
        Vector3 to = Controller().GetRealCurrentZone() - PlayerCar().transform().position();
        to.y = 0;
        return to;
    }
    // Level and square to ToZone, with the zone on the camera's right side when it looks that way.
    Vector3 ZoneOnTheRight() {
        const Vector3 to = ToZone();
        LookFromCar({to.z, 0, -to.x});
        return glm::dot(camera->transform().right(), to) > 0 ? Vector3(to.z, 0, -to.x)
                                                             : Vector3(-to.z, 0, to.x);
    }
    bool PointerShown() const { return arrow->Pointer->gameObject().activeSelf(); }
    float PointerAngle() const {
        float angle = arrow->Pointer->transform().localEulerAngles().z;
        return angle > 180 ? angle - 360 : angle;
    }
    ZoneArrow* arrow = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(ZoneArrowTest, ShowsOnlyWhileTheZoneIsOffThePictureAndPointsItsWay) {
    LookFromCar(ToZone());
    EXPECT_FALSE(PointerShown()) << "the zone straight ahead is on the picture";

    // Turned 60 degrees away from the zone, which stays in front of the camera.
    const Vector3 ahead = glm::normalize(ToZone()) * 0.5f;
    const Vector3 right = glm::normalize(ZoneOnTheRight()) * 0.87f;
    LookFromCar(ahead + right);
    ASSERT_TRUE(PointerShown());
    EXPECT_NEAR(PointerAngle(), 0, 20);
    EXPECT_GT(arrow->Pointer->ScreenRect().center().x, 0.8f * static_cast<float>(platform::Screen::width()));

    LookFromCar(ahead - right);  // the zone on the left
    ASSERT_TRUE(PointerShown());
    EXPECT_NEAR(std::abs(PointerAngle()), 180, 20);

    LookFromCar(-ToZone());  // behind: the way back is down the picture
    ASSERT_TRUE(PointerShown());
    EXPECT_NEAR(PointerAngle(), -90, 20);

    const Vector3 to = Controller().GetRealCurrentZone() - PlayerCar().transform().position();
    const long metres = std::lround(std::hypot(to.x, to.z) - Controller().Radius);
    EXPECT_EQ(arrow->Distance->text, std::to_string(metres) + " m");
    EXPECT_TRUE(arrow->Distance->gameObject().activeSelf());

    SetInside(-1, true);
    RunSeconds(0.05f);
    EXPECT_FALSE(PointerShown()) << "inside the zone the arrow has nothing to show";
    EXPECT_FALSE(arrow->Distance->gameObject().activeSelf());
}

}  // namespace
