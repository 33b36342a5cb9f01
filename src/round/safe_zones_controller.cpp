/*
 * Runs a safe-zone cycle: it draws a zone, fills the level with bots, starts the timer and turns
 * the remaining time into a warning and a critical stage. Prepare works once, from Start or
 * InitializeZones, whichever comes first; InitializeZones then spawns the bots and starts the
 * countdown that Update watches. _nextZoneGroupId and _nextZoneInGroupId name the active zone,
 * which the position and radius queries look up. Bots, _botsCountDowns, _botsAgents and
 * _carsControllersBots run in parallel: one index is one bot, and what could not be made leaves an
 * empty entry.
 */
#include "round/safe_zones_controller.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/list_shuffler.h"
#include "feedback/audio_manager.h"
#include "feedback/particle_controller.h"
#include "platform/app/engine.h"
#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/game_gui.h"
#include "round/safe_zone_data.h"
#include "round/safe_zone_timer.h"
#include "round/vantors_game_manager.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/safe_zone_agent.h"
#include "vehicles/vantor_controller.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

VANTOR_REGISTER_RECORD(SafeZoneGroup) {
    type.Field("SafeZones", &SafeZoneGroup::SafeZones);
    type.Field("ResetPointForGroup", &SafeZoneGroup::ResetPointForGroup);
    type.Field("SpawnPoints", &SafeZoneGroup::SpawnPoints);
}

VANTOR_REGISTER_COMPONENT(SafeZonesController) {
    type.Field("Groups", &SafeZonesController::Groups);
    type.Field("CountdownDataPref", &SafeZonesController::CountdownDataPref);
    type.Field("StartGroupId", &SafeZonesController::StartGroupId);
    type.Field("CarsPref", &SafeZonesController::CarsPref);
    type.Field("SpawnPoints", &SafeZonesController::SpawnPoints);
    type.Field("BaseAIPref", &SafeZonesController::BaseAIPref);
    type.Field("BotsRoot", &SafeZonesController::BotsRoot);
    type.Field("PlayerDefaultSpawnPoint", &SafeZonesController::PlayerDefaultSpawnPoint);
    type.Field("DeltaRadius", &SafeZonesController::DeltaRadius);
    type.Field("RadiusLimits", &SafeZonesController::RadiusLimits);
    type.Field("SmallestRadius", &SafeZonesController::SmallestRadius);
    type.Field("Radius", &SafeZonesController::Radius);
    type.Field("WarningStageCountdownTime", &SafeZonesController::WarningStageCountdownTime);
    type.Field("CriticalStageCountdownTime", &SafeZonesController::CriticalStageCountdownTime);
    type.Field("SafeZoneTimer", &SafeZonesController::SafeZoneTimer);
    type.Field("_playerAgent", &SafeZonesController::_playerAgent);
    type.Field("_playerCountdown", &SafeZonesController::_playerCountdown);
    // The run-time state is registered like the configuration: every field can be written from data.
    type.Field("_nextZoneGroupId", &SafeZonesController::_nextZoneGroupId);
    type.Field("_nextZoneInGroupId", &SafeZonesController::_nextZoneInGroupId);
    type.Field("_currentSafeZonePosition", &SafeZonesController::_currentSafeZonePosition);
    type.Field("_respawnPoint", &SafeZonesController::_respawnPoint);
    type.Field("Bots", &SafeZonesController::Bots);
    type.Field("_botsCountDowns", &SafeZonesController::_botsCountDowns);
    type.Field("_botsAgents", &SafeZonesController::_botsAgents);
    type.Field("_carsControllersBots", &SafeZonesController::_carsControllersBots);
    type.Field("_player", &SafeZonesController::_player);
    type.Field("_camera", &SafeZonesController::_camera);
    type.Field("_countdownRunning", &SafeZonesController::_countdownRunning);
    type.Field("_invokedWarningStageCountdown", &SafeZonesController::_invokedWarningStageCountdown);
    type.Field("_invokedCriticalStageCountdown", &SafeZonesController::_invokedCriticalStageCountdown);
    type.Method("InitializeZones", &SafeZonesController::InitializeZones);
    type.Method("ActivateNextZone", &SafeZonesController::ActivateNextZone);
}

