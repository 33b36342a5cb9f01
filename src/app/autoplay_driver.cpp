#include "app/autoplay_driver.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/collectible_item_trigger.h"
#include "core/game_end_helper.h"
#include "core/game_manager.h"
#include "core/player_controller.h"
#include "gui/gui_controller.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "services/ombrix_gdpr_canvas.h"

using namespace platform;

namespace {

// The finish volume is drawn with this chance, the fail volume otherwise.
constexpr float kWinChance = 0.75f;
constexpr float kDriveSpeed = 14.0f;
constexpr float kWaypointReach = 1.0f;
// Frames a tap's press and release take to reach the game.
constexpr int kFramesForATap = 4;

float Flat(const Vector3& from, const Vector3& to) {
    Vector3 delta = to - from;
    delta.y = 0;
    return glm::length(delta);
}

}  // namespace

void AutoplayDriver::Configure(int levels, std::uint64_t seed, std::ostream& output) {
    _levelsToPlay = std::max(1, levels);
    _output = &output;
    _draws.Seed(seed ^ 0x5eedULL);
}

bool AutoplayDriver::Tap(const Component& control) {
    if (_tapCooldown > 0) return false;
    auto* rect = control.GetComponent<RectTransform>();
    auto* events = control.gameObject().scene().FindSystem<UiEventSystem>();
    if (!rect || !events) return false;
    events->Tap(*rect);
    _tapCooldown = 3;
    return true;
}

bool AutoplayDriver::PassConsentWindow() {
    auto* consent = FindObjectOfType<OmbrixGDPRCanvas>();
    if (!consent || !consent->_okBtn || !consent->_okBtn->gameObject().activeInHierarchy()) return false;
    if (consent->_acceptedState && !consent->_acceptedState->activeInHierarchy()) {
        if (consent->_acceptBtn) Tap(*consent->_acceptBtn);
        return true;
    }
    Tap(*consent->_okBtn);
    return true;
}

void AutoplayDriver::FollowLevel(GameManager& gameManager) {
    if (_phase == Phase::Starting && !gameManager.GameOver) {
        _record.startTime = Time::time();
        PlanRoute(gameManager);
        _phase = Phase::Driving;
        return;
    }
    if (_phase == Phase::Driving && gameManager.GameOver) {
        // A win advances the level number; a loss keeps it.
        WriteRecord(gameManager.CurrentLevel != _record.level);
        _phase = Phase::Results;
    }
}

void AutoplayDriver::WriteRecord(bool won) {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !_output) return;
    _route.clear();
    double duration = static_cast<double>(Time::time() - _record.startTime);
    nlohmann::ordered_json line = {
        {"level", _record.level},
        {"entry", _record.entry},
        {"result", won ? "win" : "lose"},
        {"score", gameManager->ScoreForLevel()},
        {"best", gameManager->BestScore},
        {"coins", gameManager->CurrentCoinsCollected},
        {"duration", std::round(duration * 10.0) / 10.0},
    };
    *_output << line.dump() << '\n';
    _output->flush();
    ++_levelsPlayed;
}

void AutoplayDriver::TapMainScreen(GuiController& gui) {
    RectTransform* tapArea = gui.TapArea();
    auto* events = gameObject().scene().FindSystem<UiEventSystem>();
    if (!tapArea || !gui.IsMainScreenShown() || gui.PlainContinueButton()) return;
    events = tapArea->gameObject().scene().FindSystem<UiEventSystem>();
    // A window that is still closing takes presses: wait until nothing clickable covers the area.
    if (!events || events->IsClickableAt(UiEventSystem::ScreenPointOf(*tapArea))) return;
    GameManager* gameManager = GameManager::Instance();
    if (!Tap(*tapArea) || !gameManager) return;
    _record.level = gameManager->CurrentLevel;
    _record.entry = gameManager->EntryForLevel(gameManager->CurrentLevel);
    _phase = Phase::Starting;
    _startDeadline = Time::frameCount() + kFramesForATap;
}

void AutoplayDriver::PlanRoute(GameManager& gameManager) {
    _route.clear();
    _routeIndex = 0;
    GameObject* level = gameManager.CurrentLevelGO.get();
    auto* player = gameManager.CurrentPlayerController.As<PlayerController>();
    if (!level || !player) return;
    Vector3 position = player->transform().position();
    std::vector<CollectibleItemTrigger*> coins;
    level->GetComponentsInChildren(coins);
    std::vector<GameEndHelper*> ends;
    level->GetComponentsInChildren(ends);
    bool wantWin = _draws.NextUnit() < kWinChance;
    GameEndHelper* target = nullptr;
    for (GameEndHelper* end : ends) {
        if (end->isFailed != wantWin && !target) target = end;
    }
    if (!target && !ends.empty()) target = ends.front();
    // Coins nearest first, on the way to the chosen volume.
    std::sort(coins.begin(), coins.end(), [&](CollectibleItemTrigger* a, CollectibleItemTrigger* b) {
        return Flat(position, a->transform().position()) < Flat(position, b->transform().position());
    });
    for (CollectibleItemTrigger* coin : coins) _route.push_back(coin->transform().position());
    if (target) _route.push_back(target->transform().position());
}

void AutoplayDriver::FixedUpdate() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager) FollowLevel(*gameManager);
    if (_phase != Phase::Driving) return;
    auto* player = gameManager ? gameManager->CurrentPlayerController.As<PlayerController>() : nullptr;
    RigidBody* body = player ? player->Body.get() : nullptr;
    if (!body || _routeIndex >= _route.size()) return;
    Vector3 position = body->transform().position();
    Vector3 waypoint = _route[_routeIndex];
    if (Flat(position, waypoint) < kWaypointReach && _routeIndex + 1 < _route.size()) ++_routeIndex;
    Vector3 direction = _route[_routeIndex] - position;
    direction.y = 0;
    float distance = glm::length(direction);
    Vector3 velocity = body->velocity();
    Vector3 flatVelocity = distance > 1e-3f ? direction / distance * kDriveSpeed : Vector3(0);
    body->SetVelocity({flatVelocity.x, velocity.y, flatVelocity.z});
    if (distance > 1e-3f) body->MoveRotation(math::LookRotation(direction / distance));
}

void AutoplayDriver::TakePlainContinue(GuiController& gui) {
    if (Button* button = gui.PlainContinueButton()) {
        Tap(*button);
        return;
    }
    if (!gui.IsMainScreenShown()) return;
    if (_levelsPlayed >= _levelsToPlay) {
        _finished = true;
        return;
    }
    _phase = Phase::MainScreen;
}

void AutoplayDriver::Update() {
    if (_finished) return;
    if (_tapCooldown > 0) --_tapCooldown;
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) {
        PassConsentWindow();
        return;
    }
    FollowLevel(*gameManager);
    auto* gui = gameManager->Gui.As<GuiController>();
    if (!gui) return;
    switch (_phase) {
        case Phase::Booting:
            _phase = Phase::MainScreen;
            break;
        case Phase::MainScreen:
            TapMainScreen(*gui);
            break;
        case Phase::Starting:
            // A tap that started nothing (the screen was not ready) is tried again.
            if (Time::frameCount() > _startDeadline) _phase = Phase::MainScreen;
            break;
        case Phase::Driving:
            if (Time::time() - _record.startTime > _levelTimeLimit) {
                Debug::LogError("Autoplay: the level did not end within its time limit");
                _finished = true;
            }
            break;
        case Phase::Results:
            TakePlainContinue(*gui);
            break;
    }
}
