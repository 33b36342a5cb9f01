/*
 * Keeps the on/off state of the debug views and a list of coloured line vertices, both in one
 * engine-owned state. Line and Circle append to the list whether or not a view is on; whoever
 * draws reads and empties it through Lines.
 */
#include "platform/render/debug_draw.h"

#include <array>
#include <cmath>

#include "platform/run/engine_owned.h"

namespace platform {
namespace {

struct DebugState {
    std::array<bool, static_cast<std::size_t>(DebugView::Count)> on{};
    std::vector<DebugVertex> lines;
};

DebugState& State() {
    return EngineOwned<DebugState>();
}

std::size_t Index(DebugView view) {
    return static_cast<std::size_t>(view);
}

}  // namespace

// DebugView::Count and other values outside the array read as off, and Set ignores them.
bool DebugDraw::IsOn(DebugView view) {
    return Index(view) < State().on.size() && State().on[Index(view)];
}

bool DebugDraw::AnyOn() {
    for (bool on : State().on)
        if (on) return true;
    return false;
}

void DebugDraw::Toggle(DebugView view) {
    Set(view, !IsOn(view));
}

void DebugDraw::Set(DebugView view, bool on) {
    if (Index(view) < State().on.size()) State().on[Index(view)] = on;
}

// Vertices must go in as pairs, or every later line would join the wrong points.
void DebugDraw::Line(const Vector3& a, const Vector3& b, const Color& color) {
    State().lines.push_back({a, color});
    State().lines.push_back({b, color});
}

void DebugDraw::Circle(const Vector3& centre, float radius, const Color& color) {
    constexpr int kSegments = 48;
    constexpr float kTau = 6.2831853f;
    // 48 chords of 7.5 degrees each; the last one ends at a full turn and closes the circle.
    for (int i = 0; i < kSegments; ++i) {
        float a0 = kTau * static_cast<float>(i) / kSegments,
              a1 = kTau * static_cast<float>(i + 1) / kSegments;
        Line(centre + Vector3(std::cos(a0), 0, std::sin(a0)) * radius,
             centre + Vector3(std::cos(a1), 0, std::sin(a1)) * radius, color);
    }
}

std::vector<DebugVertex>& DebugDraw::Lines() {
    return State().lines;
}

void DebugDraw::Reset() {
    State() = DebugState{};
}

}  // namespace platform
