/*
 * Each frame this works out whether the hint should be visible and toggles its object only when
 * that differs from its present state. The timer and the finished flag are cleared while GameOver
 * holds, so a retry of level 1 gets the hint again.
 */
#include "gui/first_level_hint.h"

#include "core/game_manager.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "round/safe_zones_controller.h"
#include "vehicles/safe_zone_agent.h"

VANTOR_REGISTER_COMPONENT(FirstLevelHint) {
    type.Field("Hint", &FirstLevelHint::Hint);
    type.Field("ShowSeconds", &FirstLevelHint::ShowSeconds);
}

bool FirstLevelHint::PlayerInsideZone() {
    // The controller is searched for until found, then kept. Without it or its player agent the
    // answer is false and only the timer ends the hint.
    if (!_zones) _zones = platform::FindObjectOfType<SafeZonesController>();
    const SafeZonesController* zones = _zones.get();
    const SafeZoneAgent* agent = zones ? zones->_playerAgent.get() : nullptr;
    return agent && agent->SafeZoneStatus;
}

void FirstLevelHint::Update() {
    platform::GameObject* hint = Hint.get();
    if (!hint) return;
    const GameManager* game = GameManager::Instance();
    const bool playing = game && !game->GameOver;
    if (!playing) {
        // A new round starts the count again.
        _shownFor = 0;
        _done = false;
    } else {
        _shownFor += platform::Time::deltaTime();
        // Latches, so leaving the zone does not bring the hint back.
        _done = _done || _shownFor >= ShowSeconds || PlayerInsideZone();
    }
    const bool show = playing && !_done && game->CurrentLevel == 1;
    if (hint->activeSelf() != show) hint->SetActive(show);
}
