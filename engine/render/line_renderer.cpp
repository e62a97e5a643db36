/*
 * Edits a line's points by index and works out the world box around them. The points are held in
 * one vector that the methods read and write directly, so nothing has to be refreshed after a
 * change.
 */
#include "engine/render/line_renderer.h"

namespace pw {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>();
    PW_FIELD(t, positions);
    PW_FIELD(t, startWidth);
    PW_FIELD(t, endWidth);
    PW_FIELD(t, startColor);
    PW_FIELD(t, endColor);
    PW_FIELD(t, useWorldSpace);
    PW_FIELD(t, loop);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    Vector3 fill = positions.empty() ? Vector3::Zero() : positions.back();
    positions.resize(size_t(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= int(positions.size())) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                   std::to_string(positions.size()) + " points");
        return;
    }
    positions[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= int(positions.size())) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " is outside the " +
                   std::to_string(positions.size()) + " points");
        return Vector3::Zero();
    }
    return positions[size_t(index)];
}

bool LineRenderer::ComputeWorldBounds(Bounds& out) const {
    if (positions.empty()) return false;
    // World-space points are used as they are; others go through the object's transform. The
    // widths added below are not scaled by it.
    Matrix4x4 m = useWorldSpace ? Matrix4x4::Identity() : GetTransform().LocalToWorldMatrix();
    Vector3 first = m.MultiplyPoint3x4(positions[0]);
    // Starts as a zero-size box at the first point, so the origin is not drawn in. The loop flag
    // needs no case here: a closing segment lies between two points already inside.
    Bounds b{first, Vector3::Zero()};
    for (const Vector3& p : positions) b.Encapsulate(m.MultiplyPoint3x4(p));
    b.Expand(Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)));
    out = b;
    return true;
}

}  // namespace pw
