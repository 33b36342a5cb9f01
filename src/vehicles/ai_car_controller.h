// AICarController: on the root of the bot shell, the bot's planner. Run asks the nav mesh for a
// path from the car to a destination in the active zone and then, every frame, moves the waypoint
// (WaypointTarget, which VantorAIControl steers to) from corner to corner as the car comes within
// DeltaDestination of them; at the last corner it stops and leaves the waypoint on the
// destination. A destination with no path is logged and replaced by a fresh random point of the
// zone in the next frame. After a fall, a reverse or a flip the path is planned again from where
// the car is. It also attaches the car body at spawn and marks the bot destroyed.
//
// Callers: the zone controller (Initialize at spawn, Run at the start of every zone cycle,
// DestroyBot, SetCarID), VantorController after a fall (RespawnAroundTargetZone), VantorAIControl
// after a reverse or a flip (Replan). Path queries happen only in Run (once per cycle, after a fall,
// a reverse or a flip, or per frame while no path is found); following allocates
// nothing once the path has its size. Main thread.
#pragma once

#include "core/game_manager_links.h"
#include "core/level_links.h"
#include "platform/nav/nav_mesh.h"
#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class TemplateRef;
class Transform;
}  // namespace platform
class VantorController;

class AICarController final : public platform::Component {
public:
    // Template wiring.
    platform::Ref<platform::Transform> WaypointTarget;
    platform::Ref<platform::Transform> Car;
    float DeltaDestination = 10;
    // A destination drawn in the active zone is moved towards the centre so that it lies at least
    // this many metres inside the edge (the disc's points scaled, so they stay spread over it): a
    // bot that gets there can stop safely inside.
    float DestinationDepth = 0;
    platform::Ref<platform::GameObject> Proxy;

    // State.
    platform::Ref<::VantorController> VantorController;
    bool IsDestroyed = false;
    int CarID = 0;
    int _currentPoint = 0;
    bool _canRun = false;
    bool _hasPath = false;
    SceneLink<SafeZonesLink> _safeZonesController;
    // Where the last Run planned to.
    platform::Vector3 _destination{0};

    void Update() override;

    // Attaches the car-body template to the bot's VantorController and returns that controller
    // (null, with an error, when the shell has none).
    ::VantorController* Initialize(const platform::TemplateRef& gameObject,
                                   SafeZonesLink* safeZonesController);
    // Plans a path to point; needResetPos has no effect.
    void Run(platform::Vector3 point, bool needResetPos);
    // After a fall: plans a path from where the car now is to targetPos, like Run.
    void RespawnAroundTargetZone(platform::Vector3 targetPos);
    // Plans the path to the current destination again from where the car now is (after a reverse
    // or a recovery has moved it off its path).
    void Replan();
    // The car's centre lies at least `depth` metres inside the active zone's edge, seen from above,
    // and the zone counts the car in.
    bool InsideZone(float depth) const;
    // Metres from the car to its destination, seen from above, once the waypoint is on it (the
    // last corner, or the destination itself off the mesh); negative before and without a plan.
    float FinalLegDistance() const;
    // Degrees the path turns at the corner the waypoint is on, seen from above; 180 when the
    // waypoint is the destination or there is no path to look along.
    float TurnAtWaypoint() const;
    void DestroyBot();
    void RespawnBot(platform::Transform* transform);
    void SetCarID(int i);

    // The corners of the current path, from its start point to the destination.
    const std::vector<platform::Vector3>& _corners() const { return _path.corners(); }

private:
    // Plans a path from the car to point and puts the waypoint on its first corner; false when there
    // is none.
    bool PlanFromCar(platform::Vector3 point);
    platform::Vector3 AwayFromTheEdge(platform::Vector3 point) const;
    void FollowPath();
    void RecalculatePath();

    platform::NavMeshPath _path;
};
