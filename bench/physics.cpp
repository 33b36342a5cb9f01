// Physics figures: one fixed step of a flat arena with 32 and 128 four-wheel cars driving circles and
// a trigger volume over part of the arena, with the heap allocations per warm step (target 0); the
// same load in raw Bullet (boxes, four ray probes each, a ghost trigger) as the floor to compare
// with; a scene ray cast; and baking the nav mesh of a 200 x 200 arena from its colliders.
// Allocations are counted through operator new, which the physics layer's pool for Bullet's own
// allocations also draws fresh blocks from.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "platform/app/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "support/allocation_counter.h"

namespace {

using namespace platform;

// 0.02 s makes 50 steps a second, so the 300 warm-up steps cover 6 s of driving. The spacing of 25
// m leaves about 5 m between neighbouring circles of 10 m radius, so that cars are not meant to
// meet.
constexpr float kStep = 0.02f;
constexpr float kSpacing = 25.0f;
constexpr int kWarmUpSteps = 300;

// Grid places for count cars, centred on the origin.
std::vector<Vector3> CarPlaces(int count) {
    std::vector<Vector3> places;
    // Finds the smallest square that holds all the cars: 32 cars need a side of 6 (36 places) and
    // 128 a side of 12 (144). The last places stay empty, so the cars themselves are not quite
    // centred.
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) {
        // For a side of 6 the columns run from (0 - 2.5) * 25 = -62.5 to 62.5; for 12 they run
        // from -137.5 to 137.5. The remainder picks the column and the integer quotient picks the
        // row.
        const float x = (static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * kSpacing;
        const float z = (static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1)) * kSpacing;
        places.emplace_back(x, 0.5f, z);
    }
    return places;
}

// Position is the centre and size the full extent, unlike Bullet's half extents in RawArena. No
// RigidBody is added, which is what makes the box static. The object is returned so that the
// caller can turn it, as the ramps need.
GameObject& StaticBox(Scene& scene, const char* name, Vector3 position, Vector3 size, bool trigger,
                      const char* layer) {
    GameObject& object = scene.CreateGameObject(name);
    object.layer = LayerMask::NameToLayer(layer);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
}

