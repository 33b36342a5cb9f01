// DebugDraw: the developer views, switched by keys in the window (F1 colliders and triggers, F2
// wheel rays and contacts, F3 the nav mesh, F4 bot paths, F5 zone discs) or by code. The physics
// views come from the physics world; game code adds its own lines for the views it knows
// (Line, Circle) while a view is on. The renderer draws and clears them every frame; the storage
// is kept, so a view that stays on allocates nothing once warm. Main thread only.
#pragma once

#include <vector>

#include "platform/object/math.h"

namespace platform {

enum class DebugView { Colliders = 0, WheelRays, NavMesh, BotPaths, ZoneDiscs, Count };

struct DebugVertex {
    Vector3 position;
    Color color;
};

class DebugDraw {
public:
    static bool IsOn(DebugView view);
    static bool AnyOn();
    static void Toggle(DebugView view);
    static void Set(DebugView view, bool on);
    // Lines drawn this frame (pairs of vertices).
    static void Line(const Vector3& a, const Vector3& b, const Color& color);
    // A horizontal circle.
    static void Circle(const Vector3& centre, float radius, const Color& color);
    static std::vector<DebugVertex>& Lines();
    static void Reset();
};

}  // namespace platform
