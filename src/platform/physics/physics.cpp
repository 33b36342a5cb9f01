/*
 * Sends one ray through the physics world of each loaded scene and keeps the nearest hit. The
 * per-scene visitor shares a single query struct on the caller's stack, which carries the ray in
 * and the best result out. The overload without a hit parameter runs the same search and drops the
 * details.
 */
#include "platform/physics/physics.h"

#include "platform/object/scene_manager.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

struct SceneRayQuery {
    const Vector3* origin;
    const Vector3* direction;
    float maxDistance;
    int layerMask;
    bool queryTriggers;
    RaycastHit* closest;
    bool found;
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool queryTriggers) {
    RaycastHit closest;
    SceneRayQuery query{&origin, &direction, maxDistance, layerMask, queryTriggers, &closest, false};
    // One pointer captured, so the visitor fits std::function's inline storage (no allocation).
    SceneRayQuery* pointer = &query;
    SceneManager::ForEachLoadedScene([pointer](Scene& scene) {
        const PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
        RaycastHit candidate;
        if (!world || !world->Raycast(*pointer->origin, *pointer->direction, candidate, pointer->maxDistance,
                                      pointer->layerMask, pointer->queryTriggers)) {
            return;
        }
        // The comparison is strict, so at equal distances the scene visited first keeps the hit.
        if (!pointer->found || candidate.distance < pointer->closest->distance) *pointer->closest = candidate;
        pointer->found = true;
    });
    // Copied only on success, so after a miss the caller's hit still holds its old contents.
    if (query.found) hit = closest;
    return query.found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      bool queryTriggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, queryTriggers);
}

}  // namespace platform