// The test car of the physics tests: 1200 kg, a 1.8 x 0.6 x 4 m body, four 0.35 m wheels, driving a
// circle of about 10 m radius at a steady 7 m/s.
void AddCar(Scene& scene, Vector3 position) {
    // The rigid body sits on the root, while the chassis box and the wheels are colliders on child
    // objects, so they all move as one body.
    GameObject& root = scene.CreateGameObject("Car");
    root.transform().SetPosition(position);
    auto& body = root.AddComponent<RigidBody>();
    body.mass = 1200.0f;
    body.drag = 0.2f;
    GameObject& chassis = scene.CreateGameObject("Body", &root.transform());
    auto& box = chassis.AddComponent<BoxCollider>();
    box.size = {1.8f, 0.6f, 4.0f};
    // Raises the box so that its underside is 0.55 - 0.3 = 0.25 m above the root's origin, leaving
    // the wheels to carry the car.
    box.center = {0.0f, 0.55f, 0.0f};
    // Front wheels (positive z) come first; the steering below relies on this order.
    const Vector3 places[] = {
        {-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& wheelObject = scene.CreateGameObject("Wheel", &root.transform());
        wheelObject.transform().SetLocalPosition(places[i]);
        auto& wheel = wheelObject.AddComponent<WheelCollider>();
        wheel.radius = 0.35f;
        wheel.motorTorque = 150.0f;
        // All four wheels drive and the front two steer. With 2.8 m between the axles, 15 degrees
        // gives a radius of about 2.8 / tan(15) = 10.4 m, which is the circle the cars follow.
        wheel.steerAngle = i < 2 ? 15.0f : 0.0f;
    }
}

// The whole scene through our own physics layer, already warm when the constructor returns. The
// engine comes first because the scene and its world depend on it; the world pointer is borrowed
// from the scene and ends with the engine.
struct Arena {
    Engine engine;
    PhysicsWorld* world = nullptr;

    explicit Arena(int cars) {
        Scene& scene = SceneManager::GetActiveScene();
        // One metre thick and centred at -0.5, so the top face is at height 0.
        StaticBox(scene, "Ground", {0, -0.5f, 0}, {600, 1, 600}, false, "Map");
        // Covers x and z from -60 to 60. With 128 cars the grid reaches 137.5, so only part of
        // them drive through the trigger.
        StaticBox(scene, "Zone", {0, 2, 0}, {120, 6, 120}, true, "Default");
        for (const Vector3& place : CarPlaces(cars)) AddCar(scene, place);
        world = &scene.System<PhysicsWorld>();
        // Lets the cars drop onto their wheels and pick up speed, and lets buffers and pools grow,
        // before anything is measured.
        for (int i = 0; i < kWarmUpSteps; ++i) world->FixedStep(kStep);
    }
};

void BM_StepCars(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    std::size_t steps = 0;
    // Cleared after the arena is built and warmed up, so that the figure holds only what the timed
    // steps allocate.
    heap::allocations = 0;
    for (auto _ : state) {
        arena.world->FixedStep(kStep);
        ++steps;
    }
    state.counters["heap_allocs_per_step"] =
        static_cast<double>(heap::allocations.load()) / static_cast<double>(steps);
    state.counters["bodies"] = arena.world->bodyCount();
}
BENCHMARK(BM_StepCars)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// Raw Bullet with the same load: the floor our layer adds to.
class RawArena {
public:
    // Bullet boxes take half extents, so these are the sizes of Arena halved: a ground of 600 x 1
    // x 600, a chassis of 1.8 x 0.6 x 4 and a zone of 120 x 6 x 120.
    explicit RawArena(int cars)
        : _dispatcher(&_configuration),
          _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
          _ground(btVector3(300, 0.5f, 300)),
          _chassis(btVector3(0.9f, 0.3f, 2.0f)),
          _zoneShape(btVector3(60, 3, 60)) {
        _world.setGravity(btVector3(0, -9.81f, 0));
        // Without this callback Bullet does not tell ghost objects about their overlaps, and the
        // zone would stay empty.
        _broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&_ghostPairs);
        // A mass of 0 makes the body static. There is no motion state, so the pose is set on the
        // body directly.
        auto ground =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &_ground));
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // The world keeps a plain pointer. Moving the unique_ptr into the vector afterwards leaves
        // the body at the same address.
        _world.addRigidBody(ground.get());
        _statics.push_back(std::move(ground));
        _zone.setCollisionShape(&_zoneShape);
        _zone.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
        // The zone reports overlaps but pushes nothing.
        _zone.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        _world.addCollisionObject(&_zone, btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
        btVector3 inertia;
        // Computed once, since all the cars share one shape and one mass.
        _chassis.calculateLocalInertia(1200.0f, inertia);
        for (const Vector3& place : CarPlaces(cars)) {
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1200.0f, nullptr, &_chassis, inertia));
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(place.x, 0.75f, place.z)));
            // Keeps bodies from falling asleep, which would take them out of the load.
            body->setActivationState(DISABLE_DEACTIVATION);
            _world.addRigidBody(body.get());
            _cars.push_back(std::move(body));
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }

    // Four spring probes per box, a push along its heading and a turn, one world step.
    void Step() {
        // In the car's own space. At -0.25 they start inside the chassis box, whose underside is
        // at -0.3, which is why the ray callback leaves out the car itself.
        const btVector3 probes[] = {
            {-0.8f, -0.25f, 1.4f}, {0.8f, -0.25f, 1.4f}, {-0.8f, -0.25f, -1.4f}, {0.8f, -0.25f, -1.4f}};
        for (const auto& car : _cars) {
            const btTransform& pose = car->getWorldTransform();
            for (const btVector3& probe : probes) {
                const btVector3 from = pose * probe;
                // Column 1 of the basis is the car's up axis, so the probe tilts with the body and
                // reaches 0.65 m below its start.
                const btVector3 to = from - pose.getBasis().getColumn(1) * 0.65f;
                ExcludeSelf callback(car.get(), from, to);
                _world.rayTest(from, to, callback);
                // Nothing within reach means that this corner is off the ground and gets no spring
                // force.
                if (!callback.hasHit()) continue;
                // How far the spring is pressed in, in metres. At the start a probe is 0.75 - 0.25
                // = 0.5 m above the ground, so the fraction is 0.5 / 0.65 = 0.77, the compression
                // 0.15 m and the force 0.15 * 35000 = 5250 N. Four of these exceed the weight of
                // about 11770 N, so the car rises until each spring is pressed in by about 0.084
                // m.
                const float compression = (1.0f - callback.m_closestHitFraction) * 0.65f;
                const btVector3 force = callback.m_hitNormalWorld * (compression * 35000.0f);
                // applyForce wants the point relative to the centre of mass, not in world space.
                car->applyForce(force, from - car->getCenterOfMassPosition());
            }
            // Column 2 is the car's forward axis. Bullet clears the forces after the step, so
            // push, turn and springs are applied anew each time.
            car->applyCentralForce(pose.getBasis().getColumn(2) * 1700.0f);
            car->applyTorque(btVector3(0, 800.0f, 0));
        }
        // With the elapsed time equal to the fixed step and at most one substep, each call is
        // meant to advance exactly one step, as FixedStep does in Arena.
        _world.stepSimulation(kStep, 1, kStep);
        benchmark::DoNotOptimize(_zone.getNumOverlappingObjects());
    }

private:
    struct ExcludeSelf final : btCollisionWorld::ClosestRayResultCallback {
        ExcludeSelf(const btCollisionObject* self, const btVector3& from, const btVector3& to)
            : ClosestRayResultCallback(from, to), self(self) {}
        // Turns the car down before any exact shape test; the base class still applies the group
        // and mask filters.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
        }
        // Borrowed for the length of one ray test.
        const btCollisionObject* self;
    };

    // The order matters: the world takes pointers to the configuration, dispatcher, broadphase and
    // solver, so they are built before it and destroyed after it.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    btGhostPairCallback _ghostPairs;
    btBoxShape _ground;
    btBoxShape _chassis;
    btBoxShape _zoneShape;
    btPairCachingGhostObject _zone;
    std::vector<std::unique_ptr<btRigidBody>> _statics;
    std::vector<std::unique_ptr<btRigidBody>> _cars;

