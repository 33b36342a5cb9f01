// The wheels of each body, once per step before the world step:
//  1. probe: a ray from each wheel's suspension top along its down axis;
//  2. suspension: an implicit spring-damper impulse per grounded wheel along the ground normal,
//     plus the wheel's share of the body's weight, so the body rests at the target position;
//  3. tyres: a small sequential-impulse solve over the body's grounded wheels that drives each
//     contact's slip velocity (rolling and sideways) to zero, bounded by the friction curves'
//     force at the slip measured at the start of the step (the extremum while the slip is below
//     it: grip; the curve past it: skid), and each wheel's brake bounded by its brake torque.
// Velocities are predicted with gravity, so at rest the contacts end the step still: no creep.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/object/game_object.h"
#include "platform/physics/world_records.h"

namespace platform::physics_detail {
namespace {

constexpr float kMaxTorque = 1e9f;
constexpr float kMaxSpin = 2000.0f;
constexpr float kMaxSpring = 1e9f;
constexpr float kMaxTravel = 100.0f;
constexpr float kMinimumRadius = 0.01f;
constexpr float kMinimumWheelMass = 0.01f;
// Slip denominators never drop below this speed (m/s), so slips stay finite near standstill.
constexpr float kSlipSpeedFloor = 1.0f;
constexpr int kTyreIterations = 8;
constexpr float kTwoPi = 6.28318530717959f;

float AtLeast(float value, float minimum) {
    return value >= minimum ? value : minimum;
}
float Within(float value, float minimum, float maximum, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, minimum, maximum);
}

// Every input made safe: NaN counts as the neutral value, infinities as the largest allowed one.
struct WheelSettings {
    float radius, inertia, damping, travel, spring, damper, target, motor, brake, steer;
};

WheelSettings SettingsOf(const WheelCollider& wheel) {
    WheelSettings settings;
    settings.radius = AtLeast(Within(wheel.radius, 0.0f, 1e3f, 0.0f), kMinimumRadius);
    const float mass = AtLeast(Within(wheel.mass, 0.0f, 1e6f, 0.0f), kMinimumWheelMass);
    settings.inertia = 0.5f * mass * settings.radius * settings.radius;
    settings.damping = Within(wheel.wheelDampingRate, 0.0f, 1e6f, 0.0f);
    settings.travel = Within(wheel.suspensionDistance, 0.0f, kMaxTravel, 0.0f);
    settings.spring = Within(wheel.suspensionSpring.spring, 0.0f, kMaxSpring, 0.0f);
    settings.damper = Within(wheel.suspensionSpring.damper, 0.0f, kMaxSpring, 0.0f);
    settings.target = Within(wheel.suspensionSpring.targetPosition, 0.0f, 1.0f, 0.5f);
    settings.motor = Within(wheel.motorTorque, -kMaxTorque, kMaxTorque, 0.0f);
    settings.brake = Within(wheel.brakeTorque, 0.0f, kMaxTorque, 0.0f);
    settings.steer = Within(wheel.steerAngle, -180.0f, 180.0f, 0.0f);
    return settings;
}

float FrictionBound(const WheelFrictionCurve& curve, float slip, float load, float deltaTime) {
    const bool skidding = std::abs(slip) > curve.extremumSlip;
    const float value = skidding ? curve.Evaluate(slip) : Within(curve.extremumValue, 0.0f, 1e6f, 0.0f);
    return Within(curve.stiffness, 0.0f, 1e6f, 0.0f) * value * load * deltaTime;
}

Vector3 Velocity(const btRigidBody& body, const Vector3& point) {
    return FromBullet(
        body.getVelocityInLocalPoint(ToBullet<btVector3>(point) - body.getCenterOfMassPosition()));
}

glm::mat3 InverseInertia(const btRigidBody& body) {
    const btMatrix3x3& m = body.getInvInertiaTensorWorld();
    glm::mat3 result;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) result[column][row] = m[row][column];
    }
    return result;
}

// Roll-free spin of a wheel off the ground (or before its tyre solve): motor, damping, brake.
float FreeSpin(float spin, const WheelSettings& settings, float deltaTime) {
    spin = (spin + deltaTime * settings.motor / settings.inertia) /
           (1.0f + settings.damping * deltaTime / settings.inertia);
    const float brakeChange = settings.brake * deltaTime / settings.inertia;
    return std::abs(spin) <= brakeChange ? 0.0f : spin - std::copysign(brakeChange, spin);
}

