// Transform: local position, rotation and scale with a parent and ordered children. World
// values (and the inverse matrix) are cached and recomputed lazily; any change marks the subtree
// dirty and bumps each transform's change counter, which physics reads to sync bodies moved by
// game code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = math::Up());

    Transform* parent() const { return _parent; }
    // Keeps the world pose when worldPositionStays (the default), else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // Room for this many children, so objects parented here later (a pooled effect that follows
    // this transform) do not reach the heap.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    // Finds a descendant by a "/"-separated path of names, e.g. "Car/Body".
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    std::uint32_t changeCount() const { return _changeCount; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    // The local values that give these world ones under the current parent.
    Vector3 LocalPositionOf(const Vector3& position) const;
    Quaternion LocalRotationOf(const Quaternion& rotation) const;
    void DetachFromParent();

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint32_t _changeCount = 0;
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Matrix4x4 _worldToLocal{1.0f};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
};

}  // namespace platform
