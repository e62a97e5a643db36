/*
 * Turns a vertex list and an index list into a Bullet shape: a convex hull or a static triangle
 * mesh. SetMesh, a real change in SetConvex and OnEnable raise a version number that serves as the
 * shape key, so a later sync sees a new key and builds again. BuildShape checks its input before
 * touching the stored buffers and returns null when there can be no shape. The triangle shape
 * points into buffers held here, which must outlive it.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace pw {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    ReleaseShape();   // the triangle shape borrows meshInterface_
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    MeshChanged();
}

void MeshCollider::SetConvex(bool on) {
    if (convex == on) return;
    convex = on;
    MeshChanged();
}

void MeshCollider::OnEnable() {
    MeshChanged();   // read the fields again
    Collider::OnEnable();
}

// Stands in for the mesh contents: writing vertices or triangles directly leaves the key as it was
// until MeshChanged runs.
uint64_t MeshCollider::ShapeKey() const { return meshVersion_; }

// A new key counts as a written collider field: the next field pass compares it.
void MeshCollider::MeshChanged() {
    ++meshVersion_;
    ColliderFieldWrites::Note();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, bool onBody) {
    const std::string where = "MeshCollider on '" + GetGameObject().Path() + "': ";
    for (const Vector3& v : vertices)
        if (!v.IsFinite()) {
            Log::Error(where + "a vertex is not a finite number; it has no shape");
            return nullptr;
        }
    if (convex || onBody) {
        if (vertices.empty()) {
            Log::Error(where + "no vertices; it has no shape");
            return nullptr;
        }
        if (!convex && !warnedConcaveOnBody_) {
            Log::Warning(where + "a body moves only convex shapes: using the mesh's convex hull");
            warnedConcaveOnBody_ = true;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points, so a new scale needs a new shape. Passing false puts
        // off the bounds, which are computed once after the loop instead of at each point.
        for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::Error(where + "the triangle list must hold three indices a triangle, got " +
                   std::to_string(triangles.size()) + "; it has no shape");
        return nullptr;
    }
    // Bullet would read outside the buffer on a bad index. With 4 vertices, 3 passes and 4 fails;
    // with none, every index fails.
    for (int i : triangles)
        if (i < 0 || i >= int(vertices.size())) {
            Log::Error(where + "triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices; it has no shape");
            return nullptr;
        }
    // EnsureShape has already reset the previous shape, so nothing still reads the buffers
    // replaced from here on.
    meshInterface_.reset();
    scaledVertices_.clear();
    scaledVertices_.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        Vector3 s = Vector3::Scale(v, scale);
        scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
    }
    // A copy, because Bullet keeps the pointer and SetMesh may replace triangles while the old
    // shape is still in use.
    indices_ = triangles;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(int(indices_.size() / 3), indices_.data(),
                                                                 int(3 * sizeof(int)), int(vertices.size()),
                                                                 scaledVertices_.data(), int(3 * sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
}

}  // namespace pw
