#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"

namespace pw {

RenderSystem::RenderSystem(App& app) : app_(app) {}

// Registered components leave in OnDestroy, which the App runs for every scene object before it
// drops its systems; nothing here touches them.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::IsPrimitive(const Mesh* mesh) const {
    for (auto& p : primitives_)
        if (p && p.get() == mesh) return true;
    return false;
}

Mesh* RenderSystem::Primitive(PrimitiveType type) {
    auto& slot = primitives_[size_t(type)];
    if (!slot) {
        App::Scope scope(app_);
        slot = BuildPrimitiveMesh(type);
    }
    return slot.get();
}

const FontMetrics& RenderSystem::Font() {
    if (!font_) {
        font_ = std::make_unique<FontMetrics>();
        if (!font_->LoadFile(fontPath_))
            Log::Warning("Text: cannot read the font " + fontPath_ + "; using a fixed advance of 0.6 em a character");
    }
    return *font_;
}

void RenderSystem::SetFontPath(std::string path) {
    fontPath_ = std::move(path);
    font_.reset();
    ++fontGeneration_;
}

void RenderSystem::AddRenderer(Renderer& r) {
    if (std::find(renderers_.begin(), renderers_.end(), &r) == renderers_.end()) renderers_.push_back(&r);
    r.system_ = this;
}

void RenderSystem::RemoveRenderer(Renderer& r) {
    NoteDisabled(r);
    for (Renderer*& p : renderers_)
        if (p == &r) p = nullptr;
    renderersLeft_ = true;
    r.system_ = nullptr;
}

void RenderSystem::NoteEnabled(Renderer& r) {
    if (r.enabledSlot_ != Renderer::kNotEnabled) return;
    r.enabledSlot_ = uint32_t(enabled_.size());
    r.enabledAtPass_ = pass_;
    enabled_.push_back(&r);
    ++enabledVersion_;
}

void RenderSystem::NoteDisabled(Renderer& r) {
    if (r.enabledSlot_ == Renderer::kNotEnabled) return;
    Renderer* last = enabled_.back();
    enabled_[r.enabledSlot_] = last;
    last->enabledSlot_ = r.enabledSlot_;
    enabled_.pop_back();
    r.enabledSlot_ = Renderer::kNotEnabled;
    ++enabledVersion_;
}

void RenderSystem::AddCamera(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
    c.system_ = this;
}

void RenderSystem::RemoveCamera(Camera& c) {
    std::erase(cameras_, &c);
    c.system_ = nullptr;
}

size_t RenderSystem::RendererCount() const {
    return size_t(std::count_if(renderers_.begin(), renderers_.end(), [](Renderer* r) { return r != nullptr; }));
}

void RenderSystem::AddLight(Light& l) { lights_.emplace_back(&l); }
void RenderSystem::AddParticleSystem(ParticleSystem& p) { particles_.emplace_back(&p); }
void RenderSystem::AddLabel(UIText& t) { labels_.emplace_back(&t); }

void Light::Awake() {
    if (auto* rs = GetApp().GetSystem<RenderSystem>()) rs->AddLight(*this);
}

void ParticleSystem::Awake() {
    if (auto* rs = GetApp().GetSystem<RenderSystem>()) rs->AddParticleSystem(*this);
}

void UIText::Awake() {
    if (auto* rs = GetApp().GetSystem<RenderSystem>()) rs->AddLabel(*this);
}

void RenderSystem::ActiveCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Insertion sort: stable, and no buffer (std::stable_sort allocates one).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

bool RenderSystem::ViewSees(const View& v, const Bounds& b, int layer) {
    if (!v.mask.Contains(layer) || !BoundsInFrustum(v.planes, b)) return false;
    float cull = layer >= 0 && layer < kLayerCount ? v.cullDistances[size_t(layer)] : 0.0f;
    return cull <= 0 || BoundsWithinDistance(v.position, v.forward, cull, b);
}

bool RenderSystem::SameView(const View& a, const View& b) {
    if (a.camera != b.camera || !(a.mask == b.mask) || a.cullDistances != b.cullDistances ||
        a.position != b.position || a.forward != b.forward)
        return false;
    for (int i = 0; i < 6; ++i)
        if (a.planes[i].normal != b.planes[i].normal || a.planes[i].distance != b.planes[i].distance) return false;
    return true;
}

void RenderSystem::MakeViews() {
    viewsPending_ = false;
    views_.clear();
    for (Camera* c : cameras_) {
        if (!c->IsActiveAndEnabled()) continue;
        View& v = views_.emplace_back();
        v.camera = c;
        c->CalculateFrustumPlanes(v.planes);
        v.mask = c->cullingMask;
        v.cullDistances = c->layerCullDistances;
        v.position = c->GetTransform().Position();
        v.forward = c->GetTransform().Forward();
    }
    stable_ = MarkStableViews();
}

