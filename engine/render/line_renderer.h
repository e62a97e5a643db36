// LineRenderer: a polyline through `positions` (world space, or the object's space when
// useWorldSpace is false), its width going from startWidth to endWidth and its colour from
// startColor to endColor along it. Config fields are public and read at use time. Its bounds hold
// every point, grown by the wider of the two widths; fewer than one point draws nothing.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace pw {

class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    static void Reflect(TypeBuilder<LineRenderer>& t);

    int PositionCount() const { return int(positions.size()); }
    // Grows with copies of the last point (or the origin), or shrinks from the end.
    void SetPositionCount(int count);
    // An index outside the points writes one error line (Set does nothing, Get gives zero).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(Color start, Color end) { startColor = start; endColor = end; }

    bool ComputeWorldBounds(Bounds& out) const override;
};

}  // namespace pw
