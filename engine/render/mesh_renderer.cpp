/*
 * Finds what an object draws and gives the world box around it. A filter keeps the last primitive
 * it resolved together with its name, so repeated calls return at once until the name or the mesh
 * changes. The renderer asks the filter first and falls back to the text, both found through a
 * look-up keyed on the object's component version.
 */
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
    Mesh* current = mesh.Get();
    // Both tests matter: the name may have changed, or another mesh may have been assigned to the
    // field directly.
    if (current && current == resolved_ && primitive == resolvedName_) return current;
    return Resolve();
}

Mesh* MeshFilter::Resolve() {
    if (!system_) system_ = GetApp().GetSystem<RenderSystem>();
    Mesh* current = mesh.Get();
    // A mesh that is not one of the shared primitives wins over the name.
    if (current && !(system_ && system_->IsPrimitive(current))) return current;
    PrimitiveType type;
    if (!ParsePrimitiveType(primitive, type)) {
        if (reportedName_ != primitive) {
            reportedName_ = primitive;
            Log::Error("MeshFilter on '" + GetGameObject().Path() + "': unknown primitive \"" + primitive + "\"");
        }
        // Drops the earlier primitive, so a bad name does not go on drawing the old shape.
        mesh = nullptr;
        resolved_ = nullptr;
        return nullptr;
    }
    Mesh* m = system_ ? system_->Primitive(type) : PrimitiveMesh(GetApp(), type);
    if (current != m) mesh = m;
    resolved_ = m;
    resolvedName_ = primitive;
    return m;
}

Mesh* MeshFilter::SharedMesh() const { return const_cast<MeshFilter*>(this)->SharedMesh(); }

// The visibility pass asks every frame: the components are searched only after they changed.
void MeshRenderer::LookUp() const {
    const uint64_t now = GetGameObject().ComponentsVersion();
    if (now == lookedUpAt_) return;
    lookedUpAt_ = now;
    MeshFilter* f = GetComponent<MeshFilter>();
    filter_ = f;
    text_ = f ? nullptr : GetComponent<TextMesh>();
}

MeshFilter* MeshRenderer::Filter() const {
    LookUp();
    return filter_.Get();
}

TextMesh* MeshRenderer::Text() const {
    LookUp();
    return text_.Get();
}

bool MeshRenderer::ComputeWorldBounds(Bounds& out) const {
    // A filter settles the answer even when it has no mesh; the text is not tried then.
    if (MeshFilter* filter = Filter()) return MeshWorldBounds(filter->SharedMesh(), out);
    if (TextMesh* text = Text()) {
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

bool SkinnedMeshRenderer::ComputeWorldBounds(Bounds& out) const { return MeshWorldBounds(sharedMesh.Get(), out); }

}  // namespace pw
