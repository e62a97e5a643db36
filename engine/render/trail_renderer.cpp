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
    while (!points_.empty() && now - points_.front().time >= double(time)) points_.pop_front();
    if (emitting) {
        Vector3 p = GetTransform().Position();
        float minSq = minVertexDistance * minVertexDistance;
        if (points_.empty() || (p - points_.back().position).SqrMagnitude() >= minSq) points_.push_back({p, now});
    }
    if (!points_.empty()) hadPoints_ = true;
    else if (autodestruct && hadPoints_) GetApp().Destroy(&GetGameObject());
}

bool TrailRenderer::ComputeWorldBounds(Bounds& out) const {
    if (points_.empty()) return false;
    Bounds b{points_.front().position, Vector3::Zero()};
    for (const TrailPoint& p : points_) b.Encapsulate(p.position);
    b.Expand(Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)));
    out = b;
    return true;
}

}  // namespace pw

