// SafeZoneLook: the colour of a safe zone's visible shape through a zone cycle, on the object of
// the zone's MeshRenderer (a Zone material). Calm while the cycle's timer runs, amber from the
// zone controller's warning stage, red from its critical stage; the colour blends into each
// stage's over BlendSeconds, and its strength (alpha) pulses, faster as the stage gets closer to
// the end. A zone whose radius (its parent's scale, set by SafeZoneData) is under FullWallRadius
// lowers its wall, with the square of the ratio, to no less than LowWallShare of its height, so a
// zone that has shrunk to a car's size leaves a low rim around the car instead of a wall through
// it. Only the renderer's colour and the wall's height change: the round itself never reads them. The zone
// controller is found once, at Start; without one the zone stays calm. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class MeshRenderer;
}
class SafeZonesController;

class SafeZoneLook : public platform::Component {
public:
    platform::Color CalmColor{0.16f, 0.8f, 1.0f, 0.75f};
    platform::Color WarningColor{1.0f, 0.5f, 0.0f, 0.85f};
    platform::Color CriticalColor{1.0f, 0.12f, 0.1f, 0.9f};
    // Pulses per second in each stage.
    float CalmPulse = 0.5f;
    float WarningPulse = 1.2f;
    float CriticalPulse = 3.0f;
    // Share of the alpha a pulse takes away at its lowest, 0..1.
    float PulseDepth = 0.3f;
    float BlendSeconds = 0.35f;
    float FullWallRadius = 6;
    float LowWallShare = 0.06f;

    // The stage colour in effect now: 0 calm, 1 warning, 2 critical.
    int Stage() const;

    void Start() override;
    void Update() override;

private:
    void FitWallHeight();

    platform::Ref<platform::MeshRenderer> _renderer;
    platform::Ref<SafeZonesController> _controller;
    platform::Color _current{0, 0, 0, 0};
    float _phase = 0;
    bool _started = false;
};
