/*
 * Scrolls a texture to match a heading. A coroutine waits for the scene, binds the target and
 * raises the start flag; MyUpdate does nothing until then, and afterwards turns the target's
 * rotation into a texture offset.
 */
#include "game/hud/my_compass.h"

#include "engine/render/renderer.h"
#include "game/hud/instrument_helpers.h"

namespace pw {

void MyCompass::Reflect(TypeBuilder<MyCompass>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, compassDisplay);
}

void MyCompass::Start() { StartCoroutine(StartCR()); }

Routine MyCompass::StartCR() {
    while (!HudStart1(GetApp())) co_await NextFrame();
    target = HudSmoothedTarget(GetApp());
    start = true;
}

Renderer* MyCompass::Strip() {
    GameObject& g = compassDisplay->GetGameObject();
    // Comparing the component version as well as the object catches a renderer added or removed on
    // the same strip.
    if (stripObject_.Get() != &g || stripVersion_ != g.ComponentsVersion()) {
        stripObject_ = &g;
        stripVersion_ = g.ComponentsVersion();
        strip_ = g.GetComponent<Renderer>();
    }
    return strip_.Get();
}

void MyCompass::MyUpdate() {
    if (!start || !target) return;
    heading = target->Rotation().EulerAngleY();
    offsetCalc = OffsetFor(heading);
    if (!compassDisplay) return;
    Renderer* strip = Strip();
    if (!strip) return;
    Material* m = strip->GetMaterialForWrite();
    // A heading of 90 gives an x offset of 0.243.
    m->mainTextureOffset = Vector2{offsetCalc, m->mainTextureOffset.y};
}

}  // namespace pw
