// ShakePreset (configuration asset): one kind of shake event: whether the noise moves or turns the
// shaken node, how strong and how fast it is, how long one event lasts, and its intensity over the
// event's age (0 to 1).
#pragma once

#include "platform/anim/animation_curve.h"

enum class Target { Position = 0, Rotation = 1 };

struct ShakePreset {
    Target target = Target::Position;
    float amplitude = 1;
    float frequency = 1;
    float duration = 1;
    // Rises steeply to full at 0.2 of the event's life and falls to 0 at its end.
    platform::AnimationCurve blendOverLifetime{{{0, 0, 0, 12.566371f}, {0.2f, 1, 0, 0}, {1, 0, 0, 0}}};

    void Init(float amplitudeValue, float frequencyValue, float durationValue,
              const platform::AnimationCurve& blendOverLifetimeValue, Target targetValue);
};
