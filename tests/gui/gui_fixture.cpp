/*
 * Sets up a game in memory, drives it with injected input and stepped frames, and reads the
 * outcome back from the GUI tree. Presets and levels live in the cohort and are set before
 * LoadScene brings up the scene. The accessors and path helpers go through GameManager's instance,
 * so they need a loaded scene. The helpers that tap or end a level run the engine's frames
 * themselves.
 */
#include "gui/gui_fixture.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/mopub_ads_manager.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "gui/gui_controller.h"
#include "gui/score_controller.h"
#include "platform/anim/animator.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/sdk/ad_network.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_localization.h"
#include "support/test_cohort.h"

using platform::GameObject;

GuiTest::GuiTest() {
    cohort = ActivateNewCohort("control");
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::English);
    UseLevels(5);
}

// The cohort and the language override are cleared here so they don't carry over into the next
// test, even when an assertion ended this one early. The engine, a member, still exists while this
// body runs.
GuiTest::~GuiTest() {
    ActiveCohort().reset();
    platform::Device::OverrideSystemLanguage(std::nullopt);
}

void GuiTest::UseLevels(int count, int neededProgression) {
    LevelsPreset& levels = *cohort->LevelsPreset;
    levels.UseResourcesLoading = false;
    levels.NonResourcesLevels.clear();
    for (int i = 0; i < count; ++i) {
        const std::string name = "Level" + std::to_string(i);
        nlohmann::json root = {
            {"name", name},
            {"components", {{{"type", "LevelController"}, {"NeededProgression", neededProgression}}}}};
        levels.NonResourcesLevels.emplace_back(
            std::make_shared<const platform::Template>("tests/" + name, root));
    }
}

void GuiTest::LoadScene() {
    // The boot loads the texts of the device language before the game scene.
    OmbrixLocalization::Initialize({});
    ASSERT_TRUE(platform::SceneManager::LoadScene("main_scene"));
    engine.Frame();
    ASSERT_NE(GameManager::Instance(), nullptr);
}

// Sets only the provider and the network's timing and runs no frame itself. With videos closing
// after one second, the two seconds a test runs after tapping a video button leave room for the
// reward.
void GuiTest::UseReadyVideos() {
    config().CurrentAdsProvider = AdsProvider::MoPub;
    platform::AdNetworkSettings settings;
    settings.latencySeconds = 0;
    settings.startSeconds = 0;
    settings.autoCloseSeconds = 1;
    platform::AdNetwork::Configure(settings);
}

GameManager& GuiTest::game() {
    return *GameManager::Instance();
}

GuiController& GuiTest::gui() {
    return *game().Gui.As<GuiController>();
}

ScoreController& GuiTest::score() {
    return *gui()._ScoreController;
}

GameObject& GuiTest::Ui(const std::string& path) {
    platform::Transform* found = gui().transform().Find(path);
    // A missing path is recorded as a failure, and the GUI root stands in because a reference must
    // be returned; the test runs on with that root.
    if (!found) {
        ADD_FAILURE() << "no object " << path;
        return gui().gameObject();
    }
    return found->gameObject();
}

platform::Animator& GuiTest::Anim(const std::string& path) {
    return *Ui(path).GetComponent<platform::Animator>();
}

std::string GuiTest::State(const std::string& path) {
    return std::string(Anim(path).GetCurrentAnimatorStateInfo(0).name);
}

std::string GuiTest::TextOf(const std::string& path) {
    return Ui(path).GetComponent<platform::Text>()->text;
}

void GuiTest::Tap(const std::string& path) {
    const auto* rect = Ui(path).GetComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    Tap(*rect);
}

// Press and release go into separate frames so that each is seen on its own. The point is taken
// once, so the release lands where the press did even if the object moves.
void GuiTest::Tap(const platform::RectTransform& rect) {
    const platform::Vector2 point = platform::UiEventSystem::ScreenPointOf(rect);
    platform::Input::InjectPointerDown(point);
    engine.Frame();
    platform::Input::InjectPointerUp(point);
    engine.Frame();
}

bool GuiTest::Tappable(const std::string& path) {
    GameObject& target = Ui(path);
    const auto* rect = target.GetComponent<platform::RectTransform>();
    if (!rect || !target.activeInHierarchy()) return false;
    auto& events = scene().System<platform::UiEventSystem>();
    // The hit may be a child, such as a button's label, so the walk climbs its parents until it
    // meets the target. A hit on another window climbs to the root without meeting it and gives
    // false.
    for (GameObject* hit = events.Raycast(platform::UiEventSystem::ScreenPointOf(*rect)); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr) {
        if (hit == &target) return true;
    }
    return false;
}

void GuiTest::RunSeconds(float seconds) {
    // Rounds up to whole frames; the small subtraction keeps float error from adding one. With a
    // step of 0.02 s, 1 s gives 50 frames even if the division yields 50.00001, and 0.03 s gives
    // 2.
    engine.RunFrames(static_cast<int>(std::ceil(seconds / platform::Time::fixedDeltaTime() - 1e-4f)));
}

void GuiTest::StartLevel() {
    // A window still closing over the main screen takes presses: wait for it to go, as a player does.
    auto& events = scene().System<platform::UiEventSystem>();
    const auto& area = *Ui(TAP_AREA).GetComponent<platform::RectTransform>();
    for (int frame = 0;
         frame < 120 && events.IsCoveredAt(platform::UiEventSystem::ScreenPointOf(area), area.gameObject());
         ++frame)
        engine.Frame();
    Tap(TAP_AREA);
    ASSERT_FALSE(game().GameOver) << "the tap did not start the level";
}

void GuiTest::WinLevel() {
    // The first argument tells a loss from a win. The result window comes after its own configured
    // delay, and half a second more lets it appear.
    game().LevelCompleted(false, false);
    RunSeconds(gui().DelayForWinWindow + 0.5f);
}

void GuiTest::LoseLevel() {
    game().LevelCompleted(true, false);
    RunSeconds(gui().DelayForLoseWindow + 0.5f);
}
