// MeshFilter, MeshRenderer and SkinnedMeshRenderer.
// MeshFilter holds the mesh an object draws: `mesh` (a Mesh resource), or, when that is empty or
// one of the shared primitive meshes, the primitive named by `primitive` ("box", "sphere",
// "cylinder", "capsule", "plane", "quad"), resolved in Awake and again on a use after `primitive`
// changed, so changing it takes effect. An unknown primitive name is one error line and no mesh.
// MeshRenderer draws its object's MeshFilter mesh (or, without one, its TextMesh); its bounds are
// the mesh's bounds through the object's world matrix. SkinnedMeshRenderer draws its own
// `sharedMesh` under the same rule (no bones headless: the bind pose is the shape).
#pragma once

#include <string>

#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace pw {

class RenderSystem;

class MeshFilter final : public Component {
public:
    Ref<Mesh> mesh;
    std::string primitive;

    static void Reflect(TypeBuilder<MeshFilter>& t);

    // The mesh, resolving `primitive` when `mesh` is empty; null when there is none.
    Mesh* SharedMesh();
    Mesh* SharedMesh() const;
    // Shows `m` itself: the primitive name is cleared, so a shared primitive mesh given here is
    // not resolved back to the named one.
    void SetSharedMesh(Mesh* m) {
        primitive.clear();
        mesh = m;
    }

    void Awake() override { SharedMesh(); }

private:
    Mesh* Resolve();

    std::string reportedName_;  // the bad name last reported, so it is reported once
    std::string resolvedName_;  // the `primitive` that `resolved_` was found for
    Mesh* resolved_ = nullptr;  // the App's shared primitive mesh (lives as long as the App)
    RenderSystem* system_ = nullptr;
};

class TextMesh;

class MeshRenderer final : public Renderer {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }
    bool ComputeWorldBounds(Bounds& out) const override;
    // The object's MeshFilter, or null. Found again only when the object's components changed.
    MeshFilter* Filter() const;
    // The object's TextMesh when it has no MeshFilter, or null (found like the filter).
    TextMesh* Text() const;

private:
    void LookUp() const;

    mutable Ref<MeshFilter> filter_;
    mutable Ref<TextMesh> text_;
    mutable uint64_t lookedUpAt_ = ~uint64_t(0);  // the object's ComponentsVersion at the look-up
};

class SkinnedMeshRenderer final : public Renderer {
public:
    Ref<Mesh> sharedMesh;
    bool updateWhenOffscreen = false;

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);
    bool ComputeWorldBounds(Bounds& out) const override;
};

}  // namespace pw
