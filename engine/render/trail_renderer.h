// TrailRenderer: a ribbon behind a moving object. After each LateUpdate (while enabled and
// emitting) it records the object's world position when it has moved at least minVertexDistance
// from the last recorded point (the first point is recorded at once); points older than `time`
// seconds of scaled time are dropped, oldest first, so a paused game keeps its trails. Points()
// is what a backend draws, oldest first, the width going from startWidth (newest) to endWidth
// (oldest). A steady trail allocates nothing per frame. With autodestruct, the object is destroyed once its trail has had points and has
// none left. Config fields are public and read at use time.
#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace pw {

struct TrailPoint {
    Vector3 position;
    double time = 0;  // scaled time when it was recorded
};

class TrailRenderer final : public Renderer {
public:
    float time = 5.0f;               // seconds of scaled time a point lives
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  // metres
    bool emitting = true;
    bool autodestruct = false;

    static void Reflect(TypeBuilder<TrailRenderer>& t);

    std::span<const TrailPoint> Points() const { return {points_.data() + first_, points_.size() - first_}; }
    int PositionCount() const { return int(points_.size() - first_); }
    void Clear() {
        points_.clear();
        first_ = 0;
    }

    bool ComputeWorldBounds(Bounds& out) const override;
    void LateUpdate() override;

private:
    // Oldest first from first_; dropped points are squeezed out in place, so a steady trail
    // stops allocating once the vector has grown to its length.
    std::vector<TrailPoint> points_;
    size_t first_ = 0;
    bool hadPoints_ = false;
};

}  // namespace pw
