/*
 * Derives world matrices and rotations on demand from local position, rotation and scale. Setters
 * store local values and mark the subtree dirty; getters rebuild what is dirty, asking the parent
 * first. World-space setters convert into the parent's space and store the result as local values.
 * Reparenting also keeps the scene's root list, object ownership and active state in step with the
 * links.
 */
#include "platform/object/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"

namespace platform {

void Transform::MarkDirty() {
    ++_changeCount;
    _worldDirty = true;
    _inverseDirty = true;
    // A child's world matrix contains its parent's, so the whole subtree goes stale. The walk does
    // not stop at nodes already dirty, so _changeCount rises with each change.
    for (Transform* child : _children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    // Applied right to left: scale, then rotation, then translation. Under an unrotated parent at
    // (10, 0, 0) with scale 2, local position (1, 0, 0) ends up at (12, 0, 0).
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    if (_parent) {
        _localToWorld = _parent->localToWorldMatrix() * local;
        // Kept apart from the matrix, whose upper part also contains scale. Normalising stops
        // rounding errors from building up along the chain.
        _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // A quaternion must have length 1 for the matrix conversion to give a pure rotation.
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // Has its own flag, so the costly inverse is computed only when someone asks for it, and once
    // per change.
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(localToWorldMatrix());
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vector3 Transform::position() const {
    // GLM stores matrices by column, and column 3 holds the translation.
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    const Matrix4x4& m = localToWorldMatrix();
    // The length of each basis column gives the scale on that axis. The sign is lost: a scale of
    // -2 reads as 2.
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(LocalPositionOf(position));
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(LocalRotationOf(rotation));
}

// Both at once: the subtree is marked dirty once.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    _localPosition = LocalPositionOf(position);
    _localRotation = glm::normalize(LocalRotationOf(rotation));
    MarkDirty();
}

Vector3 Transform::LocalPositionOf(const Vector3& position) const {
    return _parent ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::LocalRotationOf(const Quaternion& rotation) const {
    // World rotation is parent * local, so multiplying by the parent's inverse on the left leaves
    // the local part.
    return _parent ? glm::inverse(_parent->rotation()) * rotation : rotation;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    // Uses rotation alone, so scale and position have no effect and the length is kept.
    return glm::inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    // With w = 0 the translation drops out, while rotation and scale still apply.
    return Vector3(localToWorldMatrix() * Vector4(vector, 0.0f));
}

void Transform::Translate(const Vector3& translation, bool worldSpace) {
    SetPosition(position() + (worldSpace ? translation : TransformDirection(translation)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion delta = math::Euler(eulerDegrees);
    // The side of the product picks the axes: delta on the left turns about world axes, on the
    // right about the transform's own.
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(_localRotation * delta);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // A target at the same spot gives no direction to face, so the rotation is left as it was.
    if (glm::length(direction) <= 1e-6f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

// Leaves the object neither a child nor a root and marks nothing dirty; SetParent does the rest,
// and DestroyNow needs no more.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the walks up and down the tree endless, so it is refused before anything
    // changes.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Debug::PreconditionFailed("Transform '" + gameObject().name +
                                  "' cannot become a child of its own descendant");
        return;
    }
    // Read before the links change, because these getters go through _parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    GameObject& object = gameObject();
    Scene& oldScene = object.scene();
    if (!_parent) oldScene.RemoveRoot(object);
    DetachFromParent();
    if (parent) {
        Scene& newScene = parent->gameObject().scene();
        if (&newScene != &oldScene) {
            // MoveRootTo moves a root, so the object becomes one for the length of the move and is
            // then taken off the new scene's roots, as it is about to be a child.
            oldScene.AddRoot(object);
            oldScene.MoveRootTo(object, newScene);
            newScene.RemoveRoot(object);
        }
        _parent = parent;
        parent->_children.push_back(this);
    } else {
        oldScene.AddRoot(object);
    }
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        _localRotation =
            parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRotation) : worldRotation;
        // The lower bound avoids division by zero under a flattened parent. A world scale of 6
        // under a parent scale of 2 gives a local scale of 3.
        _localScale = worldScale / glm::max(parentScale, Vector3(1e-6f));
    }
    // Needed even when local values are kept, since the same values under another parent give a
    // different world matrix.
    MarkDirty();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    // Comes last because it may run Awake, OnEnable or OnDisable, which then see finished links.
    // The scene is fetched again, as the object may have moved.
    object.scene().PropagateActive(object, parentActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::PreconditionFailed("Transform child index out of range");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" both act like "a/b", and an empty path
        // returns this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : node->_children) {
            // Passing over children queued for destruction lets a replacement of the same name be
            // found in the same frame.
            if (child->gameObject().name == part && !child->gameObject().IsDestroyQueued()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->_parent) node = node->_parent;
    return *node;
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->_parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    // Roots report 0 whatever their place in the scene's root list.
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal: among three siblings two are left, so index 5 becomes 2 and the
    // transform goes to the end. Order does not affect matrices, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace platform
