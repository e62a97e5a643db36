#include "engine/render/mesh_renderer.h"

#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"

namespace pw {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    PW_FIELD(t, mesh);
    PW_FIELD(t, primitive);
}

Mesh* MeshFilter::SharedMesh() {
    // A mesh resource wins; a primitive mesh follows the `primitive` name (also when it changes).
    if (primitive.empty()) return mesh.Get();
    auto* rs = GetApp().GetSystem<RenderSystem>();
    if (mesh && !(rs && rs->IsPrimitive(mesh.Get()))) return mesh.Get();
    PrimitiveType type;
    if (!ParsePrimitiveType(primitive, type)) {
        if (reportedName_ != primitive) {
            reportedName_ = primitive;
            Log::Error("MeshFilter on '" + GetGameObject().Path() + "': unknown primitive \"" + primitive + "\"");
        }
        mesh = nullptr;
        return nullptr;
    }
    Mesh* m = PrimitiveMesh(GetApp(), type);
    if (mesh.Get() != m) mesh = m;
    return m;
}

Mesh* MeshFilter::SharedMesh() const { return const_cast<MeshFilter*>(this)->SharedMesh(); }

namespace {
bool MeshWorldBounds(const Mesh* m, const Transform& t, Bounds& out) {
    if (!m || m->VertexCount() == 0) return false;
    out = TransformBounds(t.LocalToWorldMatrix(), m->GetBounds());
    return true;
}
}  // namespace

bool MeshRenderer::ComputeWorldBounds(Bounds& out) const {
    if (auto* filter = GetComponent<MeshFilter>()) return MeshWorldBounds(filter->SharedMesh(), GetTransform(), out);
    if (auto* text = GetComponent<TextMesh>()) {
        if (text->text.empty()) return false;
        out = TransformBounds(GetTransform().LocalToWorldMatrix(), text->LocalBounds());
        return true;
    }
    return false;
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Base<Renderer>();
    PW_FIELD(t, sharedMesh);
    PW_FIELD(t, updateWhenOffscreen);
}

bool SkinnedMeshRenderer::ComputeWorldBounds(Bounds& out) const {
    return MeshWorldBounds(sharedMesh.Get(), GetTransform(), out);
}

}  // namespace pw
