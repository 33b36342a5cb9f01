// MaterialOffsetAnimator: scrolls its object's material pattern (the water's ripples) along one
// texture axis at Speed units per second. The offset is absolute (game time times Speed), so a
// resumed scroll jumps to where it would have been. Material numbers: renderer_materials.h.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class MeshRenderer;
}

enum class OffsetAxis { X = 0, Y = 1 };

class MaterialOffsetAnimator : public platform::Component {
public:
    OffsetAxis Axis = OffsetAxis::X;
    float Speed = -0.1f;
    int MaterialIndex = 0;
    platform::Ref<platform::MeshRenderer> MaterialReference;
    float Offset = 0;
    bool Paused = false;

    void PauseAnim(bool pause) { Paused = pause; }

    void Start() override;
    void Update() override;
};