namespace {
// Explosions, splashes and respawn flashes made ahead at the round start, so the first of them in
// the heat of the round reach no heap: this many, or one for every this many bots in a bigger crowd.
constexpr int kKeptArenaEffects = 4;
constexpr int kBotsPerKeptArenaEffect = 8;

// Gives null for an index past the end as well as for an empty entry. A negative int cast to
// size_t becomes a huge number and fails the same test.
template <class T>
T* Entry(const std::vector<platform::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}
}  // namespace

// ---- preparation ----

void SafeZonesController::Start() {
    Prepare();
}

void SafeZonesController::Prepare() {
    // A second pass would draw another zone and leave the one switched on by the first pass
    // active, so the flag lets the work happen once.
    if (_prepared) return;
    _prepared = true;
    _camera = platform::Camera::main();
    GameManager* gameManager = GameManager::Instance();
    if (gameManager) {
        for (std::size_t entry : {std::size_t(1), std::size_t(2)}) {
            if (platform::VirtualCamera* camera = Entry(gameManager->VirtualCameras, entry))
                camera->gameObject().SetActive(false);
        }
    }
    if (VantorsGameManager* round = VantorsGameManager::Instance()) round->ResetCams();
    PreparePlayer();
    Radius = RadiusLimits.y;
    // StartGroupId is the group left out of this first draw: with three groups and StartGroupId 0,
    // the cycle begins in group 1 or 2. The zone is drawn second because its range depends on the
    // group.
    _nextZoneGroupId = GenerateNextGroup(StartGroupId);
    _nextZoneInGroupId = GenerateNextZoneInGroup(_nextZoneGroupId);
    if (SafeZoneData* zone = ActiveZone()) zone->gameObject().SetActive(true);
    SubscribeRevive();
}

void SafeZonesController::PreparePlayer() {
    GameManager* gameManager = GameManager::Instance();
    platform::Component* root = gameManager ? gameManager->CurrentPlayerController.component() : nullptr;
    if (!root) {
        platform::Debug::LogError("SafeZonesController: there is no player car to referee");
        return;
    }
    // The worn car may have been replaced since the level was loaded (a skin worn on the main
    // screen): agent, controls and marker are taken from the car worn now.
    _playerAgent = root->gameObject().GetComponentInChildren<SafeZoneAgent>();
    _player = root->gameObject().GetComponent<CarUserController>();
    CountdownData* marker = _playerCountdown.get();
    // A marker outside the worn car's hierarchy belongs to a replaced car and is destroyed; one
    // already in place is reused, as this method runs more than once.
    if (marker && !marker->transform().IsChildOf(root->transform())) {
        platform::Destroy(&marker->gameObject());
        // Cleared by hand, so that the test below makes a new marker whenever the destruction
        // itself takes effect.
        _playerCountdown = nullptr;
    }
    if (!_playerCountdown) CreatePlayerMarker();
    WirePlayerMarker();
}

void SafeZonesController::CreatePlayerMarker() {
    GameManager* gameManager = GameManager::Instance();
    platform::Component* root = gameManager ? gameManager->CurrentPlayerController.component() : nullptr;
    Transform* car = _player ? &_player->transform() : (root ? &root->transform() : nullptr);
    GameObject* created = car ? platform::Instantiate(CountdownDataPref, car) : nullptr;
    _playerCountdown = created ? created->GetComponent<CountdownData>() : nullptr;
}

void SafeZonesController::WirePlayerMarker() {
    if (SafeZoneAgent* agent = _playerAgent.get()) {
        // Wiring is repeated for the same agent, and without this each pass would add another call
        // per event. It also drops listeners that other code put on these three events, so such
        // code has to subscribe after this point.
        agent->OnSafeZoneEnter.RemoveAllListeners();
        agent->OnSafeZoneExit.RemoveAllListeners();
        agent->OnFloorEnter.RemoveAllListeners();
        platform::Ref<CountdownData> marker = _playerCountdown;
        // The listener holds a Ref and tests it at each call, because the marker can be destroyed
        // and replaced while the agent keeps the listener.
        agent->OnSafeZoneEnter.AddListener([marker] {
            if (marker) marker->SafeZoneEnter();
        });
        agent->OnSafeZoneExit.AddListener([marker] {
            if (marker) marker->SafeZoneExit();
        });
    }
    CountdownData* marker = _playerCountdown.get();
    if (marker && marker->TextCountdown) {
        marker->TextCountdown->gameObject().SetActive(true);
        if (GameManager* gameManager = GameManager::Instance())
            marker->TextCountdown->text = gameManager->GetPlayerNickname();
    }
}

