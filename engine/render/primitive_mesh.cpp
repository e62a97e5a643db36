/*
 * Builds the primitive shapes as meshes and finds a shape by name. Each shape function appends
 * vertices and triangles to a Builder, which turns every triangle to match its normals and then
 * hands its arrays to a new Mesh. BuildPrimitiveMesh makes a fresh mesh that the caller owns,
 * while PrimitiveMesh asks the render system for the shared one.
 */
#include "engine/render/primitive_mesh.h"

#include <cctype>
#include <string>

#include "engine/core/app.h"
#include "engine/render/render_system.h"

namespace pw {

namespace {

// Collects one shape. The vertex, normal and texture arrays grow together through Add, so one
// index is valid in all three.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return int(v.size()) - 1;
    }
    // Adds a triangle facing the way its vertices' normals point (clockwise from the front).
    void Tri(int a, int b, int c) {
        Vector3 face = Vector3::Cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
        Vector3 out = n[size_t(a)] + n[size_t(b)] + n[size_t(c)];
        // The cross product points out of the front, so a negative dot product means the order is
        // reversed, and swapping two corners turns it. For the quad's first triangle the edges (0,
        // 1, 0) and (1, 1, 0) give (0, 0, -1), which agrees with its normal, so the order stays.
        if (Vector3::Dot(face, out) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since both triangles share the
    // diagonal from a to c.
    void QuadTris(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // The vertices go first because the mesh checks the other arrays and the indices against their
    // count. The arrays are moved out, so a builder makes one mesh.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_unique<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUv(std::move(uv));
        m->SetTriangles(std::move(tri));
        return m;
    }
};

struct PrimitiveEntry { const char* name; PrimitiveType type; };
// Keys must be lower case: ParsePrimitiveType lowers only the name it is given. Two keys may lead
// to one type, as "box" and "cube" do.
constexpr PrimitiveEntry kPrimitiveNames[] = {
    {"box", PrimitiveType::Cube},         {"cube", PrimitiveType::Cube},       {"sphere", PrimitiveType::Sphere},
    {"cylinder", PrimitiveType::Cylinder}, {"capsule", PrimitiveType::Capsule}, {"plane", PrimitiveType::Plane},
    {"quad", PrimitiveType::Quad},
};

constexpr int kSegments = 24;  // around the y axis
// Must stay even: the capsule splits the rings at kRings / 2, which has to fall on the equator.
constexpr int kRings = 16;     // pole to pole

// Each face has its own four vertices, 24 in all, because a corner shared between faces could hold
// only one normal and the edges would look rounded.
void Cube(Builder& b) {
    struct Face { Vector3 normal, up; };
    const Face faces[] = {
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        // Seen from the front the viewer looks along -normal; right = Cross(up, forward).
        Vector3 right = Vector3::Cross(f.up, -f.normal);
        // For the face with normal (0, 0, -1) and up (0, 1, 0), right is (1, 0, 0), so its bottom
        // left corner is (-0.5, -0.5, -0.5).
        Vector3 c = f.normal * 0.5f, r = right * 0.5f, u = f.up * 0.5f;
        int bl = b.Add(c - r - u, f.normal, {0, 0});
        int tl = b.Add(c - r + u, f.normal, {0, 1});
        int tr = b.Add(c + r + u, f.normal, {1, 1});
        int br = b.Add(c + r - u, f.normal, {1, 0});
        b.QuadTris(bl, tl, tr, br);
    }
}

// Rings of vertices from the top down; each ring has kSegments + 1 vertices (the seam repeats).
// `centerY[i]` is the centre of the sphere the ring i lies on (a capsule uses two).
void RingsAndSides(Builder& b, const std::vector<float>& theta, const std::vector<float>& centerY, float radius,
                   float vScale, float vOffset) {
    // Indices count from here, so the rings can be added to a builder that already holds vertices.
    int first = int(b.v.size());
    for (size_t i = 0; i < theta.size(); ++i) {
        float st = Mathf::Sin(theta[i]), ct = Mathf::Cos(theta[i]);
        // The last vertex of a ring lies where the first does but has texture coordinate 1 instead
        // of 0; sharing them would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * Mathf::PI * float(j) / kSegments;
            Vector3 normal{st * Mathf::Cos(phi), ct, st * Mathf::Sin(phi)};
            Vector3 p = normal * radius + Vector3{0, centerY[i], 0};
            // The second texture coordinate follows the height: the sphere's -0.5 to 0.5 with
            // scale 1 and the capsule's -1 to 1 with scale 0.5 both map to 0 to 1.
            b.Add(p, normal, {float(j) / kSegments, vOffset + vScale * (p.y)});
        }
    }
    const int stride = kSegments + 1;
    for (size_t i = 0; i + 1 < theta.size(); ++i)
        for (int j = 0; j < kSegments; ++j) {
            int a = first + int(i) * stride + j, d = a + 1;
            int c0 = a + stride, c1 = c0 + 1;
            // At a pole all vertices of the ring meet in one point, so one triangle of each cell
            // would have no area: a and d coincide at the top, c0 and c1 at the bottom. The small
            // limit allows for the rounded sine of PI.
            bool topPole = Mathf::Sin(theta[i]) < 1e-6f;
            bool bottomPole = Mathf::Sin(theta[i + 1]) < 1e-6f;
            if (!bottomPole) b.Tri(a, c0, c1);
            if (!topPole) b.Tri(a, c1, d);
        }
}

void Sphere(Builder& b) {
    std::vector<float> theta, cy;
    for (int i = 0; i <= kRings; ++i) {
        theta.push_back(Mathf::PI * float(i) / kRings);
        cy.push_back(0.0f);
    }
    RingsAndSides(b, theta, cy, 0.5f, 1.0f, 0.5f);
}

void Capsule(Builder& b) {
    std::vector<float> theta, cy;
    for (int i = 0; i <= kRings / 2; ++i) {
        theta.push_back(Mathf::PI * float(i) / kRings);
        cy.push_back(0.5f);
    }
    // The equator is added a second time around the lower centre. The two equal rings, at heights
    // 0.5 and -0.5, form the straight wall between the half spheres, and the total height is 2.
    for (int i = kRings / 2; i <= kRings; ++i) {
        theta.push_back(Mathf::PI * float(i) / kRings);
        cy.push_back(-0.5f);
    }
    RingsAndSides(b, theta, cy, 0.5f, 0.5f, 0.5f);
}

void Cylinder(Builder& b) {
    const float r = 0.5f;
    const int stride = kSegments + 1;
    // Side and caps do not share vertices: at the rim the side's normal points outwards and the
    // cap's points up or down.
    int side = int(b.v.size());
    for (int ring = 0; ring < 2; ++ring) {
        float y = ring == 0 ? 1.0f : -1.0f;
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * Mathf::PI * float(j) / kSegments;
            Vector3 normal{Mathf::Cos(phi), 0, Mathf::Sin(phi)};
            b.Add(normal * r + Vector3{0, y, 0}, normal, {float(j) / kSegments, ring == 0 ? 1.0f : 0.0f});
        }
    }
    for (int j = 0; j < kSegments; ++j) b.QuadTris(side + j, side + stride + j, side + stride + j + 1, side + j + 1);
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 1.0f : -1.0f;
        Vector3 normal{0, y, 0};
        int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        int ring = int(b.v.size());
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * Mathf::PI * float(j) / kSegments;
            float cx = Mathf::Cos(phi), cz = Mathf::Sin(phi);
            b.Add({cx * r, y, cz * r}, normal, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        }
        // The same order serves both caps, as Tri turns the triangles that face the wrong way;
        // here those are the top ones.
        for (int j = 0; j < kSegments; ++j) b.Tri(centre, ring + j, ring + j + 1);
    }
}