public:
    // The bodies, shapes, zone and ghost callback are declared after the world and so are
    // destroyed before it. Everything is taken out first; otherwise the world's own destructor
    // would touch freed objects.
    ~RawArena() {
        for (const auto& car : _cars) _world.removeRigidBody(car.get());
        for (const auto& body : _statics) _world.removeRigidBody(body.get());
        _world.removeCollisionObject(&_zone);
    }
};

// Takes the same car counts as BM_StepCars, so the two can be compared row by row.
void BM_RawBulletStep(benchmark::State& state) {
    RawArena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) arena.Step();
}
BENCHMARK(BM_RawBulletStep)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_SceneRaycast(benchmark::State& state) {
    Arena arena(128);
    RaycastHit hit;
    std::size_t hits = 0;
    // Cleared after the arena is ready, so that building it does not count against the rays.
    heap::allocations = 0;
    float x = -150.0f;
    for (auto _ : state) {
        // From height 10 a ray of 20 m reaches down to -10, past the ground's top at 0. The mask
        // takes in the ground's layer but not Default, where the zone is.
        hits +=
            Physics::Raycast({x, 10, 3}, {0, -1, 0}, hit, 20.0f, LayerMask::GetMask("Map", "Ramps")) ? 1 : 0;
        // Sweeps x from -150 to just past 150 in steps of 0.7, about 430 places, then starts over.
        // This stays well within the ground's 300 m, so no ray runs off its edge.
        x = x > 150.0f ? -150.0f : x + 0.7f;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["hit_rate"] = static_cast<double>(hits) / iterations;
    state.counters["heap_allocs_per_ray"] = static_cast<double>(heap::allocations.load()) / iterations;
}
BENCHMARK(BM_SceneRaycast)->Unit(benchmark::kNanosecond);

// A 200 x 200 arena with two ramps to a plateau and six obstacles, as colliders; its floor is one
// ground box (argument 0) or 400 map tiles of 10 x 10 m (argument 1, the nav bench's triangle soup).
void BM_NavBakeFromColliders(benchmark::State& state) {
    Engine engine;
    Scene& scene = SceneManager::GetActiveScene();
    if (state.range(0) == 0) {
        StaticBox(scene, "Ground", {0, -0.5f, 0}, {200, 1, 200}, false, "Map");
    } else {
        // Tile centres from -95 to 95 in steps of 10, 20 a side, which cover the same area and
        // height as the single box.
        for (float x = -95.0f; x < 100.0f; x += 10.0f) {
            for (float z = -95.0f; z < 100.0f; z += 10.0f) {
                StaticBox(scene, "Tile", {x, -0.5f, z}, {10, 1, 10}, false, "Map");
            }
        }
    }
    // Its top face is at height 4, over x from 40 to 70 and z from -40 to -20.
    StaticBox(scene, "Plateau", {55, 2, -30}, {30, 4, 20}, false, "Map");
    for (float x : {45.0f, 65.0f}) {
        // The slope has to climb 4 m over 20 m, so the box is sqrt(20 * 20 + 4 * 4) = 20.4 m long
        // and tilted by atan(4 / 20) = 11.3 degrees. Its centre is at 1.8 because half its
        // thickness, 0.2, lies above that and puts the middle of the top face at about 2. Change
        // height, length and angle together, or the ends no longer meet floor and plateau.
        GameObject& ramp = StaticBox(scene, "Ramp", {x, 1.8f, -50}, {10, 0.4f, 20.4f}, false, "Ramps");
        ramp.transform().SetRotation(math::Euler(-11.3f, 0, 0));
    }
    // Centre and full size of each box. The centre's height is half the box's, so they stand on
    // the floor.
    const Vector3 obstacles[][2] = {{{0, 1, 0}, {16, 2, 16}},   {{-50, 1, 40}, {30, 2, 4}},
                                    {{50, 2, 50}, {6, 4, 6}},   {{-60, 1, -60}, {10, 2, 24}},
                                    {{20, 1, -80}, {20, 2, 3}}, {{-20, 1, 70}, {4, 2, 4}}};
    for (const auto& obstacle : obstacles)
        StaticBox(scene, "Obstacle", obstacle[0], obstacle[1], false, "Default");
    GameObject& root = scene.CreateGameObject("Level");
    auto& surface = root.AddComponent<NavMeshSurface>();
    // Leaves baking to the explicit calls in the loop.
    surface.buildOnStart = false;
    for (auto _ : state) {
        const bool built = surface.BuildNavMesh();
        benchmark::DoNotOptimize(built);
        if (!built) state.SkipWithError("bake failed");
    }
    // The data may be absent when no bake succeeded, hence the test before the count.
    if (surface.data()) state.counters["polygons"] = surface.data()->PolygonCount();
}
BENCHMARK(BM_NavBakeFromColliders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