void SafeZonesController::SubscribeRevive() {
    GameManager* gameManager = GameManager::Instance();
    // _reviveSource doubles as the mark that the subscription exists, so a second call adds no
    // second listener.
    if (!gameManager || _reviveSource) return;
    _reviveSource = gameManager;
    platform::Ref<SafeZonesController> self(this);
    _reviveToken = gameManager->OnPlayerRevived.AddListener([self] {
        if (self) self->RevivePlayer();
    });
}

void SafeZonesController::OnDestroy() {
    // The listener is removed from the manager it was added to, not from whatever Instance returns
    // by now. With no source left the cast gives null and nothing is done.
    if (auto* gameManager = dynamic_cast<GameManager*>(_reviveSource.get()))
        gameManager->OnPlayerRevived.RemoveListener(_reviveToken);
}

// ---- zones ----

int SafeZonesController::GenerateNextGroup(int exclude) const {
    std::vector<int> candidates;
    candidates.reserve(Groups.size());
    for (int i = 0; i < static_cast<int>(Groups.size()); ++i) {
        // An exclude that is no valid index, such as -1, leaves every group in the draw.
        if (i != exclude) candidates.push_back(i);
    }
    if (candidates.empty()) {
        platform::Debug::LogError("SafeZonesController: no zone group other than " + std::to_string(exclude) +
                                  " to choose from");
        // With a single group and exclude 0, that group is used again. No groups at all gives 0,
        // which ActiveZone rejects; the empty test must come first, as std::clamp with an upper
        // bound of -1 would be undefined.
        return Groups.empty() ? 0 : std::clamp(exclude, 0, static_cast<int>(Groups.size()) - 1);
    }
    ListShuffler::Shuffle(candidates);
    return candidates[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(candidates.size())))];
}

int SafeZonesController::GenerateNextZoneInGroup(int groupId) const {
    if (groupId < 0 || groupId >= static_cast<int>(Groups.size())) return 0;
    return platform::Random::Range(
        0, static_cast<int>(Groups[static_cast<std::size_t>(groupId)].SafeZones.size()));
}

SafeZoneData* SafeZonesController::ActiveZone() const {
    // Null is an ordinary answer, for a group or zone index out of range or an empty entry, so
    // callers test the result before using it.
    if (_nextZoneGroupId < 0 || _nextZoneGroupId >= static_cast<int>(Groups.size())) return nullptr;
    return Entry(Groups[static_cast<std::size_t>(_nextZoneGroupId)].SafeZones,
                 static_cast<std::size_t>(_nextZoneInGroupId));
}

void SafeZonesController::ChooseRespawnPoint() {
    SafeZoneData* active = ActiveZone();
    // This keeps the previous respawn point, and also guarantees that the group index used in the
    // loop below is valid.
    if (!active) return;
    std::vector<SafeZoneData*> others;
    for (const auto& zone : Groups[static_cast<std::size_t>(_nextZoneGroupId)].SafeZones) {
        if (zone.get() && zone.get() != active) others.push_back(zone.get());
    }
    // A group of one zone has no other: the active zone's own shape serves.
    SafeZoneData* chosen = active;
    if (!others.empty()) {
        ListShuffler::Shuffle(others);
        chosen = others.front();
    }
    Transform* shape = chosen->ZoneTransform.get();
    _respawnPoint = shape ? shape->position() : chosen->transform().position();
}

Vector3 SafeZonesController::RandomPointInDisc(const Vector3& centre, float radius) {
    const float theta = static_cast<float>(platform::Random::Range(0, 360)) * platform::math::kDegToRad;
    const Vector3 direction(std::cos(theta), 0, std::sin(theta));
    const float u = platform::Random::Range(0.0f, 1.0f);
    // The square root spreads the points evenly over the area instead of crowding the centre. With
    // radius 10, u = 0.25 gives distance 5, and the circle of radius 5 does hold a quarter of the
    // disc. The height stays that of the centre.
    return centre + direction * (std::sqrt(u) * radius);
}

