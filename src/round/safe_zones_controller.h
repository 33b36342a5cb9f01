// SafeZonesController: the referee of a level, under the level's root. It owns the arena's safe-zone
// groups and chooses the active zone, spawns the bots with their nickname markers, runs one timed
// zone cycle after another through the game screen's zone timer, and at the end of every cycle
// destroys the cars outside the active zone: the player loses when the player's car is outside,
// and wins when, at the end of a cycle in which it is inside, no bot is left.
//
// Start (preparation, before the first frame) takes the camera, the player's agent, controller
// and marker, and activates the first zone (never one of group StartGroupId). InitializeZones
// (called by the player's car when the level starts) spawns one bot per spawn point and starts the
// first cycle. Every frame of a running cycle starts the warning and the critical stage below
// their thresholds (strictly, warning first, both in one frame when the cycle is short; the
// critical stage sounds the audio manager's alarm for its remaining seconds) and turns
// the markers to the camera. The timer's end locks the cars and runs one of two routines: the
// player's destruction (loss 2 s after the timer) or the bots' (the outside bots destroyed; a win 2 s
// after the timer when every bot is gone, else the next zone of another group 4 s after it, and
// every survivor marked outside 0.5 s later). A revive (the game manager's OnPlayerRevived) puts
// the lost player's car back at the reset position with a new marker and starts the next cycle.
//
// The four bot lists are parallel: index i is bot i, its spawn point, its CarID and the number in
// its name "bot_i". Destroyed bots stay in the lists. A level needs at least two groups of at least
// two zones, a car template and three virtual cameras on the game manager; nicknames short of the
// spawn points are filled with generated ones ("Bot<n>", with a warning). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/level_links.h"
#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"
#include "platform/routine/routine.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace platform
class AICarController;
class CarUserController;
class CountdownData;
class SafeZoneAgent;
class SafeZoneData;
class VantorController;

// One group of candidate zones (a record inside the controller's Groups).
struct SafeZoneGroup {
    // Each zone object is inactive unless it is the active zone.
    std::vector<platform::Ref<SafeZoneData>> SafeZones;
    // Where the player's car is put back late in a cycle of this group (optional).
    platform::Ref<platform::Transform> ResetPointForGroup;
    // Per-bot reset points of this group.
    std::vector<platform::Ref<platform::Transform>> SpawnPoints;
};

class SafeZonesController : public platform::Component, public SafeZonesLink {
public:
    static constexpr const char* BOT_NAME_FORMAT = "bot_{0}";
    static constexpr const char* GENERATED_NICKNAME_FORMAT = "Bot{0}";
    // Entry of GameManager::VirtualCameras that shows the zone at a cycle's end.
    static constexpr int ZONE_CAMERA = 1;

    // ---- configuration ----
    std::vector<SafeZoneGroup> Groups;
    // The countdown marker template; its root carries a CountdownData.
    platform::TemplateRef CountdownDataPref;
    // Group left out when the first zone is chosen.
    int StartGroupId = 0;
    // Bot car bodies, each carrying a VehicleData.
    std::vector<platform::TemplateRef> CarsPref;
    // One bot is spawned at each.
    std::vector<platform::Ref<platform::Transform>> SpawnPoints;
    // The bot shell: AICarController on its root, VantorController and SafeZoneAgent below.
    platform::TemplateRef BaseAIPref;
    platform::Ref<platform::Transform> BotsRoot;
    // The player's reset point outside the late part of a cycle.
    platform::Ref<platform::Transform> PlayerDefaultSpawnPoint;
    // Added to Radius after every survived cycle.
    float DeltaRadius = 1;
    // (min, max) clamp of Radius; max is also the scatter radius around the respawn point.
    platform::Vector2 RadiusLimits{1, 30};
    // No zone shrinks below this radius, whatever RadiusLimits says: a car must be able to stop
    // inside it (the largest body's half-diagonal is about 2.1 m).
    float SmallestRadius = 2.5f;
    float Radius = 0;
    float WarningStageCountdownTime = 10;
    float CriticalStageCountdownTime = 5;
    // Length of every zone cycle, in seconds.
    float SafeZoneTimer = 20;
    platform::Ref<SafeZoneAgent> _playerAgent;
    platform::Ref<CountdownData> _playerCountdown;