void RenderSystem::UpdateWatched() {
    const uint64_t epoch = app_.ComponentsEpoch();
    if (watchedAt_ == enabledVersion_ && watchedEpoch_ == epoch) return;
    watchedAt_ = enabledVersion_;
    watchedEpoch_ = epoch;
    watched_.clear();
    for (Renderer* r : enabled_)
        if (r->Watched()) watched_.push_back(r);
}

uint32_t RenderSystem::MarkStableViews() {
    const bool sameCameras = views_.size() == previousViews_.size();
    uint32_t unstable = sameCameras ? 0u : ~0u;
    for (size_t i = 0; i < views_.size(); ++i) {
        View& v = views_[i];
        v.stable = sameCameras && SameView(v, previousViews_[i]);
        if (!v.stable) unstable |= sameCameras ? v.mask.value | previousViews_[i].mask.value : ~0u;
    }
    return ~unstable;
}

// One tested in the previous pass whose bounds and layer stand keeps its answer without a frustum
// test: seen while the view that saw it stands (a still HUD under a still camera, whatever the
// other cameras do), unseen while every view of its layer stands.
bool RenderSystem::Decide(Renderer& r, uint64_t pass) {
    Bounds b;
    if (views_.empty() || r.IsDestroyed() || !r.ComputeWorldBounds(b)) return false;
    const int layer = r.GetGameObject().Layer();
    const bool same = r.testedPass_ + 1 == pass && layer == r.testedLayer_ && b.center == r.testedBounds_.center &&
                      b.extents == r.testedBounds_.extents;
    bool visible = false;
    const View* seenBy = same && r.testedSeenBy_ && r.testedView_ < views_.size() ? &views_[r.testedView_] : nullptr;
    if (seenBy && seenBy->camera == r.testedSeenBy_ && seenBy->stable) {
        visible = true;
    } else if (same && !r.testedSeenBy_ && LayerMask{stable_}.Contains(layer)) {
        visible = false;
    } else {
        r.testedSeenBy_ = nullptr;
        for (size_t k = 0; k < views_.size(); ++k)
            if (ViewSees(views_[k], b, layer)) {
                visible = true;
                r.testedSeenBy_ = views_[k].camera;
                r.testedView_ = uint32_t(k);
                break;
            }
        r.testedBounds_ = b;
        r.testedLayer_ = layer;
    }
    r.testedPass_ = pass;
    return visible;
}

// A renderer first asked about between passes: the last pass's answer, had it tested it (one
// enabled since then was not tested, and stays unseen until the next pass).
void RenderSystem::AnswerNow(Renderer& r) {
    ++enabledVersion_;   // read from now on: the pass works it out
    // One that listens was worked out by the pass itself.
    if (pass_ == 0 || r.Listens()) return;
    if (viewsPending_) MakeViews();
    // Nothing listens on its object, so there is no one to call.
    if (r.enabledSlot_ == Renderer::kNotEnabled || r.enabledAtPass_ >= pass_) r.visible_ = false;
    else r.visible_ = Decide(r, pass_);
}

void RenderSystem::UpdateVisibility() {
    App::Scope scope(app_);
    if (renderersLeft_) std::erase(renderers_, nullptr);
    renderersLeft_ = false;
    std::erase_if(lights_, [](const Ref<Light>& r) { return !r; });
    std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
    std::erase_if(labels_, [](const Ref<UIText>& r) { return !r; });

    views_.swap(previousViews_);
    views_.clear();
    changed_.clear();
    // Only enabled renderers on active objects can be visible (a disabled one was hidden when it
    // was disabled), and nothing in this loop calls back into the scene. The renderers nobody
    // asks about are left until someone does (see Renderer::IsVisible).
    const uint64_t pass = ++pass_;
    UpdateWatched();
    viewsPending_ = watched_.empty();
    if (viewsPending_) return;   // headless, most frames: nothing draws, nothing listens
    MakeViews();
    const size_t n = watched_.size();
    changed_.reserve(n);   // grows with the scene, not with what happens to change in a frame
    for (size_t i = 0; i < n; ++i) {
        Renderer* r = watched_[i];
        const bool visible = Decide(*r, pass);
        if (visible != r->visible_) {
            r->pendingVisible_ = visible;
            changed_.emplace_back(r);
        }
    }
    // Callbacks may enable, disable, move or destroy anything: each change is re-checked.
    for (size_t i = 0; i < changed_.size(); ++i) {
        Renderer* r = changed_[i].Get();
        if (!r) continue;
        bool v = r->pendingVisible_;
        if (v && !r->IsActiveAndEnabled()) continue;
        r->SetVisible(v);
    }
    changed_.clear();
}

}  // namespace pw
