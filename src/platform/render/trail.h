// Trail: a ribbon left behind a moving object (a tyre's skid mark), as simulation data for a
// renderer. While `emitting`, after every Update the object's world position becomes a new point
// once it has moved at least minVertexDistance from the last one; points fade out `time` seconds
// after they were laid. Switching emitting off ends the current strip: the next point starts a new
// one, so separate skids are not joined; so does a point further than maxSegmentLength (when set)
// from the last, so a jump or a teleport leaves no streak across the ground. Points live in a ring of
// maxPoints slots allocated on first use; when it is full the oldest point is dropped (the overflow rule), so
// a trail never touches the heap once warm. A run that is never presented (Engine::Presented) lays
// no points. Main thread only.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

struct TrailPoint {
    Vector3 position{0, 0, 0};
    // Game time when the point was laid.
    float birthTime = 0;
    // The first point of a strip (not joined to the point before it).
    bool stripStart = true;
};

class Trail final : public Component {
public:
    bool emitting = true;
    // Seconds a point stays.
    float time = 5;
    float minVertexDistance = 0.1f;
    // 0: no limit.
    float maxSegmentLength = 0;
    float startWidth = 0.3f;
    float endWidth = 0.3f;
    Color color{0.1f, 0.1f, 0.1f, 0.8f};
    int maxPoints = 256;

    int pointCount() const { return _count; }
    // Point i, oldest first (0 <= i < pointCount()).
    const TrailPoint& point(int index) const;
    // Width of a point of that age, from startWidth to endWidth over `time`.
    float WidthAt(float age) const;
    // Adds a point now, as LateUpdate would (subject to minVertexDistance).
    void AddPosition(const Vector3& position);
    void Clear();

    void LateUpdate() override;

private:
    void EnsureRing();
    void DropExpired(float now);
    TrailPoint& Slot(int index);

    std::vector<TrailPoint> _ring;
    int _first = 0;
    int _count = 0;
    bool _wasEmitting = false;
};

}  // namespace platform