    // ---- run-time state ----
    int _nextZoneGroupId = 0;
    int _nextZoneInGroupId = 0;
    platform::Vector3 _currentSafeZonePosition{0, 0, 0};
    platform::Vector3 _respawnPoint{0, 0, 0};
    std::vector<platform::Ref<AICarController>> Bots;
    std::vector<platform::Ref<CountdownData>> _botsCountDowns;
    std::vector<platform::Ref<SafeZoneAgent>> _botsAgents;
    std::vector<platform::Ref<VantorController>> _carsControllersBots;
    platform::Ref<CarUserController> _player;
    platform::Ref<platform::Camera> _camera;
    bool _countdownRunning = false;
    bool _invokedWarningStageCountdown = false;
    bool _invokedCriticalStageCountdown = false;

    // ---- operations ----
    void InitializeZones() override;
    void ActivateNextZone();
    // Radius + increment, clamped to [max(limits.x, SmallestRadius), limits.y].
    void IncrementRadius(float increment, platform::Vector2 limits);
    // The group's reset point from the warning stage on (when the group has one), else the
    // default spawn point.
    platform::Vector3 GetResetPosition() const override;
    // The active zone object's position, read afresh.
    platform::Vector3 GetRealCurrentZone() const override;
    // A fresh random point within Radius of the active zone: a bot's destination.
    platform::Vector3 CurrentSafeZonePosition() const override;
    // A fresh random point within RadiusLimits max of the respawn point: where a fallen bot goes.
    platform::Vector3 CurrentSafeZoneRespawnPosition() const override;
    // The active zone's own radius (the first zone keeps the one it was placed with).
    float CurrentZoneRadius() const override;
    platform::Vector3 GetBotResetPositionForCurrentZone(int botId) const;
    // A uniformly random group other than `exclude`.
    int GenerateNextGroup(int exclude) const;
    int GenerateNextZoneInGroup(int groupId) const;
    // Called by the zone timer when a cycle's time is up.
    void CountdownComplete();
    // Puts the lost player's car back into play and starts the next cycle.
    void RevivePlayer();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The preparation: once, at Start or at InitializeZones if that comes first.
    void Prepare();
    SafeZoneData* ActiveZone() const;
    void ChooseRespawnPoint();
    static platform::Vector3 RandomPointInDisc(const platform::Vector3& centre, float radius);
    void PreparePlayer();
    // A new marker above the player's car.
    void CreatePlayerMarker();
    // The player agent's listeners replaced by the marker's; the marker named.
    void WirePlayerMarker();
    void SubscribeRevive();
    void SpawnBot(int index, const std::string& nickname);
    void StartBots();
    void RunZoneTimer();
    float RemainingTime() const;
    // Warning (critical false) or critical stage on every existing marker.
    void ShowMarkers(bool critical);
    void UpdateLookAt();
    bool PlayerInside() const;
    bool BotInside(int index) const;
    platform::Routine DestroyPlayerRoutine();
    platform::Routine DestroyBotsRoutine();
    // Spares the inside bots (marked outside, marker hidden) and destroys the others; returns how
    // many bots are destroyed in all.
    int ResolveBots();
    void WinLevel();
    void MarkSurvivorsOutside();
    platform::VirtualCamera* ZoneCamera() const;
    platform::Transform* ParentOfController() const;
    // Nickname `index` of the shuffled list, or a generated one past its end.
    const std::string& NicknameFor(const std::vector<std::string>& nicknames, int index);
    void WarnShortNicknames(std::size_t available) const;

    // The game manager whose revive event this controller listens to.
    platform::Ref<platform::Component> _reviveSource;
    platform::ListenerToken _reviveToken = 0;
    // The player was destroyed at the last cycle end: a revive may put the car back.
    bool _playerLost = false;
    bool _prepared = false;
    std::string _generatedNickname;
};
