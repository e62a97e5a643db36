// RenderSystem: the App's presentation state and the once-a-frame visibility pass. It holds the
// Screen, QualitySettings and ApplicationSettings, the shared primitive meshes, the text font
// (loaded on first use), and the lists of cameras and renderers (each registers itself when it
// is awoken and leaves when destroyed).
//
// Visibility (OnPresent, after LateUpdate): a renderer is visible when it is enabled on an active
// object (the pass walks only those: renderers tell the system in OnEnable and OnDisable), has
// something to draw, and some enabled camera on an active object whose culling mask holds the
// object's layer has the renderer's world bounds inside its frustum (and nearer than the camera's
// cull distance for that layer, when one is set). The pass works out the renderers someone asks
// about: those with a listening component on their object, and those whose IsVisible was read
// (the drawing backend reads every one); the first read of another is answered against the views
// of the last pass. A pass with no such renderer (headless, most frames) makes no views at all;
// a first read after it makes them from the cameras as they stand. Each change calls
// OnBecameVisible or OnBecameInvisible on every component of the renderer's object, after the
// pass has decided all renderers. A renderer starts invisible; disabling or destroying a visible
// one (or hiding its object) calls OnBecameInvisible at once.
// Cameras and renderers awoken before the App had a RenderSystem are not in its lists and take no
// part (RegisterRender comes first at start-up).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_settings.h"

namespace pw {

class Camera;
class Renderer;
class Light;
class ParticleSystem;
class UIText;

class RenderSystem final : public AppSystem {
public:
    explicit RenderSystem(App& app);
    ~RenderSystem() override;

    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }
    QualitySettings& Quality() { return quality_; }
    ApplicationSettings& Application() { return application_; }

    // The shared mesh of a primitive, built on first use.
    Mesh* Primitive(PrimitiveType type);
    // True for one of this App's shared primitive meshes.
    bool IsPrimitive(const Mesh* mesh) const;

    // The text font, loaded from FontPath() on first use. A missing or unreadable file writes one
    // warning and gives the fallback metrics (0.6 em a character).
    const FontMetrics& Font();
    const std::string& FontPath() const { return fontPath_; }
    // Another font file; it is read on the next use of Font().
    void SetFontPath(std::string path);
    // Changes whenever the font is replaced (text layouts cached against it are stale).
    uint64_t FontGeneration() const { return fontGeneration_; }

    // The visibility pass; OnPresent runs it once a frame.
    void UpdateVisibility();
    void OnPresent() override { UpdateVisibility(); }

    // Registration (Renderer and Camera call these themselves).
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    // A renderer's OnEnable and OnDisable: the pass walks only the enabled ones.
    void NoteEnabled(Renderer& r);
    void NoteDisabled(Renderer& r);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    size_t RendererCount() const;
    // Lights, particle systems and screen labels add themselves when awoken (scene order); a
    // destroyed one reads as null until the next visibility pass drops it.
    void AddLight(Light& l);
    void AddParticleSystem(ParticleSystem& p);
    void AddLabel(UIText& t);

    // What a drawing backend walks each frame, without a search of the scene. Renderers may hold
    // null (one that left this frame); the others may hold destroyed ones; every entry may be on
    // an inactive object or disabled.
    const std::vector<Renderer*>& Renderers() const { return renderers_; }
    const std::vector<Ref<Light>>& Lights() const { return lights_; }
    const std::vector<Ref<ParticleSystem>>& ParticleSystems() const { return particles_; }
    const std::vector<Ref<UIText>>& Labels() const { return labels_; }
    // Enabled cameras on active objects, lowest depth first (awake order among equal depths),
    // into `out` (cleared first; no allocation once it has grown).
    void ActiveCameras(std::vector<Camera*>& out) const;

private:
    struct View {
        const Camera* camera = nullptr;
        Plane planes[6];
        LayerMask mask;
        std::array<float, kLayerCount> cullDistances;
        Vector3 position;
        Vector3 forward;
        bool stable = false;  // as it was in the previous pass
    };
    static bool ViewSees(const View& v, const Bounds& b, int layer);
    static bool SameView(const View& a, const View& b);
    // Marks the views that are as they were in the previous pass and gives the layers whose every
    // view is (a renderer whose bounds did not change keeps its last answer without a frustum
    // test: "seen" while the view that saw it stands, "unseen" while every view of its layer does).
    uint32_t MarkStableViews();
    // The views of the active cameras as they stand, and which of them stood since the last ones.
    void MakeViews();
    // The enabled renderers the pass works out (read or listened to), made again when a renderer
    // is enabled, disabled or first read, or when any object's components change.
    void UpdateWatched();
    // Whether `r` is seen by the views of pass `pass` (the one running, or the last one); keeps
    // what it tested on the renderer.
    bool Decide(Renderer& r, uint64_t pass);
    friend class Renderer;
    void AnswerNow(Renderer& r);

    App& app_;
    Screen screen_;
    QualitySettings quality_;
    ApplicationSettings application_;
    std::array<std::unique_ptr<Mesh>, kPrimitiveTypeCount> primitives_;
    std::unique_ptr<FontMetrics> font_;
    std::string fontPath_ = kDefaultFontPath;
    uint64_t fontGeneration_ = 1;
    std::vector<Renderer*> renderers_;  // null where one left; compacted at the next pass
    bool renderersLeft_ = false;        // one left since the last compaction
    std::vector<Renderer*> enabled_;    // enabled on active objects, in no order (each knows its slot)
    std::vector<Camera*> cameras_;
    std::vector<View> views_;           // reused every pass
    std::vector<View> previousViews_;   // the views of the previous pass
    uint64_t pass_ = 0;                 // passes made
    // A pass with nothing to work out makes no views: a first read after it makes them then.
    bool viewsPending_ = false;
    std::vector<Renderer*> watched_;
    uint64_t enabledVersion_ = 1;       // moves with every change of enabled_ and every first read
    uint64_t watchedAt_ = 0;            // enabledVersion_ when watched_ was made
    uint64_t watchedEpoch_ = 0;         // and the App's components epoch
    uint32_t stable_ = 0;               // the layers whose every view stood in the last pass
    std::vector<Ref<Renderer>> changed_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<UIText>> labels_;
};

}  // namespace pw