void PlaneMesh(Builder& b) {
    const int cells = 10;
    // An 11 by 11 grid of points makes 10 by 10 cells of size 1, from -5 to 5 on x and z, facing
    // up.
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix)
            b.Add({-5.0f + float(ix), 0, -5.0f + float(iz)}, {0, 1, 0}, {float(ix) / cells, float(iz) / cells});
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix) {
            // A row holds cells + 1 points, so the cell at ix 2, iz 1 starts at 13 and uses 13,
            // 24, 25 and 14.
            int a = iz * (cells + 1) + ix;
            b.QuadTris(a, a + cells + 1, a + cells + 2, a + 1);
        }
}

// Faces -z, so a viewer looking along +z sees the front with x to the right.
void QuadMesh(Builder& b) {
    Vector3 n{0, 0, -1};
    int bl = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    int tl = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    int tr = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    int br = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.QuadTris(bl, tl, tr, br);
}

}  // namespace

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    // Reached only by a value outside the enum.
    return "Cube";
}

// Ignores case and needs the full name, so "Box" matches and "boxes" does not. On failure `out` is
// left as it was.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
    auto same = [&](std::string_view key) {
        if (key.size() != name.size()) return false;
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold.
        for (size_t i = 0; i < key.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) != key[i]) return false;
        return true;
    };
    for (const PrimitiveEntry& e : kPrimitiveNames)
        if (same(e.name)) {
            out = e.type;
            return true;
        }
    return false;
}

std::unique_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube: Cube(b); break;
        case PrimitiveType::Sphere: Sphere(b); break;
        case PrimitiveType::Cylinder: Cylinder(b); break;
        case PrimitiveType::Capsule: Capsule(b); break;
        case PrimitiveType::Plane: PlaneMesh(b); break;
        case PrimitiveType::Quad: QuadMesh(b); break;
    }
    std::unique_ptr<Mesh> mesh = b.Finish(PrimitiveName(type));
    // The plane and the quad are single sheets, so their back triangles must still be drawn.
    mesh->closed = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
    return mesh;
}

// Without a render system nothing could keep the shared mesh, so the answer is null with an error
// line on each call.
Mesh* PrimitiveMesh(App& app, PrimitiveType type) {
    if (auto* rs = app.GetSystem<RenderSystem>()) return rs->Primitive(type);
    Log::Error(std::string("PrimitiveMesh: no render system to hold the ") + PrimitiveName(type) +
               " mesh (call RegisterRender)");
    return nullptr;
}

}  // namespace pw