// Masses that hold the body level over its wheels: closest to equal shares with the wheels' mass
// moments about the centre of mass balanced, in the body's horizontal plane.
void ComputeSprungMasses(BodyRecord& record) {
    const RigidBody& body = *record.component;
    const float mass = std::max(body.mass, 1e-7f);
    const Quaternion inverse = glm::inverse(body.transform().rotation());
    const Vector3 centre = body.worldCenterOfMass();
    std::vector<WheelCollider*>& wheels = record.world->sprungScratch;
    std::vector<Vector2>& positions = record.world->sprungPositions;
    wheels.clear();
    positions.clear();
    for (ColliderRecord* wheel : record.wheels) {
        if (wheel->removed) continue;
        const Vector3 local =
            inverse * (wheel->wheel->transform().TransformPoint(wheel->wheel->center) - centre);
        wheels.push_back(wheel->wheel);
        positions.emplace_back(local.x, local.z);
    }
    record.sprungMassDirty = false;
    if (wheels.empty()) return;
    const float n = static_cast<float>(wheels.size());
    float sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (const Vector2& p : positions) {
        sx += p.x;
        sz += p.y;
        sxx += p.x * p.x;
        szz += p.y * p.y;
        sxz += p.x * p.y;
    }
    // m_i = a + b·x_i + c·z_i with Σm = mass, Σm·x = 0, Σm·z = 0.
    float a = mass / n, b = 0.0f, c = 0.0f;
    const glm::mat3 system(n, sx, sz, sx, sxx, sxz, sz, sxz, szz);
    const float scale = std::max({n * sxx, n * szz, 1e-6f});
    if (std::abs(glm::determinant(system)) > 1e-6f * scale * std::max(sxx + szz, 1e-6f)) {
        const Vector3 solution = glm::inverse(system) * Vector3(mass, 0.0f, 0.0f);
        a = solution.x;
        b = solution.y;
        c = solution.z;
    } else {
        // The wheels lie on a line: balance along its longer extent only.
        const bool alongX = sxx * n - sx * sx >= szz * n - sz * sz;
        const float s = alongX ? sx : sz;
        const float ss = alongX ? sxx : szz;
        const float determinant = n * ss - s * s;
        if (determinant > 1e-6f) {
            a = mass * ss / determinant;
            (alongX ? b : c) = -mass * s / determinant;
        }
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const float share = std::max(0.0f, a + b * positions[i].x + c * positions[i].y);
        Access::SprungMass(*wheels[i]) = share;
        total += share;
    }
    for (WheelCollider* wheel : wheels) {
        float& share = Access::SprungMass(*wheel);
        share = total > 0.0f ? share * mass / total : mass / n;
    }
}

struct Probe {
    bool grounded = false;
    RayResult hit;
    Vector3 top{0.0f};
    Vector3 up{0.0f};
};

// A wheel's ray: from its suspension top along its down axis, as far as travel and radius reach.
RayQuery ProbeQuery(const WorldState& state, const BodyRecord& body, const ColliderRecord& record,
                    const WheelSettings& settings) {
    const WheelCollider& wheel = *record.wheel;
    const Transform& transform = wheel.transform();
    RayQuery query;
    query.origin = transform.TransformPoint(wheel.center);
    query.direction = -transform.up();
    query.maxDistance = settings.travel + settings.radius;
    query.layerMask = state.matrix.Row(record.layer);
    query.ignoreBody = &body;
    return query;
}

Probe CastProbe(const WorldState& state, const BodyRecord& body, ColliderRecord& record,
                const WheelSettings& settings) {
    WheelCollider& wheel = *record.wheel;
    const RayQuery query = ProbeQuery(state, body, record, settings);
    Probe probe;
    probe.top = query.origin;
    probe.up = -query.direction;
    probe.grounded = CastRayAmong(query, state.wheelCandidates, probe.hit);
    Access::RayStart(wheel) = probe.top;
    Access::RayEnd(wheel) = probe.grounded ? probe.hit.point : probe.top - probe.up * query.maxDistance;
    Access::Extension(wheel) = probe.grounded
                                   ? std::clamp(probe.hit.distance - settings.radius, 0.0f, settings.travel)
                                   : settings.travel;
    Access::Grounded(wheel) = probe.grounded;
    return probe;
}

