/*
 * Builds the scene that the skin tests run in and drives it frame by frame. The constructor only
 * creates and connects the objects; nothing starts until StartScene or RunInFrame runs a frame, so
 * tests can still change presets and stored values before that. RunInFrame leaves its work to a
 * one-shot component, and the name lists read the children of the two roots afterwards.
 */
#include "rewards/skins_fixture.h"

#include <nlohmann/json.hpp>

#include "core/levels_preset.h"
#include "platform/reflect/json_codec.h"
#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "rewards/skins_configuration_preset.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/test_cohort.h"

using platform::GameObject;
using platform::Transform;

void SignalRecordingGui::UnlockAccumulationScreen() {
    unlockScreenTimes.push_back(platform::Time::time());
}
void SignalRecordingGui::AccumulationGoalReached() {
    goalReachedTimes.push_back(platform::Time::time());
}

void FrameAction::Update() {
    if (!action) return;
    // Taken out and cleared before the call, because the component stays in the scene and would
    // otherwise repeat the action in every later frame.
    auto run = std::move(action);
    action = nullptr;
    run();
}

namespace {

std::vector<std::string> ChildNames(const Transform& root) {
    std::vector<std::string> names;
    for (Transform* child : root.children()) names.push_back(child->gameObject().name);
    return names;
}

}  // namespace

SkinsTest::SkinsTest() {
    // Comes before the manager is created, so the manager never exists without an active cohort.
    cohort = ActivateNewCohort();
    nlohmann::json level = {{"name", "PlainLevel"}, {"components", {{{"type", "LevelController"}}}}};
    cohort->LevelsPreset->NonResourcesLevels.emplace_back(
        std::make_shared<const platform::Template>("tests/plain_level", level));

    _manager = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    GameObject& skinsObject = scene().CreateGameObject("Skins");
    playerRoot = &scene().CreateGameObject("PlayerRoot").transform();
    garage = &scene().CreateGameObject("Garage");
    previewRoot = &scene().CreateGameObject("PreviewRoot", &garage->transform()).transform();
    _skins = &skinsObject.AddComponent<SkinsController>();
    _skins->PlayerRootObj = playerRoot;
    _skins->PreviewRootObj = previewRoot;
    _skins->SkinsPreset = platform::LoadAsset<SkinsConfigurationPreset>("skins/skins_catalogue");
}

SkinsTest::~SkinsTest() {
    // The active cohort outlives the fixture unless it is released here, and would leak into the
    // next test.
    ActiveCohort().reset();
}

void SkinsTest::StartScene() {
    engine.Frame();
}

void SkinsTest::RunInFrame(std::function<void()> action) {
    scene().CreateGameObject("FrameAction").AddComponent<FrameAction>().action = std::move(action);
    engine.Frame();
}

std::vector<std::string> SkinsTest::CarNames() const {
    return ChildNames(*playerRoot);
}
std::vector<std::string> SkinsTest::PreviewNames() const {
    return ChildNames(*previewRoot);
}

GameObject* SkinsTest::WornCar() const {
    return playerRoot->childCount() == 1 ? &playerRoot->GetChild(0)->gameObject() : nullptr;
}
