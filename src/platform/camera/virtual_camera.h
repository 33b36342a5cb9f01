// Virtual cameras and the brain that drives the real camera from them.
//
// VirtualCamera: a wanted camera pose. With a Follow target it sits at the target's position plus
// followOffset (in world axes, or turned with the target's heading), smoothed by positionDamping;
// without one it keeps its own position. With a LookAt target it faces it; otherwise it keeps
// its own rotation (its heading's, when following with the heading). A followed target that falls
// (faster than fallHoldSpeed, more than fallHoldDrop below where it last moved slower) is watched
// from where the camera is instead of followed down (under water or off the map), until it drives
// on or the camera is cut to it. The live camera writes its pose into its own transform each frame. Enabled
// virtual cameras on active objects are candidates; they keep themselves in a process-wide list (OnEnable /
// OnDisable).
//
// CameraBrain: sits beside a Camera. After every Update (LateUpdate) it takes the candidate with
// the highest Priority (ties: the one enabled most recently) as the live camera and places its own
// object at its pose. When the live camera changes it blends from the pose it gave last (whatever
// else moved its object since) to the new pose over defaultBlend seconds (ease in and out); the
// first live camera is a cut. With no
// candidate it leaves its object where it is. The live camera's noise stage (CameraNoise on its
// object) and the impulses a CameraImpulseListener beside the brain hears are added to the pose.
#pragma once

#include <cstdint>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {

enum class CameraBindingMode { WorldSpace = 0, LockToTargetWithWorldUp = 1 };

class VirtualCamera final : public Component {
public:
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    int Priority = 10;
    Vector3 followOffset{0, 5, -10};
    CameraBindingMode bindingMode = CameraBindingMode::LockToTargetWithWorldUp;
    // Seconds to close most of the distance to the followed point; 0 sticks to it.
    float positionDamping = 0;
    float fieldOfView = 60;
    // Metres per second downwards; 0 always follows.
    float fallHoldSpeed = 0;
    float fallHoldDrop = 2;

    // The next pose jumps to the targets instead of damping towards them (the target was put
    // somewhere else) and ends a fall's hold.
    void Cut() { _cut = true; }
    bool holdingFall() const { return _holding; }
    // The pose computed by the last UpdatePose.
    Vector3 statePosition() const { return _statePosition; }
    Quaternion stateRotation() const { return _stateRotation; }
    // Computes this frame's pose and writes it into the transform; `continuous` keeps the damping
    // state from the previous frame (false snaps).
    void UpdatePose(float deltaTime, bool continuous);

    std::uint64_t activationSerial() const { return _activationSerial; }
    // The candidate the brain takes: highest Priority, then the most recently enabled.
    static VirtualCamera* HighestPriority();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether this frame keeps the last pose because the followed target is falling.
    bool HoldForFall(const Transform& followed, float deltaTime, bool continuous);

    Vector3 _statePosition{0, 0, 0};
    Quaternion _stateRotation{1, 0, 0, 0};
    Vector3 _dampingVelocity{0, 0, 0};
    std::uint64_t _activationSerial = 0;
    Vector3 _lastTargetPosition{0, 0, 0};
    float _restHeight = 0;
    bool _holding = false;
    bool _cut = false;
};

class CameraBrain final : public Component {
public:
    float defaultBlend = 2;
    // Blend and damp on unscaled time (keeps moving while the game is paused).
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _live.get(); }
    bool IsLive(const VirtualCamera* camera) const { return camera && _live.get() == camera; }
    bool IsBlending() const { return _blendDuration > 0 && _blendElapsed < _blendDuration; }

    void LateUpdate() override;

private:
    void Shake(const VirtualCamera& live, Vector3& position, Quaternion& rotation) const;

    Ref<VirtualCamera> _live;
    bool _hadLive = false;
    Vector3 _blendFromPosition{0, 0, 0};
    Quaternion _blendFromRotation{1, 0, 0, 0};
    float _blendFromFieldOfView = 60;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    // The pose given to the camera in the last frame that had a live virtual camera.
    Vector3 _shownPosition{0, 0, 0};
    Quaternion _shownRotation{1, 0, 0, 0};
    bool _shownLastFrame = false;
};

}  // namespace platform
