#include "engine/render/trail_renderer.h"

namespace pw {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("autodestruct", &TrailRenderer::autodestruct);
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

