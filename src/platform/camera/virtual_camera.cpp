/*
 * Chooses one virtual camera each frame and moves the real camera to its pose. Virtual cameras
 * list themselves while enabled; the brain takes the best one in LateUpdate, has it compute its
 * pose, blends from the last shown pose after a switch, then adds shake. Only the live camera is
 * updated, so its damping and fall state are restarted when it takes over.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse.h"
#include "platform/camera/camera_noise.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/run/engine_owned.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_ENUM(CameraBindingMode, {"WorldSpace", 0}, {"LockToTargetWithWorldUp", 1});

VANTOR_REGISTER_COMPONENT(platform::VirtualCamera) {
    type.Field("Follow", &VirtualCamera::Follow);
    type.Field("LookAt", &VirtualCamera::LookAt);
    type.Field("Priority", &VirtualCamera::Priority);
    type.Field("followOffset", &VirtualCamera::followOffset);
    type.Field("bindingMode", &VirtualCamera::bindingMode);
    type.Field("positionDamping", &VirtualCamera::positionDamping);
    type.Field("fieldOfView", &VirtualCamera::fieldOfView);
    type.Field("fallHoldSpeed", &VirtualCamera::fallHoldSpeed);
    type.Field("fallHoldDrop", &VirtualCamera::fallHoldDrop);
}

VANTOR_REGISTER_COMPONENT(platform::CameraBrain) {
    type.Field("defaultBlend", &CameraBrain::defaultBlend);
    type.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

namespace {

struct VirtualCameraList {
    std::vector<VirtualCamera*> enabled;
    std::uint64_t nextSerial = 0;
};

VirtualCameraList& Candidates() {
    return EngineOwned<VirtualCameraList>();
}

float EaseInOut(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void VirtualCamera::OnEnable() {
    VirtualCameraList& list = Candidates();
    // A new serial on every enable is what lets the latest camera win a tie in HighestPriority.
    _activationSerial = ++list.nextSerial;
    if (std::find(list.enabled.begin(), list.enabled.end(), this) == list.enabled.end())
        list.enabled.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Candidates().enabled, this);
}

VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Candidates().enabled) {
        if (!camera->isActiveAndEnabled()) continue;
        if (!best || camera->Priority > best->Priority ||
            (camera->Priority == best->Priority && camera->_activationSerial > best->_activationSerial))
            best = camera;
    }
    return best;
}

// Remembers the target's height while it sinks slower than fallHoldSpeed, and starts holding once
// it sinks faster and is more than fallHoldDrop below that height. With a speed of 8 and a drop of
// 2, a target leaving height 20 at 10 units per second is held once below 18.
bool VirtualCamera::HoldForFall(const Transform& followed, float deltaTime, bool continuous) {
    const Vector3 target = followed.position();
    const Vector3 moved = target - _lastTargetPosition;
    // Stored before the early return, so the first continuous frame after a snap measures one
    // frame's movement and not the jump.
    _lastTargetPosition = target;
    if (!continuous || deltaTime <= 0 || fallHoldSpeed <= 0) {
        _holding = false;
        _restHeight = target.y;
        return false;
    }
    const float sinking = -moved.y / deltaTime;
    const float driving = std::hypot(moved.x, moved.z) / deltaTime;
    // Caught below the map (still) it stays watched; driving on after a drop it is followed again.
    if (_holding && sinking < fallHoldSpeed && driving > 1) _holding = false;
    // Runs after the release above, so a target that drives on gets its new, lower height as the
    // base for the next fall.
    if (!_holding && sinking < fallHoldSpeed) _restHeight = target.y;
    if (!_holding && sinking >= fallHoldSpeed && target.y < _restHeight - fallHoldDrop) _holding = true;
    // Clears the speed built up before the fall, so damping starts from rest when following
    // resumes.
    if (_holding) _dampingVelocity = {0, 0, 0};
    return _holding;
}

void VirtualCamera::UpdatePose(float deltaTime, bool continuous) {
    Transform& own = transform();
    Vector3 position = own.position();
    Quaternion rotation = own.rotation();
    // A cut lasts for one update: it turns off damping and ends a hold in this frame only.
    continuous = continuous && !_cut;
    _cut = false;
    if (const Transform* followed = Follow.get(); followed && HoldForFall(*followed, deltaTime, continuous)) {
        // The hold repeats the last pose, rotation included, and skips both following and aiming.
        own.SetPositionAndRotation(_statePosition, _stateRotation);
        return;
    }
    if (const Transform* followed = Follow.get()) {
        bool withHeading = bindingMode == CameraBindingMode::LockToTargetWithWorldUp;
        Quaternion heading =
            withHeading ? math::Euler(0, followed->eulerAngles().y, 0) : Quaternion(1, 0, 0, 0);
        // Only the target's yaw turns the offset, so pitch and roll do not swing the camera. At
        // yaw 180 an offset of (0, 5, -10) becomes (0, 5, 10).
        Vector3 wanted = followed->position() + heading * followOffset;
        if (continuous && positionDamping > 0 && deltaTime > 0) {
            // Damping continues from the stored pose and not from the transform, which something
            // else may have moved.
            position = math::SmoothDamp(_statePosition, wanted, _dampingVelocity, positionDamping, deltaTime);
        } else {
            position = wanted;
            _dampingVelocity = {0, 0, 0};
        }
        if (withHeading) rotation = heading;
    }
    if (const Transform* target = LookAt.get()) {
        Vector3 toTarget = target->position() - position;
        // A target at the camera's own position gives no direction, so the rotation chosen above
        // stays.
        if (glm::dot(toTarget, toTarget) > 1e-12f) rotation = math::LookRotation(toTarget);
    }
    _statePosition = position;
    _stateRotation = rotation;
    own.SetPositionAndRotation(position, rotation);
}

void CameraBrain::LateUpdate() {
    float deltaTime = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    VirtualCamera* candidate = VirtualCamera::HighestPriority();
    Camera* camera = GetComponent<Camera>();
    bool switched = candidate != _live.get();
    if (switched) {
        _blendElapsed = 0;
        // After a spell without candidates the next camera still blends, because _hadLive stays
        // set; it then starts from where this object stands.
        _blendDuration = (candidate && _hadLive) ? std::max(0.0f, defaultBlend) : 0;
        // Another component may have moved this object since the last frame (a follower on the
        // same camera): the blend starts from what was last shown.
        _blendFromPosition = _shownLastFrame ? _shownPosition : transform().position();
        _blendFromRotation = _shownLastFrame ? _shownRotation : transform().rotation();
        // The real camera holds the value last written, so a switch in mid-blend starts from the
        // field of view on screen.
        _blendFromFieldOfView = camera ? camera->fieldOfView : candidate ? candidate->fieldOfView : 60;
        _live = candidate;
        _hadLive = _hadLive || candidate;
    }
    _shownLastFrame = candidate != nullptr;
    if (!candidate) return;
    // A camera that has just become live snaps to its targets; the blend hides the jump.
    candidate->UpdatePose(deltaTime, !switched);
    Vector3 position = candidate->statePosition();
    Quaternion rotation = candidate->stateRotation();
    float fieldOfView = candidate->fieldOfView;
    if (IsBlending()) {
        _blendElapsed += deltaTime;
        // IsBlending has ruled out a zero duration. At 0.5 s of a 2 s blend, 0.25 eases to about
        // 0.16. The end pose is recomputed each frame, so the blend follows a moving target.
        float t = EaseInOut(math::Clamp01(_blendElapsed / _blendDuration));
        position = glm::mix(_blendFromPosition, position, t);
        rotation = glm::slerp(_blendFromRotation, rotation, t);
        fieldOfView = math::LerpUnclamped(_blendFromFieldOfView, fieldOfView, t);
    }
    Shake(*candidate, position, rotation);
    transform().SetPositionAndRotation(position, rotation);
    // Stored with the shake included, so the next blend starts from exactly what was shown.
    _shownPosition = position;
    _shownRotation = rotation;
    if (camera) camera->fieldOfView = fieldOfView;
}

void CameraBrain::Shake(const VirtualCamera& live, Vector3& position, Quaternion& rotation) const {
    if (const auto* noise = live.GetComponent<CameraNoise>()) {
        const NoiseSample sample = noise->Sample(ignoreTimeScale ? Time::unscaledTime() : Time::time());
        // The noise offset is in the camera's axes, so it is turned by the rotation before the
        // noise changes that rotation. The impulse offset below is added in world axes.
        position += rotation * sample.position;
        rotation = rotation * math::Euler(sample.rotation);
    }
    if (const auto* listener = GetComponent<CameraImpulseListener>()) position += listener->CurrentOffset();
}

}  // namespace platform
