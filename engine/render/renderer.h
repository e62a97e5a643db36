// Renderer: the base of everything that draws an object (meshes, lines, trails). It holds the
// materials, shadow flags and sorting order (public config fields, read at use time), and the
// visibility the RenderSystem computes once a frame (see render_system.h). World bounds come from
// each kind's geometry; a renderer with nothing to draw is never visible.
//
// Materials: `materials` are shared (many renderers may name one material). GetMaterialForWrite
// copies the first one once, puts the copy in its place and returns it, so changes stay on this
// renderer; later calls return the same copy. The copy belongs to the App's resources (it stays
// valid for the App's life, also for clones of this object that name it).
#pragma once

#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace pw {

class Camera;
class RenderSystem;

class Renderer : public Behaviour {
public:
    std::vector<Ref<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<Renderer>& t);

    // The first material as it is (null when there is none); no copy is made.
    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* m);
    // The first material made this renderer's own (see above). With no material, a new default
    // one is made.
    Material* GetMaterialForWrite();
    // Every material made this renderer's own.
    std::vector<Material*> GetMaterialsForWrite();

    // Worked out by the visibility pass for the renderers someone asks about: one whose object has
    // a component that listens (OnBecameVisible or OnBecameInvisible), or one read here before.
    // The first read of any other works it out on the spot, against the cameras of the last pass
    // (as that pass would have; after passes that had nothing to work out, and so made no views,
    // against the cameras as they stand), and the pass keeps it up to date from then on.
    bool IsVisible() const {
        if (!asked_) const_cast<Renderer*>(this)->FirstAsked();
        return visible_;
    }
    // World-space bounds; a zero box at the object's position when there is nothing to draw.
    Bounds GetBounds() const;
    // The world-space box of what this renderer draws; false when it draws nothing.
    virtual bool ComputeWorldBounds(Bounds& out) const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The mesh's bounds through the object's world matrix; false for no mesh or no vertices. The
    // box is cached against the mesh (its id and bounds version) and the transform's world version,
    // so a renderer that does not move costs a comparison a frame.
    bool MeshWorldBounds(const Mesh* mesh, Bounds& out) const;

    // Changes the visible state and calls OnBecameVisible/OnBecameInvisible on the object's
    // components when it changes.
    void SetVisible(bool visible);

private:
    friend class RenderSystem;
    Material* MakeOwn(size_t index);
    void FirstAsked();
    // True when a component of the object listens for visibility changes.
    bool Listens() const { return (GetGameObject().ComponentCallbacks() & kCbVisibility) != 0; }
    // The renderers the pass works out (see IsVisible).
    bool Watched() const { return asked_ || Listens(); }

    RenderSystem* system_ = nullptr;
    static constexpr uint32_t kNotEnabled = ~uint32_t(0);
    uint32_t enabledSlot_ = kNotEnabled;  // its place in the system's list of enabled renderers
    uint64_t enabledAtPass_ = 0;          // the passes made when it was last enabled
    bool asked_ = false;                  // IsVisible was read
    bool visible_ = false;
    bool pendingVisible_ = false;
    std::vector<Ref<Material>> instances_;  // copies this renderer made, by slot

    std::vector<Ref<Component>> targets_;  // SetVisible's snapshot of the object's components
    bool notifying_ = false;
    // What the visibility pass last tested: the bounds, the layer, the view that saw it (none:
    // unseen) and the pass.
    Bounds testedBounds_;
    int testedLayer_ = -1;
    const Camera* testedSeenBy_ = nullptr;
    uint32_t testedView_ = 0;
    uint64_t testedPass_ = 0;
    mutable Bounds cachedBounds_;
    mutable uint64_t cachedMeshId_ = 0;  // 0: nothing cached (instance ids start at 1)
    mutable uint64_t cachedMeshBoundsVersion_ = 0;
    mutable uint64_t cachedWorldVersion_ = 0;
};

}  // namespace pw
