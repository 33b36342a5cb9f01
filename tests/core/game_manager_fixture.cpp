#include "core/game_manager_fixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "support/test_cohort.h"

// Makes the type known by name, so that LevelTemplate's json can ask for it and set
// NeededProgression.
VANTOR_REGISTER_COMPONENT(TestLevelRoot) {
    type.Field("NeededProgression", &TestLevelRoot::NeededProgression);
}

void RecordingGui::UpdateCoins(bool) {
    // Recorded before the manager is looked up, so the call counts even when there is no manager
    // and no coin total to note.
    calls.push_back("UpdateCoins");
    if (GameManager* manager = GameManager::Instance())
        shownCoins.push_back(manager->CoinsCount + manager->CurrentCoinsCollected);
}

int RecordingGui::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

int RecordingFeedback::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingSkins::ChangeSkin(int skinIndex, bool) {
    changes.push_back(skinIndex);
    // A new car is made at each change and the former one is left in the scene.
    platform::GameObject& car = gameObject().scene().CreateGameObject("Car" + std::to_string(skinIndex));
    RecordingPlayer& player = car.AddComponent<RecordingPlayer>();
    // The manager must already exist here, as the instance is used without a check.
    GameManager::Instance()->SwitchCurrentSkin(skinIndex, &player);
}

GameManagerTest::GameManagerTest() {
    // Must come before UseLevels, which writes through this pointer.
    cohort = ActivateNewCohort("control");
    UseLevels(5);
}

GameManagerTest::~GameManagerTest() {
    // The active cohort outlives the fixture unless it is cleared, and the next test would start
    // with it.
    ActiveCohort().reset();
}

platform::TemplateRef GameManagerTest::LevelTemplate(const std::string& name, int neededProgression) {
    // The extra braces around the component make a list holding one object.
    nlohmann::json root = {
        {"name", name},
        {"components", {{{"type", "TestLevelRoot"}, {"NeededProgression", neededProgression}}}}};
    return platform::TemplateRef(std::make_shared<const platform::Template>("tests/" + name, root));
}

void GameManagerTest::UseLevels(int count) {
    levels().UseResourcesLoading = false;
    // Cleared first, so a second call replaces the list: UseLevels(3) after the constructor's 5
    // leaves 3.
    levels().NonResourcesLevels.clear();
    for (int i = 0; i < count; ++i)
        levels().NonResourcesLevels.push_back(LevelTemplate("Level" + std::to_string(i)));
}

GameManager& GameManagerTest::AddManager() {
    GameManager& manager = scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    // Tests that never run the start-up still read the test cohort.
    manager.InitializeGameProfile(nullptr);
    return manager;
}

RecordingGui& GameManagerTest::AddGui() {
    return scene().CreateGameObject("Gui").AddComponent<RecordingGui>();
}

RecordingFeedback& GameManagerTest::AddFeedback() {
    return scene().CreateGameObject("Feedback").AddComponent<RecordingFeedback>();
}

RecordingSkins& GameManagerTest::AddSkins() {
    return scene().CreateGameObject("Skins").AddComponent<RecordingSkins>();
}

GameManager& GameManagerTest::StartedManager() {
    GameManager& manager = AddManager();
    engine.Frame();
    return manager;
}

std::string GameManagerTest::LoadedLevelName(const GameManager& manager) const {
    return manager.CurrentLevelGO ? manager.CurrentLevelGO->name : std::string();
}