// The broadphase leaves every wheel ray of the body may meet, gathered once for all of them.
void GatherWheelCandidates(WorldState& state, const BodyRecord& record) {
    Vector3 min(INFINITY);
    Vector3 max(-INFINITY);
    for (const ColliderRecord* entry : record.wheels) {
        if (entry->removed) continue;
        const RayQuery query = ProbeQuery(state, record, *entry, SettingsOf(*entry->wheel));
        const Vector3 end = query.origin + query.direction * query.maxDistance;
        min = glm::min(min, glm::min(query.origin, end));
        max = glm::max(max, glm::max(query.origin, end));
    }
    GatherRayCandidates(state, min, max, state.wheelCandidates);
}

// The rolling direction on the ground plane for a wheel steered about its up axis.
void ContactFrame(const WheelCollider& wheel, float steer, const Vector3& normal, Vector3& forward,
                  Vector3& side) {
    const Quaternion steered = wheel.transform().rotation() * math::AngleAxis(steer, math::Up());
    const Vector3 heading = steered * math::Forward();
    forward = heading - normal * glm::dot(heading, normal);
    if (glm::length(forward) < 1e-4f) forward = glm::cross(steered * math::Right(), normal);
    forward = glm::normalize(forward);
    side = glm::cross(normal, forward);
}

// The suspension's impulse along the normal this step (>= 0), from an implicit spring-damper about
// the rest point plus the wheel's share of the weight.
float SuspensionImpulse(const WheelSettings& settings, float sprungMass, float extension, float upSpeed,
                        float weight, float deltaTime) {
    const float mass = std::max(sprungMass, 1e-3f);
    const float compression = (settings.travel - extension) - settings.target * settings.travel;
    const float spring = settings.spring;
    const float damper = settings.damper;
    const float next = (upSpeed + deltaTime * spring * compression / mass) /
                       (1.0f + deltaTime * damper / mass + deltaTime * deltaTime * spring / mass);
    return std::max(0.0f, mass * weight * deltaTime + mass * (next - upSpeed));
}

// A gripping tyre shows the slip at which the curve's rising part gives the force it used; a
// skidding one keeps the slip it was measured with.
void ReportGripSlip(const WheelContact& contact, WheelHit& hit) {
    if (!contact.skidForward && contact.boundForward > 0.0f) {
        hit.forwardSlip = -contact.impulseForward / contact.boundForward * contact.extremumForward;
    }
    if (!contact.skidSide && contact.boundSide > 0.0f) {
        hit.sidewaysSlip = -contact.impulseSide / contact.boundSide * contact.extremumSide;
    }
}

// One wheel's rows of the tyre solve on the predicted body velocity: rolling and sideways slip
// velocity driven to zero inside the friction ellipse, then the brake holding the spin.
struct TyreSolver {
    Vector3& linear;
    Vector3& angular;
    float inverseMass;
    const glm::mat3& inverseInertia;

    void Solve(WheelContact& contact) const {
        const Vector3 velocity = linear + glm::cross(angular, contact.arm) - contact.groundVelocity;
        const float rolling = contact.spin * contact.radius - glm::dot(velocity, contact.forward);
        const float sliding = glm::dot(velocity, contact.side);
        float forward =
            contact.boundForward > 0.0f ? contact.impulseForward + rolling * contact.massForward : 0.0f;
        float side = contact.boundSide > 0.0f ? contact.impulseSide - sliding * contact.massSide : 0.0f;
        const float ex = contact.boundForward > 0.0f ? forward / contact.boundForward : 0.0f;
        const float ey = contact.boundSide > 0.0f ? side / contact.boundSide : 0.0f;
        const float extent = ex * ex + ey * ey;
        if (extent > 1.0f) {
            const float shrink = 1.0f / std::sqrt(extent);
            forward *= shrink;
            side *= shrink;
        }
        const float deltaForward = forward - contact.impulseForward;
        const Vector3 change = contact.forward * deltaForward + contact.side * (side - contact.impulseSide);
        contact.impulseForward = forward;
        contact.impulseSide = side;
        linear += change * inverseMass;
        angular += inverseInertia * glm::cross(contact.arm, change);
        contact.spin -= deltaForward * contact.radius / contact.inertia;
        if (contact.boundBrake > 0.0f) {
            const float wanted = contact.impulseBrake - contact.spin * contact.inertia;
            const float total = std::clamp(wanted, -contact.boundBrake, contact.boundBrake);
            contact.spin =
                total == wanted ? 0.0f : contact.spin + (total - contact.impulseBrake) / contact.inertia;
            contact.impulseBrake = total;
        }
    }
};

