// Trigger and contact reports: after each step, the dispatcher's manifolds give this step's
// touching trigger pairs (compared with the last step's for enters and exits) and the contacts
// between solid colliders (reported as OnCollisionStay while they last).
#include <algorithm>
#include <iterator>

#include <btBulletDynamicsCommon.h>

#include "platform/object/game_object.h"
#include "platform/physics/world_records.h"

namespace platform::physics_detail {
namespace {

// Solid contacts count within this gap; trigger pairs need real overlap.
constexpr float kContactOffset = 0.01f;

// The user index tells which record type the user pointer holds, so it must be checked before the
// cast. A body's object stands for several colliders, and childIndex picks one of them.
ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kBodyRecord) {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        // Needed before the clamp below, where size() - 1 would wrap round on an empty list. The
        // caller drops the manifold on null.
        if (body->children.empty()) return nullptr;
        // The index is forced into the list at both ends: with three children, -1 gives child 0
        // and 7 gives child 2.
        const auto index = static_cast<std::size_t>(std::max(childIndex, 0));
        return body->children[std::min(index, body->children.size() - 1)];
    }
    return static_cast<ColliderRecord*>(object->getUserPointer());
}

// Ordering by sequence gives a pair the same key whichever way round Bullet lists it: sequences 7
// and 3 become 3 in the high half and 7 in the low half. Diff matches pairs between steps by this
// key.
TouchPair MakePair(ColliderRecord* first, ColliderRecord* second) {
    if (second->sequence < first->sequence) std::swap(first, second);
    return {(std::uint64_t(first->sequence) << 32) | second->sequence, first, second};
}

void CollectManifold(WorldState& state, const btPersistentManifold& manifold) {
    const int count = manifold.getNumContacts();
    // Bullet keeps a manifold while the bounds overlap, even with no contact points, and the first
    // point is read next.
    if (count == 0) return;
    const btManifoldPoint& first = manifold.getContactPoint(0);
    // The first point's child indices name the two colliders for the whole manifold.
    ColliderRecord* a = RecordOf(manifold.getBody0(), first.m_index0);
    ColliderRecord* b = RecordOf(manifold.getBody1(), first.m_index1);
    if (!a || !b || a->removed || b->removed) return;
    if (a->trigger || b->trigger) {
        for (int i = 0; i < count; ++i) {
            // One point that really penetrates is enough, and a distance of exactly 0 does not
            // count. Both ways out of this branch return, so a pair with a trigger makes no
            // contact event.
            if (manifold.getContactPoint(i).getDistance() < 0.0f) {
                state.touching.push_back(MakePair(a, b));
                return;
            }
        }
        return;
    }
    // The event's points start at the current end of rawContacts. They stay one unbroken range
    // because this manifold's points are all added before the next manifold is read.
    ContactEvent event{a, b, static_cast<std::uint32_t>(state.rawContacts.size()), 0};
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // A positive distance is a gap: 0.005 is still reported as contact, 0.02 is not.
        if (point.getDistance() > kContactOffset) continue;
        RawContact contact;
        // Bullet gives one point on each surface; the midpoint serves both receivers.
        contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBullet(point.m_normalWorldOnB);
        contact.separation = point.getDistance();
        contact.impulse = point.getAppliedImpulse();
        state.rawContacts.push_back(contact);
        ++event.count;
    }
    // Events without points are dropped here, which DeliverContact depends on when it reads the
    // first contact.
    if (event.count > 0) state.contactEvents.push_back(event);
}

// Rebuilds this step's lists from scratch but leaves previousTouching alone, since Diff still
// needs it.
void Collect(WorldState& state) {
    state.touching.clear();
    state.contactEvents.clear();
    state.rawContacts.clear();
    btCollisionDispatcher& dispatcher = *state.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) CollectManifold(state, *dispatcher.getManifoldByIndexInternal(i));
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; };
    // The set differences in Diff need sorted input. Sorting also brings equal keys together so
    // that unique can drop them, as one pair may appear in several manifolds.
    std::sort(state.touching.begin(), state.touching.end(), byKey);
    state.touching.erase(std::unique(state.touching.begin(), state.touching.end(),
                                     [](const TouchPair& x, const TouchPair& y) { return x.key == y.key; }),
                         state.touching.end());
}

// Exits (in the last step's set only), then enters (in this step's only), into state.changes; the
// boundary between them is returned.
std::size_t Diff(WorldState& state) {
    state.changes.clear();
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; };
    // With previous keys {1, 2} and current keys {2, 3}, this adds 1 as an exit, the second call
    // adds 3 as an enter, and the returned boundary is 1.
    std::set_difference(state.previousTouching.begin(), state.previousTouching.end(), state.touching.begin(),
                        state.touching.end(), std::back_inserter(state.changes), byKey);
    const std::size_t exits = state.changes.size();
    std::set_difference(state.touching.begin(), state.touching.end(), state.previousTouching.begin(),
                        state.previousTouching.end(), std::back_inserter(state.changes), byKey);
    // Must follow both differences. This step's set becomes the baseline for the next, and the old
    // set waits in touching until Collect clears it.
    state.previousTouching.swap(state.touching);
    return exits;
}