Vector3 SafeZonesController::CurrentSafeZonePosition() const {
    return RandomPointInDisc(_currentSafeZonePosition, Radius);
}

Vector3 SafeZonesController::CurrentSafeZoneRespawnPosition() const {
    // Uses the upper radius limit, not Radius, so the spread of respawns does not change as Radius
    // does.
    return RandomPointInDisc(_respawnPoint, RadiusLimits.y);
}

float SafeZonesController::CurrentZoneRadius() const {
    const SafeZoneData* zone = ActiveZone();
    return zone ? zone->Radius : Radius;
}

Vector3 SafeZonesController::GetRealCurrentZone() const {
    SafeZoneData* zone = ActiveZone();
    // The zone object's position now, while _currentSafeZonePosition is a stored copy and serves
    // only when no zone is active.
    return zone ? zone->transform().position() : _currentSafeZonePosition;
}

Vector3 SafeZonesController::GetBotResetPositionForCurrentZone(int botId) const {
    if (_nextZoneGroupId >= 0 && _nextZoneGroupId < static_cast<int>(Groups.size()) && botId >= 0) {
        // These are the active group's own SpawnPoints, not the controller's list of the same name
        // that SpawnBot uses at the level start.
        if (Transform* point = Entry(Groups[static_cast<std::size_t>(_nextZoneGroupId)].SpawnPoints,
                                     static_cast<std::size_t>(botId)))
            return point->position();
    }
    platform::Debug::LogWarning("SafeZonesController: the active group has no spawn point " +
                                std::to_string(botId) + "; the bot goes near the respawn point instead");
    return CurrentSafeZoneRespawnPosition();
}

Vector3 SafeZonesController::GetResetPosition() const {
    // Before the warning stage the player goes back to the default spawn point; from then on the
    // group's reset point is preferred. The default also serves a group without a reset point, and
    // the world origin is the last resort.
    if (_invokedWarningStageCountdown && _nextZoneGroupId >= 0 &&
        _nextZoneGroupId < static_cast<int>(Groups.size())) {
        if (Transform* point = Groups[static_cast<std::size_t>(_nextZoneGroupId)].ResetPointForGroup.get())
            return point->position();
    }
    Transform* spawn = PlayerDefaultSpawnPoint.get();
    return spawn ? spawn->position() : Vector3(0);
}

void SafeZonesController::IncrementRadius(float increment, platform::Vector2 limits) {
    // The upper limit is applied last and wins if the bounds conflict. With limits 2 to 10 and
    // SmallestRadius 3, Radius 4 and increment -2 give 2, raised to 3; with an upper limit of 2.5
    // the result would be 2.5.
    Radius = std::min(std::max(Radius + increment, std::max(limits.x, SmallestRadius)), limits.y);
}

// ---- level start ----

void SafeZonesController::InitializeZones() {
    // A level started in the frame it was loaded is prepared first.
    Prepare();
    // Repeated on purpose: Prepare does nothing when Start has already run it, and the car may
    // have been replaced since.
    PreparePlayer();
    _botsCountDowns.clear();
    GameManager* gameManager = GameManager::Instance();
    platform::Component* root = gameManager ? gameManager->CurrentPlayerController.component() : nullptr;
    if (CarUserController* car = root ? root->gameObject().GetComponent<CarUserController>() : nullptr)
        car->UnlockMovement();
    // Must be set before StartBots, which sends the bots to random points around this position.
    if (SafeZoneData* zone = ActiveZone()) _currentSafeZonePosition = zone->transform().position();
    ChooseRespawnPoint();
    Bots.clear();
    static const std::vector<std::string> kNoNicknames;
    VantorsGameManager* round = VantorsGameManager::Instance();
    // Shuffles the round manager's own list in place, so handing names out by index gives a random
    // selection without drawing one entry twice.
    if (round) ListShuffler::Shuffle(round->Nicknames);
    const std::vector<std::string>& nicknames = round ? round->Nicknames : kNoNicknames;
    if (nicknames.size() < SpawnPoints.size()) WarnShortNicknames(nicknames.size());
    if (ParticleController* particles = ParticleController::Instance()) {
        Transform* level = transform().parent();
        // 20 spawn points give 2, so the minimum of 4 applies; 48 give 6.
        const int crowd = static_cast<int>(SpawnPoints.size()) / kBotsPerKeptArenaEffect;
        particles->KeepArenaEffects(level ? *level : transform(), std::max(kKeptArenaEffects, crowd));
    }
    for (int i = 0; i < static_cast<int>(SpawnPoints.size()); ++i) SpawnBot(i, NicknameFor(nicknames, i));
    StartBots();
    RunZoneTimer();
    // Set after the timer is started, because Update compares the timer's value with the stage
    // thresholds; a value left from an earlier run could start both stages at once.
    _countdownRunning = true;
}

