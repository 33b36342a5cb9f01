/*
 * Exercises the path from JSON text to live objects: a Template is parsed, Instantiate builds its
 * objects and components, registered fields are filled by name, and "@" references and event
 * listeners are bound. The Driver component is the probe, with fields of many kinds and methods
 * that record being called. The registrations must name whatever the JSON uses, since a name that
 * is not registered is reported as an error. Scenes go through InstantiateScene, where references
 * begin at a root object.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/event/event.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Racing is 2 and not 1, so reading the name by its position in the list would give a wrong value.
enum class Mode { Idle = 0, Racing = 2 };

struct Tuning {
    int laps = 3;
    float grip = 1.0f;
    std::vector<int> gears;
};

// The initial values matter: tests expect them in fields that the JSON leaves out, such as a speed
// of 10. The two counters at the end are not registered, so data cannot set them and only the honk
// methods change them.
class Driver : public Component {
public:
    int speed = 10;
    std::string nickname = "none";
    Mode mode = Mode::Idle;
    Vector3 offset{0, 0, 0};
    Color tint;
    Tuning tuning;
    Ref<Transform> target;
    Ref<GameObject> body;
    Event<> onHonk;
    int honks = 0;
    int lastArgument = 0;
    void Honk() { ++honks; }
    void HonkWith(int value) { lastArgument = value; }
};

VANTOR_REGISTER_ENUM(Mode, {"Idle", 0}, {"Racing", 2});
VANTOR_REGISTER_RECORD(Tuning) {
    type.Field("laps", &Tuning::laps);
    type.Field("grip", &Tuning::grip);
    type.Field("gears", &Tuning::gears);
}
VANTOR_REGISTER_COMPONENT(Driver) {
    type.Field("speed", &Driver::speed);
    type.Field("nickname", &Driver::nickname);
    type.Field("mode", &Driver::mode);
    type.Field("offset", &Driver::offset);
    type.Field("tint", &Driver::tint);
    type.Field("tuning", &Driver::tuning);
    type.Field("target", &Driver::target);
    type.Field("body", &Driver::body);
    type.Field("onHonk", &Driver::onHonk);
    // Registering a method lets a listener entry in the data bind it by name. HonkWith takes its
    // int from the entry's "argument".
    type.Method("Honk", &Driver::Honk);
    type.Method("HonkWith", &Driver::HonkWith);
}

using TemplateTest = EngineTest;

Template MakeTemplate(const char* text) {
    // This path is the name that error messages must quote; the error test searches for it.
    return Template("test/car", nlohmann::json::parse(text));
}

TEST_F(TemplateTest, FieldsReferencesAndBoundListenersComeFromData) {
    // A lone "@" is the object that holds the component, and "@Body/Wheel" is a path of child
    // names. The "tuning" object leaves out "grip", which must keep its default of 1.
    Template source = MakeTemplate(R"({
      "name": "Car", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{ "type": "Driver", "speed": 42, "nickname": "Zed", "mode": "Racing",
                       "offset": [0, 1, 0], "tint": "#FF000080", "tuning": {"laps": 5, "gears": [1, 2, 3]},
                       "target": "@Body/Wheel", "body": "@Body",
                       "onHonk": [{"target": "@", "method": "Honk"}, {"target": "@", "method": "HonkWith", "argument": 7}] }],
      "children": [{ "name": "Body", "layer": "Map", "children": [{ "name": "Wheel", "position": [0, 0, 1] }] }]
    })");
    GameObject* car = Instantiate(&source);
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<Driver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->speed, 42);
    EXPECT_EQ(driver->nickname, "Zed");
    EXPECT_EQ(driver->mode, Mode::Racing);
    EXPECT_EQ(driver->tuning.laps, 5);
    EXPECT_FLOAT_EQ(driver->tuning.grip, 1.0f);
    EXPECT_EQ(driver->tuning.gears, (std::vector<int>{1, 2, 3}));
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(driver->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(driver->body.get(), &car->transform().Find("Body")->gameObject());
    EXPECT_EQ(driver->target.get(), car->transform().Find("Body/Wheel"));
    EXPECT_EQ(driver->body->layer, 8);
    // The wheel sits one unit along the car's z axis. The 90 degree turn about y swings that onto
    // x, and the car stands at x = 1, giving 1 + 1 = 2.
    EXPECT_NEAR(driver->target->position().x, 2.0f, 1e-4f);
    driver->onHonk.Invoke();
    driver->onHonk.RemoveAllListeners();  // scene-bound listeners stay
    driver->onHonk.Invoke();
    // One honk from each Invoke: the listener bound from data was still there the second time.
    EXPECT_EQ(driver->honks, 2);
    EXPECT_EQ(driver->lastArgument, 7);
}

TEST_F(TemplateTest, ErrorsNameTheTemplateAndTheRestStillLoads) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchType"}]})", "unknown component type 'NoSuchType'"},
        {R"({"name": "A", "components": [{"type": "Driver", "wheels": 4}]})", "has no field 'wheels'"},
        {R"({"name": "A", "components": [{"type": "Driver", "speed": "fast"}]})", "expected a number"},
        {R"({"name": "A", "components": [{"type": "Driver", "body": "@Nowhere"}]})",
         "'@Nowhere' names no object"},
        {R"({"name": "A", "components": [{"type": "Driver", "mode": "Flying"}]})",
         "unknown enumeration name"},
        {R"({"name": "A", "layer": "Moon"})", "unknown layer"},
        {R"({"name": "A", "colour": 3})", "unknown object property 'colour'"},
        {R"({"name": "A", "children": [{"name": 7}]})",
         "\"name\" must be a text (the object keeps the name 'GameObject')"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the errors of earlier cases out of the counts.
        LogCapture capture;
        Template source = MakeTemplate(c.json);
        GameObject* object = Instantiate(&source);
        ASSERT_NE(object, nullptr) << c.json;
        EXPECT_EQ(capture.Count(LogLevel::Error, c.expected), 1u) << c.json;
        // Exactly one message names the template, so a single mistake must not set off a chain of
        // further errors.
        EXPECT_EQ(capture.Count(LogLevel::Error, "'test/car'"), 1u) << c.json;
        // In the last case the bad name belongs to the child, so the parent is still "A".
        EXPECT_EQ(object->name, "A");
    }
}

TEST_F(TemplateTest, InstancesAreIndependentCopiesAndLifecycleRunsAfterReferencesResolve) {
    Template source = MakeTemplate(R"({"name": "Car", "components": [{"type": "Driver", "body": "@Body"}],
                                       "children": [{"name": "Body"}]})");
    GameObject* first = Instantiate(&source, Vector3(5, 0, 0), math::Euler(0, 0, 0));
    GameObject* second = Instantiate(&source);
    first->GetComponent<Driver>()->speed = 99;
    EXPECT_EQ(second->GetComponent<Driver>()->speed, 10);
    // "@Body" resolves inside its own instance. Sharing the reference would let one car act on the
    // other's body.
    EXPECT_NE(first->GetComponent<Driver>()->body.get(), second->GetComponent<Driver>()->body.get());
    EXPECT_NEAR(first->transform().position().x, 5.0f, 1e-5f);
}

TEST_F(TemplateTest, SceneReferencesNameRootsFirst) {
    auto description = nlohmann::json::parse(R"({"name": "s", "objects": [
        {"name": "Gui", "children": [{"name": "Panel"}]},
        {"name": "Tap", "components": [{"type": "Driver", "body": "@Gui/Panel",
                                        "onHonk": [{"target": "@Gui", "method": "Driver.Honk"}]}]},
        {"name": "Gui2", "components": [{"type": "Driver"}]}]})");
    auto description2 = description;
    // The extra braces build a list holding one object, [{"type": "Driver"}]. Gui needs this
    // component because Tap's listener calls "Driver.Honk" on it.
    description2["objects"][0]["components"] = nlohmann::json::array({{{"type", "Driver"}}});
    Scene& target = SceneManager::CreateScene("s");
    InstantiateScene(description2, "scenes/s", target);
    auto* tap = GameObject::Find("Tap")->GetComponent<Driver>();
    EXPECT_EQ(tap->body->name, "Panel");
    tap->onHonk.Invoke();
    // The honk is counted on Gui, the listener's target, and not on Tap, which owns the event.
    EXPECT_EQ(GameObject::Find("Gui")->GetComponent<Driver>()->honks, 1);
}

}  // namespace
