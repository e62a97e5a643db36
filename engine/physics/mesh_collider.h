// MeshCollider: a triangle mesh given as a vertex list and a triangle index list (three indices a
// triangle) in the object's local space. Without a body it is a static triangle mesh; `convex`
// makes it the convex hull of its vertices. A body only moves convex shapes: a mesh inside a body's
// compound is used as its convex hull (with one warning line).
//
// Pattern: unlike the other colliders, the mesh is read when the collider is enabled and when
// SetMesh or SetConvex is called, not every step (comparing whole meshes each step would cost).
#pragma once

#include <vector>

#include "engine/physics/collider.h"

class btTriangleIndexVertexArray;

namespace pw {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    MeshCollider();
    ~MeshCollider() override;

    static void Reflect(TypeBuilder<MeshCollider>& t) {
        t.Base<Collider>();
        PW_FIELD(t, vertices);
        PW_FIELD(t, triangles);
        PW_FIELD(t, convex);
    }

    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    void SetConvex(bool on);
    void OnEnable() override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) override;
    uint64_t ShapeKey() const override;

private:
    void MeshChanged();
    uint64_t meshVersion_ = 1;
    bool warnedConcaveOnBody_ = false;
    std::vector<float> scaledVertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
};

}  // namespace pw