void SafeZonesController::SpawnBot(int index, const std::string& nickname) {
    Transform* point = SpawnPoints[static_cast<std::size_t>(index)].get();
    const Vector3 position = point ? point->position() : Vector3(0);
    const platform::Quaternion rotation = point ? point->rotation() : platform::Quaternion(1, 0, 0, 0);
    if (ParticleController* particles = ParticleController::Instance())
        particles->SpawnRespawnFX(position, &transform());
    GameObject* shell = platform::Instantiate(BaseAIPref, position, rotation, BotsRoot.get());
    AICarController* bot = shell ? shell->GetComponent<AICarController>() : nullptr;
    if (!bot) {
        platform::Debug::LogError("SafeZonesController: the bot shell '" + BaseAIPref.path() +
                                  "' has no AICarController");
        // Empty entries keep later bots at their own index in both lists, and StartBots relies on
        // the two having equal length.
        Bots.emplace_back();
        _botsCountDowns.emplace_back();
        return;
    }
    shell->name = "bot_" + std::to_string(index);
    VantorController* car = nullptr;
    if (CarsPref.empty()) {
        platform::Debug::LogError("SafeZonesController: no car templates for the bots");
    } else {
        const int body = platform::Random::Range(0, static_cast<int>(CarsPref.size()));
        car = bot->Initialize(CarsPref[static_cast<std::size_t>(body)], this);
    }
    GameObject* created = car ? platform::Instantiate(CountdownDataPref, &car->transform()) : nullptr;
    CountdownData* marker = created ? created->GetComponent<CountdownData>() : nullptr;
    if (marker && marker->TextCountdown) {
        marker->TextCountdown->gameObject().SetActive(true);
        marker->TextCountdown->text = nickname;
    }
    // A bot whose car or marker could not be made is still listed, with an empty marker entry.
    Bots.emplace_back(bot);
    _botsCountDowns.emplace_back(marker);
    bot->CarID = index;
    if (car) car->CarID = index;
}

void SafeZonesController::StartBots() {
    _botsAgents.clear();
    _carsControllersBots.clear();
    for (std::size_t i = 0; i < Bots.size(); ++i) {
        AICarController* bot = Bots[i].get();
        // Each bot draws its own point in the disc, so they do not all head for one spot.
        if (bot) bot->Run(CurrentSafeZonePosition(), false);
        SafeZoneAgent* agent = bot ? bot->gameObject().GetComponentInChildren<SafeZoneAgent>() : nullptr;
        _botsAgents.emplace_back(agent);
        if (agent) {
            // Indexed without a bounds test: SpawnBot adds to Bots and _botsCountDowns together on
            // both of its paths.
            platform::Ref<CountdownData> marker = _botsCountDowns[i];
            // Nothing is cleared first, unlike for the player, because these bots have just been
            // created. Calling StartBots twice on the same bots would double the marker calls.
            agent->OnSafeZoneEnter.AddListener([marker] {
                if (marker) marker->SafeZoneEnter();
            });
            agent->OnSafeZoneExit.AddListener([marker] {
                if (marker) marker->SafeZoneExit();
            });
        }
        _carsControllersBots.emplace_back(bot ? bot->gameObject().GetComponentInChildren<VantorController>()
                                              : nullptr);
    }
}

const std::string& SafeZonesController::NicknameFor(const std::vector<std::string>& nicknames, int index) {
    if (index < static_cast<int>(nicknames.size())) return nicknames[static_cast<std::size_t>(index)];
    // The returned reference points to this one member, which the next generated name overwrites,
    // so the caller must copy the text before asking again. Index 4 gives "Bot5".
    _generatedNickname = "Bot" + std::to_string(index + 1);
    return _generatedNickname;
}

