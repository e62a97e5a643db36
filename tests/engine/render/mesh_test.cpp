/*
 * Verifies the built-in primitive meshes and the Mesh class that holds them, by measuring the
 * geometry instead of comparing stored vertex lists. PrimitiveMesh makes a mesh per type and App
 * and hands out the same pointer afterwards, which lets the MeshFilter tests compare pointers to
 * see which mesh is shown. The filter picks between a mesh set directly and one named by its
 * primitive string. The last tests cover a Mesh filled by hand: vertices have to be set first,
 * because triangles, normals and uvs are checked against the vertex count.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

TEST(PrimitiveMesh, SizesAreThoseOfTheUsualUnitPrimitives) {
    RenderApp app;
    // The cylinder and the capsule are 2 high, the plane is 10 by 10 with no height, and the quad
    // has no depth. The bounds must also be centred on the origin, which the winding test below
    // relies on.
    struct Case { PrimitiveType type; Vector3 size; } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(PrimitiveName(c.type));
        Mesh* m = PrimitiveMesh(app, c.type);
        ASSERT_NE(m, nullptr);
        ExpectNear3(m->GetBounds().center, {0, 0, 0}, 1e-5f);
        ExpectNear3(m->GetBounds().size(), c.size, 1e-4f);
        EXPECT_EQ(m->Triangles().size() % 3, 0u);
        EXPECT_EQ(m->Normals().size(), m->Vertices().size());
        EXPECT_EQ(m->Uv().size(), m->Vertices().size());
    }
}

TEST(PrimitiveMesh, TrianglesFaceOutwardWithNormalsThatAgree) {
    RenderApp app;
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule}) {
        SCOPED_TRACE(PrimitiveName(type));
        Mesh* m = PrimitiveMesh(app, type);
        auto& v = m->Vertices();
        auto& n = m->Normals();
        auto& t = m->Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[size_t(t[i])], b = v[size_t(t[i + 1])], c = v[size_t(t[i + 2])];
            // The cross product gives the side a triangle faces by its vertex order. For a = (0.5,
            // -0.5, -0.5), b = (0.5, 0.5, -0.5) and c = (0.5, 0.5, 0.5) it is (1, 0, 0), pointing
            // out of the +x side of a cube.
            Vector3 face = Vector3::Cross(b - a, c - a);
            // A triangle without area has no facing, so the checks after this one would mean
            // nothing for it and the test stops.
            ASSERT_GT(face.Magnitude(), 0.0f) << "degenerate triangle " << i / 3;
            Vector3 centroid = (a + b + c) / 3.0f;
            // These shapes are convex and centred on the origin, so the direction from the origin
            // to a triangle's centroid points outward. A positive dot product then means that the
            // triangle faces out.
            EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces in";
            EXPECT_GT(Vector3::Dot(face, n[size_t(t[i])]), 0.0f) << "triangle " << i / 3 << " disagrees with its normal";
        }
    }
    // The plane faces up and the quad faces -z (a camera looking along +z sees its front).
    for (auto [type, facing] : {std::pair{PrimitiveType::Plane, Vector3{0, 1, 0}}, std::pair{PrimitiveType::Quad, Vector3{0, 0, -1}}}) {
        Mesh* m = PrimitiveMesh(app, type);
        auto& v = m->Vertices();
        auto& t = m->Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The centroid check cannot serve for flat meshes: they lie in a plane through the
            // origin, so the dot product would be zero. The facing is compared with the expected
            // direction instead.
            Vector3 face = Vector3::Cross(v[size_t(t[i + 1])] - v[size_t(t[i])], v[size_t(t[i + 2])] - v[size_t(t[i])]);
            ExpectNear3(face.Normalized(), facing, 1e-5f, PrimitiveName(type));
        }
    }
}

TEST(PrimitiveMesh, IsMadeOncePerApp) {
    RenderApp a;
    Mesh* first = PrimitiveMesh(a, PrimitiveType::Sphere);
    EXPECT_EQ(PrimitiveMesh(a, PrimitiveType::Sphere), first);
    // Box and Cube share one mesh, whichever of the two is asked for.
    EXPECT_EQ(PrimitiveMesh(a, PrimitiveType::Box), PrimitiveMesh(a, PrimitiveType::Cube));
    RenderApp b;
    // The first App is still alive here, so a different address really means a separate mesh and
    // not memory used again.
    EXPECT_NE(PrimitiveMesh(b, PrimitiveType::Sphere), first);
}

TEST(PrimitiveMesh, ContentNamesMapToTypes) {
    struct Case { const char* name; bool ok; PrimitiveType type; } cases[] = {
        {"box", true, PrimitiveType::Cube},     {"Cube", true, PrimitiveType::Cube},
        {"SPHERE", true, PrimitiveType::Sphere}, {"cylinder", true, PrimitiveType::Cylinder},
        {"capsule", true, PrimitiveType::Capsule}, {"plane", true, PrimitiveType::Plane},
        {"quad", true, PrimitiveType::Quad},    {"cone", false, PrimitiveType::Cube}, {"", false, PrimitiveType::Cube},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable starts as Cube, the value the table expects for names that fail. Matching
        // ignores case, and an empty name is refused like an unknown one.
        PrimitiveType t = PrimitiveType::Cube;
        EXPECT_EQ(ParsePrimitiveType(c.name, t), c.ok);
        EXPECT_EQ(t, c.type);
    }
}

TEST(MeshFilter, APrimitiveNameGivesTheSharedMeshUnlessAMeshIsSet) {
    RenderApp app;
    auto& f = app.CreateObject("ball").AddComponent<MeshFilter>();
    EXPECT_EQ(f.SharedMesh(), nullptr);
    f.primitive = "sphere";
    EXPECT_EQ(f.SharedMesh(), PrimitiveMesh(app, PrimitiveType::Sphere));
    f.primitive = "capsule";  // a changed name takes effect
    EXPECT_EQ(f.SharedMesh(), PrimitiveMesh(app, PrimitiveType::Capsule));
    Mesh own;
    own.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The filter refers to this local mesh without owning it, and SetSharedMesh below replaces it
    // before the mesh goes out of scope.
    f.mesh = &own;
    EXPECT_EQ(f.SharedMesh(), &own);  // a mesh of its own wins over the name

    // A shared primitive mesh given by SetSharedMesh is shown as given, not the named one.
    f.primitive = "box";
    f.SetSharedMesh(PrimitiveMesh(app, PrimitiveType::Sphere));
    EXPECT_EQ(f.SharedMesh(), PrimitiveMesh(app, PrimitiveType::Sphere));
    // The name is cleared along with the change, or "box" could win again over the sphere that was
    // just set.
    EXPECT_TRUE(f.primitive.empty());

    // A clone made from a template resolves its primitive when it wakes.
    GameObject& tpl = app.CreateTemplate("Wheel");
    tpl.AddComponent<MeshFilter>().primitive = "cylinder";
    GameObject* copy = app.Instantiate(tpl);
    // The mesh field is read directly because SharedMesh could resolve the name on demand and
    // would not show that waking the clone had done so.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh.Get(), PrimitiveMesh(app, PrimitiveType::Cylinder));
}

TEST(Mesh, BoundsFollowTheVerticesAndNormalsAreRecalculated) {
    Mesh m;
    m.SetVertices({{-1, 0, 0}, {3, 0, 0}, {0, 2, 5}});
    // Each axis is taken separately, so the corners need not be vertices: the maximum joins x = 3
    // from the second vertex with y = 2 and z = 5 from the third.
    ExpectNear3(m.GetBounds().min(), {-1, 0, 0}, 1e-6f);
    ExpectNear3(m.GetBounds().max(), {3, 2, 5}, 1e-6f);

    // A quad in the XZ plane, clockwise seen from above: normals point up.
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0);
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    // For the first triangle the edges are (0, 0, 1) and (1, 0, 1), whose cross product is (0, 1,
    // 0). Both triangles give the same direction, so the vertices they share get it too.
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    m.RecalculateNormals();
    for (Vector3 n : m.Normals()) ExpectNear3(n, {0, 1, 0}, 1e-6f);
}

TEST(Mesh, BadArraysAreRefusedWithOneErrorEach) {
    RenderApp app;
    Mesh m;
    m.name = "strip";
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2});
    // With three vertices the valid indices are 0 to 2, so 3 is the first one too high. The normal
    // and uv arrays need one item per vertex.
    struct Case { std::function<void()> act; const char* message; } cases[] = {
        {[&] { m.SetTriangles({0, 1}); }, "not a multiple of 3"},
        {[&] { m.SetTriangles({0, 1, 3}); }, "triangle index 3 is outside"},
        {[&] { m.SetTriangles({0, -1, 2}); }, "triangle index -1 is outside"},
        {[&] { m.SetNormals({{0, 0, 1}}); }, "the normal array has 1 items for 3 vertices"},
        {[&] { m.SetUv({{0, 0}, {1, 1}}); }, "the uv array has 2 items"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        app.GetLog().ClearLines();
        c.act();
        EXPECT_EQ(app.LogCount(c.message), 1);
        // A refused array must leave the mesh as it was. The cases share one mesh, so a setter
        // that stored part of its input would show up here and would also disturb the cases after
        // it.
        EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(m.Normals().empty());
    }
}

}  // namespace
}  // namespace pw
