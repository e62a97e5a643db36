/*
 * Ages, records and measures the points of a trail. Each LateUpdate drops expired points before it
 * adds a new one, then decides on autodestruct from what is left, so an object still emitting has
 * a fresh point by then.
 */
#include "engine/render/trail_renderer.h"

namespace pw {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>();
    PW_FIELD(t, time);
    PW_FIELD(t, startWidth);
    PW_FIELD(t, endWidth);
    PW_FIELD(t, startColor);
    PW_FIELD(t, endColor);
    PW_FIELD(t, minVertexDistance);
    PW_FIELD(t, emitting);
    PW_FIELD(t, autodestruct);
}

void TrailRenderer::LateUpdate() {
    const double now = GetApp().GetTime().time;
    while (first_ < points_.size() && now - points_[first_].time >= double(time)) ++first_;
    if (first_ == points_.size()) Clear();
    else if (first_ > 0 && points_.size() == points_.capacity()) {
        points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(first_));  // in place, before it would grow
        first_ = 0;
    }
    if (emitting) {
        Vector3 p = GetTransform().Position();
        float minSq = minVertexDistance * minVertexDistance;
        // The empty test must come first, since back() needs a point. Distances are compared
        // squared, which saves a square root.
        if (PositionCount() == 0 || (p - points_.back().position).SqrMagnitude() >= minSq) points_.push_back({p, now});
    }
    if (PositionCount() > 0) hadPoints_ = true;
    else if (autodestruct && hadPoints_) GetApp().Destroy(&GetGameObject());
}

bool TrailRenderer::ComputeWorldBounds(Bounds& out) const {
    if (PositionCount() == 0) return false;
    // Starts at a live point, not the origin, which would otherwise stretch the box.
    Bounds b{points_[first_].position, Vector3::Zero()};
    for (const TrailPoint& p : Points()) b.Encapsulate(p.position);
    b.Expand(Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)));
    out = b;
    return true;
}

}  // namespace pw

