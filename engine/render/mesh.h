// Mesh: vertices, normals, texture coordinates, vertex colours and triangles (three indices per
// triangle, clockwise when seen from the front, as our left-handed axes make outward normals with
// the usual cross product), and the local bounds. The arrays are set through setters: setting the
// vertices recalculates the bounds; triangles are checked against the vertex count.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/resources.h"
#include "engine/math/math.h"

namespace pw {

class Mesh final : public Asset {
public:
    // True for a surface with no holes, seen only from outside: a drawing backend may skip the
    // triangles that face away from the viewer. Off for anything else (a plane is seen from both
    // sides). Copied by Clone.
    bool closed = false;

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& Uv() const { return uv_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return int(vertices_.size()); }

    // Recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    // The per-vertex arrays must be empty or as long as the vertices: otherwise one error line and
    // the array is left as it was.
    void SetNormals(std::vector<Vector3> normals);
    void SetUv(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    // A length that is not a multiple of 3, or an index outside the vertices, writes one error line
    // and keeps the old triangles.
    void SetTriangles(std::vector<int> triangles);

    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; ++boundsVersion_; }
    // The box around the vertices (a zero box at the origin for no vertices).
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised, area-weighted sum of the normals of the
    // triangles that use it (vertices used by none get zero).
    void RecalculateNormals();
    // Empties every array and the bounds; the name stays.
    void Clear();

    // A copy with every array and the bounds (not registered anywhere).
    std::unique_ptr<Mesh> Clone() const;

    // Counts changes to the arrays (each setter, Clear and RecalculateNormals): a drawing backend
    // uploads again when it differs from what it holds.
    uint64_t Version() const { return version_; }
    // Counts changes to the bounds (renderers cache their world bounds against it).
    uint64_t BoundsVersion() const { return boundsVersion_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
    uint64_t boundsVersion_ = 0;
};

}  // namespace pw
