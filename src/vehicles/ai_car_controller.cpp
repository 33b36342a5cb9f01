/*
 * Plans a bot's path and feeds its corners one at a time to the waypoint the car steers to. Run
 * and Replan both plan through PlanFromCar, which resets the path, the corner index and the stored
 * destination together. Update then follows the path while _canRun is set, or asks for a new zone
 * point when the path is empty. Initialize has to come first, since planning needs the
 * VantorController it finds.
 */
#include "vehicles/ai_car_controller.h"

#include <algorithm>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template_ref.h"
#include "vehicles/round_access.h"
#include "vehicles/vantor_controller.h"

using platform::Vector3;

VANTOR_REGISTER_COMPONENT(AICarController) {
    type.Field("WaypointTarget", &AICarController::WaypointTarget);
    type.Field("Car", &AICarController::Car);
    type.Field("DeltaDestination", &AICarController::DeltaDestination);
    type.Field("DestinationDepth", &AICarController::DestinationDepth);
    type.Field("Proxy", &AICarController::Proxy);
    type.Method("DestroyBot", &AICarController::DestroyBot);
    type.Method("SetCarID", &AICarController::SetCarID);
}

VantorController* AICarController::Initialize(const platform::TemplateRef& gameObject,
                                              SafeZonesLink* safeZonesController) {
    _safeZonesController.Bind(safeZonesController);
    VantorController = this->gameObject().GetComponentInChildren<::VantorController>();
    if (!VantorController) {
        platform::Debug::LogError("bot shell '" + this->gameObject().name + "' has no VantorController");
        return nullptr;
    }
    VantorController->Initialize(gameObject, this);
    return VantorController.get();
}

void AICarController::Run(Vector3 point, bool /*needResetPos*/) {
    if (IsDestroyed) return;
    _canRun = false;
    _hasPath = true;
    if (!WaypointTarget || !VantorController) return;
    if (!PlanFromCar(AwayFromTheEdge(point)))
        platform::Debug::Log("invalid path bot id_" + gameObject().name);
    // Set even when planning failed: the next Update then finds no corners and calls
    // RecalculatePath, which draws another point.
    _canRun = true;
}

// Scales the offset from the zone centre by (radius - DestinationDepth) / radius. With radius 100
// and depth 20, an offset of (60, 80) becomes (48, 64), so a point on the edge ends 20 inside it.
// A depth above the radius gives the centre. Points outside the zone are returned unchanged, and
// the radius check also prevents a division by zero.
Vector3 AICarController::AwayFromTheEdge(Vector3 point) const {
    const SafeZonesLink* zones = _safeZonesController.get();
    if (!zones) return point;
    const Vector3 centre = zones->GetRealCurrentZone();
    const float radius = zones->CurrentZoneRadius();
    const glm::vec2 offset(point.x - centre.x, point.z - centre.z);
    if (radius <= 0 || glm::length(offset) > radius) return point;
    const glm::vec2 scaled = offset * (std::max(radius - DestinationDepth, 0.0f) / radius);
    return {centre.x + scaled.x, point.y, centre.z + scaled.y};
}

bool AICarController::PlanFromCar(Vector3 point) {
    _destination = point;
    platform::Transform& waypoint = *WaypointTarget;
    // The waypoint serves as the path's start point, so it is moved to the car before the query.
    // When no path is found it stays there, and the caller decides what follows.
    waypoint.SetPosition(VantorController->transform().position());
    platform::NavMesh::CalculatePath(waypoint.position(), point, platform::NavMesh::AllAreas, _path);
    _currentPoint = 0;
    if (_path.corners().empty()) return false;
    waypoint.SetPosition(_path.corners().front());
    return true;
}

void AICarController::Update() {
    if (IsDestroyed || !_canRun) return;
    if (_hasPath && !_path.corners().empty())
        FollowPath();
    else
        RecalculatePath();
}

void AICarController::FollowPath() {
    const auto& corners = _path.corners();
    if (!Car || !WaypointTarget) return;
    const auto index = static_cast<std::size_t>(_currentPoint);
    if (glm::distance(corners[index], Car->position()) >= DeltaDestination) return;
    // With three corners, reaching index 0 or 1 moves the waypoint on, while reaching index 2
    // stops the bot and leaves the waypoint on that last corner.
    if (index + 1 >= corners.size()) {
        _canRun = false;
        return;
    }
    ++_currentPoint;
    WaypointTarget->SetPosition(corners[index + 1]);
}

void AICarController::RecalculatePath() {
    // Cleared first, so without a zone link the bot stays idle instead of logging and retrying
    // every frame.
    _canRun = false;
    platform::Debug::Log("try recalculate path bot id_" + gameObject().name);
    if (SafeZonesLink* zones = _safeZonesController.get()) Run(zones->CurrentSafeZonePosition(), false);
}

void AICarController::RespawnAroundTargetZone(Vector3 targetPos) {
    Run(targetPos, true);
}

// A car off the mesh for now (in the air, over the water) heads straight for its destination
// until its next plan, instead of drawing fresh destinations every frame.
void AICarController::Replan() {
    if (IsDestroyed || !_hasPath || !WaypointTarget || !VantorController) return;
    // Plans to the stored destination without another edge adjustment, as Run has already applied
    // it. On failure following stays off, so Update does not swap the destination for a new one.
    _canRun = PlanFromCar(_destination);
    if (!_canRun) WaypointTarget->SetPosition(_destination);
}

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

bool AICarController::InsideZone(float depth) const {
    const SafeZonesLink* zones = _safeZonesController.get();
    if (!zones || !Car) return false;
    // With radius 50 and depth 10 the car must be within 40 of the centre; a depth beyond the
    // radius can never be met.
    return FlatDistance(Car->position(), zones->GetRealCurrentZone()) <= zones->CurrentZoneRadius() - depth &&
           round_access::CountedInsideZone(Car->gameObject());
}

float AICarController::FinalLegDistance() const {
    if (!_hasPath || !Car) return -1;
    const auto& corners = _path.corners();
    // With four corners, indices 0 to 2 give -1 and index 3 gives the distance. An empty path
    // skips this check, since the waypoint may then be on the destination itself.
    if (!corners.empty() && static_cast<std::size_t>(_currentPoint) + 1 < corners.size()) return -1;
    return FlatDistance(Car->position(), _destination);
}

float AICarController::TurnAtWaypoint() const {
    const auto& corners = _path.corners();
    const auto index = static_cast<std::size_t>(_currentPoint);
    // Index 0 has no incoming leg and the last corner no outgoing one. Between them, straight on
    // gives 0 and a right-angled corner 90.
    if (!_hasPath || index == 0 || index + 1 >= corners.size()) return 180;
    const Vector3 in = corners[index] - corners[index - 1];
    const Vector3 out = corners[index + 1] - corners[index];
    return platform::math::Angle(Vector3(in.x, 0, in.z), Vector3(out.x, 0, out.z));
}

void AICarController::DestroyBot() {
    // While this is set, Update, Run and Replan return at once, so the bot neither moves its
    // waypoint nor plans.
    IsDestroyed = true;
    if (Proxy) Proxy->SetActive(false);
}

// Plans no path itself: following resumes from the state the last plan left until Run or Replan is
// called.
void AICarController::RespawnBot(platform::Transform* transform) {
    if (Proxy) Proxy->SetActive(true);
    IsDestroyed = false;
    if (VantorController) VantorController->ResetPosition(transform);
}

void AICarController::SetCarID(int i) {
    CarID = i;
    // The controller keeps its own copy of the number, so change it through this method to keep
    // both equal.
    if (VantorController) VantorController->CarID = i;
}