// Calls visit on every live component of self's object and of self's body's object (once per
// object), stopping as soon as either record is removed by a callback.
template <class Visit>
void Deliver(const ColliderRecord& self, const ColliderRecord& other, Visit&& visit) {
    GameObject* objects[2] = {&self.component->gameObject(), nullptr};
    if (self.owner && !self.owner->removed) objects[1] = &self.owner->component->gameObject();
    // A collider on the same object as its body would otherwise have its components called twice.
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* object : objects) {
        // The active state is tested when the object's turn comes, so a callback on the first
        // object can still silence the second.
        if (!object || !object->activeInHierarchy()) continue;
        // The list and its size are read again on each pass, because a callback may change the
        // components and would invalidate an iterator.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            if (!component->IsAlive()) continue;
            visit(*component);
            // The visitors read the other collider's component, which is null once its record is
            // removed, so delivery has to stop at once.
            if (self.removed || other.removed) return;
        }
    }
}

// Both sides are told, each receiving the other's collider. The removed flags are tested again
// between the two deliveries because callbacks on a's side may unregister either collider.
void DeliverTrigger(const TouchPair& pair, bool enter) {
    ColliderRecord& a = *pair.a;
    ColliderRecord& b = *pair.b;
    if (a.removed || b.removed) return;
    Deliver(a, b, [&](Component& component) {
        if (enter)
            component.OnTriggerEnter(*b.component);
        else
            component.OnTriggerExit(*b.component);
    });
    if (a.removed || b.removed) return;
    Deliver(b, a, [&](Component& component) {
        if (enter)
            component.OnTriggerEnter(*a.component);
        else
            component.OnTriggerExit(*a.component);
    });
}

// A collider without a live body counts as standing still, so static geometry contributes zero.
Vector3 PointVelocity(const ColliderRecord& record, const Vector3& point) {
    if (!record.owner || record.owner->removed || !record.owner->body) return Vector3(0.0f);
    const btRigidBody& body = *record.owner->body;
    // Bullet expects the offset from the centre of mass in world axes, hence the subtraction; the
    // result includes the spin's share at that point.
    return FromBullet(
        body.getVelocityInLocalPoint(ToBullet<btVector3>(point) - body.getCenterOfMassPosition()));
}

// The contact as the receiver `self` sees it; side is +1 when self is the event's a, -1 for b.
void DeliverContact(WorldState& state, const ContactEvent& event, ColliderRecord& self, ColliderRecord& other,
                    float side) {
    state.scratchContacts.clear();
    Vector3 impulse(0.0f);
    for (std::uint32_t i = 0; i < event.count; ++i) {
        const RawContact& raw = state.rawContacts[event.first + i];
        // Raw normals point from b towards a. Multiplying by side turns them towards the receiver
        // in both deliveries.
        state.scratchContacts.push_back(
            {raw.point, raw.normal * side, raw.separation, self.component, other.component});
        // Impulses add up as vectors: two points of 3 and 2 with an upward normal give a 5 up, and
        // b 5 down.
        impulse += raw.normal * (raw.impulse * side);
    }
    Collision collision;
    collision.collider = other.component;
    // A removed body has a null component, so it is reported as no rigidbody and the transform
    // below falls back to the collider's own.
    collision.rigidbody = other.owner && !other.owner->removed ? other.owner->component : nullptr;
    collision.gameObject = &other.component->gameObject();
    collision.transform =
        collision.rigidbody ? &collision.rigidbody->transform() : &other.component->transform();
    const Vector3 point = state.scratchContacts.front().point;
    // This is the other side's motion as seen from self, taken at the first contact point: if self
    // falls at 5 onto a static floor, it reads 5 upwards.
    collision.relativeVelocity = PointVelocity(other, point) - PointVelocity(self, point);
    collision.normal = state.scratchContacts.front().normal;
    collision.impulse = impulse;
    collision.contacts = state.scratchContacts;
    Deliver(self, other, [&](Component& component) { component.OnCollisionStay(collision); });
}

}  // namespace

// Collect must run before Diff, and both finish before the first callback, so the callbacks see a
// settled set of pairs and contacts.
void ReportEvents(WorldState& state) {
    Collect(state);
    const std::size_t exits = Diff(state);
    // Raised before the first callback and lowered after the last. Being a count rather than a
    // flag, it would survive nesting.
    ++state.dispatching;
    // Entries below the boundary are exits: with exits = 2 and five changes, 0 and 1 are exits and
    // 2 to 4 are enters.
    for (std::size_t i = 0; i < state.changes.size(); ++i) DeliverTrigger(state.changes[i], i >= exits);
    for (const ContactEvent& event : state.contactEvents) {
        if (!event.a->removed && !event.b->removed) DeliverContact(state, event, *event.a, *event.b, 1.0f);
        // The flags are tested again because the delivery to a may have removed either collider.
        if (!event.a->removed && !event.b->removed) DeliverContact(state, event, *event.b, *event.a, -1.0f);
    }
    --state.dispatching;
}

}  // namespace platform::physics_detail
