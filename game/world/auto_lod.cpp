/*
 * Awake gathers the renderers once, and Update walks that list in slices, with index carrying the
 * position from one frame to the next.
 */
#include "game/world/auto_lod.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace pw {

void AutoLOD::Awake() {
    if (!mainCamTfm)
        if (Camera* cam = Camera::Main(GetApp())) mainCamTfm = &cam->GetGameObject();
    renderers.clear();
    for (Renderer* r : GetComponentsInChildren<Renderer>(true)) renderers.emplace_back(r);
}

void AutoLOD::Update() {
    int n = int(renderers.size());
    if (n == 0 || !mainCamTfm) return;
    Vector3 cam = mainCamTfm->GetTransform().Position();
    // Rounds up, so a short list still gets one check: 7 renderers give 16 / 10 = 1, and 25 give
    // 34 / 10 = 3.
    int checks = (n + 9) / 10;
    for (int k = 0; k < checks; ++k) {
        if (index >= n || index < 0) index = 0;
        if (Renderer* r = renderers[size_t(index)].Get()) {
            bool near = (r->GetTransform().Position() - cam).SqrMagnitude() < minSqrDist;
            if (r->Enabled() != near) r->SetEnabled(near);
        }
        // Advances past an empty reference too, so a destroyed renderer cannot stall the pass.
        index = (index + 1) % n;
    }
}

}  // namespace pw
