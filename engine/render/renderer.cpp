/*
 * Shared behaviour of renderers: material slots, cached world bounds, and the link to the
 * RenderSystem. Awake registers the renderer, enabling and disabling move it in and out of the
 * system's enabled list, and destruction removes it. Visibility changes made here go through
 * SetVisible, which notifies the object's components.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"

namespace pw {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    PW_FIELD(t, materials);
    PW_FIELD(t, castShadows);
    PW_FIELD(t, receiveShadows);
    PW_FIELD(t, sortingOrder);
}

Material* Renderer::SharedMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }

void Renderer::SetSharedMaterial(Material* m) {
    if (materials.empty()) materials.emplace_back();
    materials.front() = m;
}

// Gives a slot a material of this renderer's own, cloning on first write. instances_ records the
// clone per slot, so a second write returns the same one, while a different material put in the
// slot is cloned afresh. The index must be below materials.size().
Material* Renderer::MakeOwn(size_t index) {
    if (instances_.size() < materials.size()) instances_.resize(materials.size());
    Material* current = materials[index].Get();
    if (current && instances_[index].Get() == current) return current;
    std::unique_ptr<Material> copy;
    if (current) {
        copy = current->Clone(current->name + " (Instance)");
    } else {
        copy = std::make_unique<Material>();
        copy->name = "Default-Material (Instance)";
    }
    auto* made = static_cast<Material*>(GetApp().GetResources().Adopt(std::move(copy)));
    materials[index] = made;
    instances_[index] = made;
    return made;
}

Material* Renderer::GetMaterialForWrite() {
    if (materials.empty()) materials.emplace_back();
    return MakeOwn(0);
}

std::vector<Material*> Renderer::GetMaterialsForWrite() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials.size(); ++i) out.push_back(MakeOwn(i));
    return out;
}

Bounds Renderer::GetBounds() const {
    Bounds b;
    if (ComputeWorldBounds(b)) return b;
    return Bounds{GetTransform().Position(), Vector3::Zero()};
}

bool Renderer::MeshWorldBounds(const Mesh* mesh, Bounds& out) const {
    if (!mesh || mesh->VertexCount() == 0) return false;
    const Transform& t = GetTransform();
    const uint64_t world = t.WorldVersion();
    // The box is transformed again only when the mesh, its bounds version or the transform's world
    // version differs from the cached one.
    if (cachedMeshId_ != mesh->InstanceId() || cachedMeshBoundsVersion_ != mesh->BoundsVersion() ||
        cachedWorldVersion_ != world) {
        cachedBounds_ = TransformBounds(t.LocalToWorldMatrix(), mesh->GetBounds());
        cachedMeshId_ = mesh->InstanceId();
        cachedMeshBoundsVersion_ = mesh->BoundsVersion();
        cachedWorldVersion_ = world;
    }
    out = cachedBounds_;
    return true;
}

void Renderer::FirstAsked() {
    asked_ = true;
    if (system_) system_->AnswerNow(*this);
}

void Renderer::Awake() {
    if (auto* rs = GetApp().GetSystem<RenderSystem>()) rs->AddRenderer(*this);
}

void Renderer::OnEnable() {
    if (system_) system_->NoteEnabled(*this);
}

// Leaves the enabled list before the callbacks run: if one of them enables the renderer again, the
// new entry is not removed afterwards.
void Renderer::OnDisable() {
    if (system_) system_->NoteDisabled(*this);
    SetVisible(false);
}

void Renderer::OnDestroy() {
    SetVisible(false);
    if (system_) system_->RemoveRenderer(*this);
}

// Acts only on a change, and stores the new state before calling out, so a callback that sets the
// same value returns at once.
void Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (!Listens()) return;   // no component overrides the callbacks: there is no one to call
    GameObject& g = GetGameObject();
    // The member list is reused; a callback that changes this renderer's visibility again gets
    // a list of its own.
    std::vector<Ref<Component>> nested;
    std::vector<Ref<Component>>& targets = notifying_ ? nested : targets_;
    const bool outer = !notifying_;
    notifying_ = true;
    targets.clear();
    // Callbacks may add or destroy components, so the loop below walks a copy of the list and
    // skips entries whose Ref has become null.
    for (auto& c : g.Components())
        if (!c->IsDestroyed()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        if (visible) c->OnBecameVisible();
        else c->OnBecameInvisible();
    }
    // Only the outermost call resets the flag. If a nested one did, a further call could refill
    // targets_ while the outer loop is still walking it.
    if (outer) {
        notifying_ = false;
        targets_.clear();
    }
}

}  // namespace pw