void SafeZonesController::WarnShortNicknames(std::size_t available) const {
    const Transform* root = &transform();
    while (root->parent()) root = root->parent();
    platform::Debug::LogWarning("level '" + root->gameObject().name +
                                "': " + std::to_string(SpawnPoints.size()) + " spawn points but only " +
                                std::to_string(available) +
                                " nicknames; the other bots get generated names (Bot<n>)");
}

void SafeZonesController::RunZoneTimer() {
    // The controller has a field called SafeZoneTimer, the cycle's length in seconds, which hides
    // the class of that name; hence the leading :: on the type.
    GameGUI* gui = GameGUI::Instance();
    ::SafeZoneTimer* timer = gui ? gui->SafeZoneTimer.get() : nullptr;
    if (!timer) {
        platform::Debug::LogError(
            "SafeZonesController: the game screen has no zone timer; the cycle cannot end");
        return;
    }
    // The timer keeps the callback even after it has fired and may outlive this controller, so the
    // callback holds a Ref and tests it.
    platform::Ref<SafeZonesController> self(this);
    timer->Run(SafeZoneTimer, [self] {
        if (self) self->CountdownComplete();
    });
}

// ---- every frame ----

float SafeZonesController::RemainingTime() const {
    GameGUI* gui = GameGUI::Instance();
    ::SafeZoneTimer* timer = gui ? gui->SafeZoneTimer.get() : nullptr;
    // Without a timer this is the constant full length, so a stage begins only if its threshold is
    // greater than that.
    return timer ? timer->Timer() : SafeZoneTimer;
}

bool SafeZonesController::PlayerInside() const {
    // A missing agent counts as outside, so the marker is then shown as failing.
    return _playerAgent && _playerAgent->SafeZoneStatus;
}

bool SafeZonesController::BotInside(int index) const {
    SafeZoneAgent* agent = Entry(_botsAgents, static_cast<std::size_t>(index));
    return agent && agent->SafeZoneStatus;
}

void SafeZonesController::Update() {
    if (!_countdownRunning) return;
    const float remaining = RemainingTime();
    // Each flag lets its stage start once, at the first frame strictly below the threshold. With
    // thresholds 10 and 3, a long frame that takes the time from 11 to 2.5 starts both in this one
    // call, warning first, so the critical look is applied last.
    if (!_invokedWarningStageCountdown && remaining < WarningStageCountdownTime) {
        _invokedWarningStageCountdown = true;
        ShowMarkers(false);
    }
    if (!_invokedCriticalStageCountdown && remaining < CriticalStageCountdownTime) {
        _invokedCriticalStageCountdown = true;
        if (VantorsGameManager* round = VantorsGameManager::Instance()) round->ShowCountdownPostProcess();
        if (AudioManager* audio = AudioManager::Instance()) audio->StartAlarm(remaining);
        ShowMarkers(true);
    }
    UpdateLookAt();
}

void SafeZonesController::ShowMarkers(bool critical) {
    auto show = [critical](CountdownData& marker, bool fail) {
        if (critical)
            marker.CriticalCountdown(fail);
        else
            marker.ShowCountdown(fail);
    };
    // Whether a car is inside is read once, as the stage starts; later changes reach the marker
    // through the agent's enter and exit listeners.
    if (CountdownData* marker = _playerCountdown.get()) show(*marker, !PlayerInside());
    for (std::size_t i = 0; i < _botsCountDowns.size(); ++i) {
        if (CountdownData* marker = _botsCountDowns[i].get()) show(*marker, !BotInside(static_cast<int>(i)));
    }
}

void SafeZonesController::UpdateLookAt() {
    // The markers face the camera for the eye alone.
    if (!platform::Engine::Presented()) return;
    // Looked up again while empty, so a main camera that appears after Prepare is still picked up.
    if (!_camera) _camera = platform::Camera::main();
    platform::Camera* camera = _camera.get();
    if (!camera) return;
    const Transform& target = camera->transform();
    if (CountdownData* marker = _playerCountdown.get()) marker->UpdateLookAt(target);
    for (const auto& entry : _botsCountDowns) {
        if (CountdownData* marker = entry.get()) marker->UpdateLookAt(target);
    }
}