// Probes one wheel and, when it stands on the ground, fills its contact: the slips of the state the
// last step left, the suspension impulse and the tyre bounds. False while it is in the air (or
// belongs to a kinematic body, which is placed by game code and pushes nothing).
bool MeasureWheel(const WorldState& state, const BodyRecord& record, ColliderRecord& entry,
                  const Vector3& gravity, float deltaTime, WheelContact& contact) {
    const btRigidBody& body = *record.body;
    WheelCollider& wheel = *entry.wheel;
    const WheelSettings settings = SettingsOf(wheel);
    float& spin = Access::AngularVelocity(wheel);
    const Probe probe = CastProbe(state, record, entry, settings);
    WheelHit& hit = Access::Hit(wheel);
    if (!probe.grounded) hit = WheelHit();
    if (!probe.grounded || record.isKinematic) {
        spin = std::clamp(FreeSpin(spin, settings, deltaTime), -kMaxSpin, kMaxSpin);
        if (!probe.grounded) return false;
    }
    contact.record = &entry;
    contact.point = probe.hit.point;
    contact.normal = probe.hit.normal;
    ContactFrame(wheel, settings.steer, contact.normal, contact.forward, contact.side);
    const ColliderRecord& ground = *probe.hit.collider;
    const BodyRecord* groundOwner = ground.owner && !ground.owner->removed ? ground.owner : nullptr;
    if (groundOwner && groundOwner->body) {
        contact.groundVelocity = Velocity(*groundOwner->body, contact.point);
        if (!groundOwner->isKinematic) contact.groundBody = groundOwner->body.get();
    }
    contact.radius = settings.radius;
    contact.inertia = settings.inertia;
    const Vector3 relative = Velocity(body, contact.point) - contact.groundVelocity;
    const float along = glm::dot(relative, contact.forward);
    const float speed = std::max(std::abs(along), kSlipSpeedFloor);
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.forwardDir = contact.forward;
    hit.sidewaysDir = contact.side;
    hit.forwardSlip = (along - spin * settings.radius) / speed;
    hit.sidewaysSlip = std::atan(glm::dot(relative, contact.side) / speed);
    hit.collider = ground.component;
    hit.force = 0.0f;
    if (record.isKinematic) return false;
    const float weight = std::max(0.0f, -glm::dot(gravity, probe.up));
    contact.suspension = SuspensionImpulse(settings, Access::SprungMass(wheel), Access::Extension(wheel),
                                           glm::dot(relative, probe.up), weight, deltaTime);
    hit.force = contact.suspension / deltaTime;
    contact.extremumForward = Within(wheel.forwardFriction.extremumSlip, 0.0f, 1e6f, 0.0f);
    contact.extremumSide = Within(wheel.sidewaysFriction.extremumSlip, 0.0f, 1e6f, 0.0f);
    contact.skidForward = std::abs(hit.forwardSlip) > contact.extremumForward;
    contact.skidSide = std::abs(hit.sidewaysSlip) > contact.extremumSide;
    contact.boundForward = FrictionBound(wheel.forwardFriction, hit.forwardSlip, hit.force, deltaTime);
    contact.boundSide = FrictionBound(wheel.sidewaysFriction, hit.sidewaysSlip, hit.force, deltaTime);
    contact.boundBrake = settings.brake * deltaTime;
    contact.spin = (spin + deltaTime * settings.motor / settings.inertia) /
                   (1.0f + settings.damping * deltaTime / settings.inertia);
    return true;
}

