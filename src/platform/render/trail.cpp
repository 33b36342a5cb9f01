/*
 * Keeps a trail of recent positions in a ring buffer, oldest first from _first. Each presented
 * LateUpdate sizes the ring, drops expired points, then adds the current position if emitting. A
 * point's stripStart flag marks that it is not joined to the one before it.
 */
#include "platform/render/trail.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(Trail) {
    type.Field("emitting", &Trail::emitting);
    type.Field("time", &Trail::time);
    type.Field("minVertexDistance", &Trail::minVertexDistance);
    type.Field("maxSegmentLength", &Trail::maxSegmentLength);
    type.Field("startWidth", &Trail::startWidth);
    type.Field("endWidth", &Trail::endWidth);
    type.Field("color", &Trail::color);
    type.Field("maxPoints", &Trail::maxPoints);
    type.Method("Clear", &Trail::Clear);
}

// Changing maxPoints discards the whole trail. This has to run before Slot, which takes a
// remainder by the ring's size.
void Trail::EnsureRing() {
    const std::size_t capacity = static_cast<std::size_t>(std::max(1, maxPoints));
    if (_ring.size() == capacity) return;
    _ring.assign(capacity, TrailPoint{});
    _first = 0;
    _count = 0;
}

// Index 0 is the oldest point. With 4 slots and _first at 3, index 2 lands in slot (3 + 2) % 4 =
// 1.
TrailPoint& Trail::Slot(int index) {
    return _ring[static_cast<std::size_t>((_first + index) % static_cast<int>(_ring.size()))];
}

const TrailPoint& Trail::point(int index) const {
    static const TrailPoint kNone;
    if (index < 0 || index >= _count) {
        Debug::PreconditionFailed("Trail: no point " + std::to_string(index));
        return kNone;
    }
    return _ring[static_cast<std::size_t>((_first + index) % static_cast<int>(_ring.size()))];
}

// Widths 1 to 0 over a time of 2 give 0.75 at age 0.5; a time of zero or less gives endWidth.
float Trail::WidthAt(float age) const {
    const float t = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return startWidth + (endWidth - startWidth) * t;
}

void Trail::Clear() {
    _first = 0;
    _count = 0;
    _wasEmitting = false;
}

void Trail::DropExpired(float now) {
    while (_count > 0 && now - Slot(0).birthTime >= time) {
        _first = (_first + 1) % static_cast<int>(_ring.size());
        --_count;
    }
    // The oldest point left has lost its predecessor, so it must begin a strip.
    if (_count > 0) Slot(0).stripStart = true;
}

void Trail::AddPosition(const Vector3& position) {
    EnsureRing();
    bool continues = _wasEmitting && _count > 0;
    const float step = continues ? glm::distance(Slot(_count - 1).position, position) : 0.0f;
    // Measured from the last stored point, so slow movement adds up until it reaches the minimum.
    if (continues && step < minVertexDistance) return;
    // A longer jump, such as a teleport, still adds the point but leaves the gap unjoined.
    if (maxSegmentLength > 0 && step > maxSegmentLength) continues = false;
    if (_count == static_cast<int>(_ring.size())) {
        // Full: the oldest point makes room.
        _first = (_first + 1) % static_cast<int>(_ring.size());
        --_count;
        Slot(0).stripStart = true;
    }
    TrailPoint& added = Slot(_count++);
    added.position = position;
    added.birthTime = Time::time();
    added.stripStart = !continues;
    _wasEmitting = true;
}

void Trail::LateUpdate() {
    // Points are only ever drawn.
    if (!Engine::Presented()) return;
    EnsureRing();
    DropExpired(Time::time());
    if (!emitting) {
        // The next point after a pause then starts a new strip, while the old ones go on ageing.
        _wasEmitting = false;
        return;
    }
    AddPosition(transform().position());
}

}  // namespace platform
