// What the level and car components ask of the round, the round cameras and the graphics, as
// small interfaces (the pattern of core/game_manager_links.h). Each is implemented by the
// component named above it; the callers find the implementer when they need it and skip the
// call when there is none, so levels and cars run without a round (tests, the plain level loop).
#pragma once

#include "core/graphics_presets_enum.h"
#include "platform/object/math.h"

namespace platform {
class Transform;
}

// SafeZonesController, under a level's root: the referee of the battle round.
class SafeZonesLink {
public:
    virtual ~SafeZonesLink() = default;
    // Unlocks the player, spawns the bots and starts the first zone cycle.
    virtual void InitializeZones() = 0;
    // What the cars ask: where the player's car is put back, the active zone's position, a fresh
    // destination inside the active zone, and a fresh point where a fallen bot is put back.
    virtual platform::Vector3 GetResetPosition() const = 0;
    virtual platform::Vector3 GetRealCurrentZone() const = 0;
    virtual platform::Vector3 CurrentSafeZonePosition() const = 0;
    virtual platform::Vector3 CurrentSafeZoneRespawnPosition() const = 0;
    // The active zone's radius, in metres.
    virtual float CurrentZoneRadius() const = 0;
};

// VantorsGameManager: the level camera's targets.
class RoundCamerasLink {
public:
    virtual ~RoundCamerasLink() = default;
    virtual void EnableFollow(platform::Transform* follow) = 0;
    virtual void EnableLook(platform::Transform* look) = 0;
    // The level camera jumps to its targets on its next pose (the player's car was put back).
    virtual void CutLevelCamera() = 0;
};

// GraphicsManager: applies a graphics preset.
class GraphicsLink {
public:
    virtual ~GraphicsLink() = default;
    virtual void ChangePreset(GraphicsPresetsEnum preset) = 0;
};