// Applies an impulse at the contact to the body and the opposite one to a dynamic ground body.
void Push(btRigidBody& body, const WheelContact& contact, const Vector3& impulse) {
    body.applyImpulse(ToBullet<btVector3>(impulse),
                      ToBullet<btVector3>(contact.point) - body.getCenterOfMassPosition());
    if (!contact.groundBody) return;
    contact.groundBody->applyImpulse(
        ToBullet<btVector3>(-impulse),
        ToBullet<btVector3>(contact.point) - contact.groundBody->getCenterOfMassPosition());
    contact.groundBody->activate();
}

// The tyre solve on predicted velocities (gravity included); leaves each contact's impulses.
void SolveTyres(const btRigidBody& body, std::vector<WheelContact>& contacts, const Vector3& gravity,
                float deltaTime) {
    const Vector3 centre = FromBullet(body.getCenterOfMassPosition());
    const float inverseMass = body.getInvMass();
    const glm::mat3 inverseInertia = InverseInertia(body);
    Vector3 linear = FromBullet(body.getLinearVelocity()) + gravity * deltaTime;
    Vector3 angular = FromBullet(body.getAngularVelocity());
    for (WheelContact& contact : contacts) {
        contact.arm = contact.point - centre;
        const Vector3 armForward = glm::cross(contact.arm, contact.forward);
        const Vector3 armSide = glm::cross(contact.arm, contact.side);
        contact.massForward = 1.0f / (inverseMass + glm::dot(armForward, inverseInertia * armForward) +
                                      contact.radius * contact.radius / contact.inertia);
        contact.massSide = 1.0f / (inverseMass + glm::dot(armSide, inverseInertia * armSide));
    }
    TyreSolver solver{linear, angular, inverseMass, inverseInertia};
    // Sweeps alternate in direction so no wheel's place in the list biases the result.
    for (int iteration = 0; iteration < kTyreIterations; ++iteration) {
        if (iteration % 2 == 0) {
            for (WheelContact& contact : contacts) solver.Solve(contact);
        } else {
            for (auto it = contacts.rbegin(); it != contacts.rend(); ++it) solver.Solve(*it);
        }
    }
}

void StepBody(WorldState& state, BodyRecord& record, float deltaTime) {
    btRigidBody& body = *record.body;
    if (record.sprungMassDirty) ComputeSprungMasses(record);
    bool driven = false;
    for (ColliderRecord* wheel : record.wheels) {
        if (!wheel->removed) driven = driven || SettingsOf(*wheel->wheel).motor != 0.0f;
    }
    // A sleeping car stays asleep (its last contacts stand) until something drives it.
    if (!record.isKinematic && !body.isActive()) {
        if (!driven) return;
        body.activate(true);
    }
    const Vector3 gravity = FromBullet(body.getGravity());
    std::vector<WheelContact>& contacts = state.wheelContacts;
    contacts.clear();
    GatherWheelCandidates(state, record);
    for (ColliderRecord* entry : record.wheels) {
        WheelContact contact;
        if (!entry->removed && MeasureWheel(state, record, *entry, gravity, deltaTime, contact)) {
            contacts.push_back(contact);
        }
    }
    if (contacts.empty()) return;
    // Every wheel measured the same start state; only now do the suspensions push.
    for (const WheelContact& contact : contacts) Push(body, contact, contact.normal * contact.suspension);
    SolveTyres(body, contacts, gravity, deltaTime);
    for (const WheelContact& contact : contacts) {
        Push(body, contact, contact.forward * contact.impulseForward + contact.side * contact.impulseSide);
        WheelCollider& wheel = *contact.record->wheel;
        Access::AngularVelocity(wheel) = std::clamp(contact.spin, -kMaxSpin, kMaxSpin);
        ReportGripSlip(contact, Access::Hit(wheel));
    }
}

void AdvanceRotation(BodyRecord& record, float deltaTime) {
    for (ColliderRecord* wheel : record.wheels) {
        if (wheel->removed) continue;
        float& angle = Access::RotationAngle(*wheel->wheel);
        angle = std::fmod(angle + Access::AngularVelocity(*wheel->wheel) * deltaTime, kTwoPi);
    }
}

}  // namespace

void StepWheels(WorldState& state, float deltaTime) {
    for (const auto& record : state.bodies) {
        if (record->removed || !record->body || record->wheels.empty()) continue;
        StepBody(state, *record, deltaTime);
        AdvanceRotation(*record, deltaTime);
    }
}

}  // namespace platform::physics_detail
