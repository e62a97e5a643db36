/*
 * Holds a mesh's vertex arrays and triangle list, checking each array against the vertices before
 * taking it. Vertices therefore have to be set first, since the other setters compare with the
 * current count. Accepted changes raise a version number, and the bounds have a counter of their
 * own.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace pw {

namespace {
bool LengthFits(size_t n, size_t vertices, const char* what, const std::string& mesh) {
    // An empty array passes, which is how an attribute is removed. Otherwise there must be one
    // item per vertex: 3 normals for 4 vertices are refused, and the caller keeps its old array
    // and version.
    if (n == 0 || n == vertices) return true;
    Log::Error("Mesh '" + mesh + "': " + what + " has " + std::to_string(n) + " items for " + std::to_string(vertices) +
               " vertices");
    return false;
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ++version_;
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (LengthFits(normals.size(), vertices_.size(), "the normal array", name)) {
        normals_ = std::move(normals);
        ++version_;
    }
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    if (LengthFits(uv.size(), vertices_.size(), "the uv array", name)) {
        uv_ = std::move(uv);
        ++version_;
    }
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (LengthFits(colors.size(), vertices_.size(), "the colour array", name)) {
        colors_ = std::move(colors);
        ++version_;
    }
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': the triangle list has " + std::to_string(triangles.size()) +
                   " indices, not a multiple of 3");
        return;
    }
    // Every index is checked before anything is stored, so a bad list leaves the old triangles
    // whole. With 4 vertices the valid indices are 0 to 3.
    for (int i : triangles)
        if (i < 0 || i >= int(vertices_.size())) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices_.size()) + " vertices");
            return;
        }
    triangles_ = std::move(triangles);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        ++boundsVersion_;
        return;
    }
    // Seeded from a real vertex rather than zero; otherwise points at x = 2 and x = 4 would give a
    // box reaching back to 0.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    ++boundsVersion_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product's length is twice the area: the sum is area-weighted.
        Vector3 face = Vector3::Cross(vertices_[size_t(b)] - vertices_[size_t(a)], vertices_[size_t(c)] - vertices_[size_t(a)]);
        // Vertices shared by several triangles collect all their faces and come out smooth; a face
        // of area 3 pulls three times as hard as one of area 1. Reversing a triangle's index order
        // flips its contribution.
        n[size_t(a)] += face;
        n[size_t(b)] += face;
        n[size_t(c)] += face;
    }
    for (Vector3& v : n) v = v.Normalized();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    ++boundsVersion_;
    ++version_;
}

std::unique_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_unique<Mesh>();
    m->name = name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->triangles_ = triangles_;
    // The bounds are copied rather than computed again. The version counters are not carried over.
    m->bounds_ = bounds_;
    m->closed = closed;
    return m;
}

}  // namespace pw
