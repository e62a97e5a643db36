/*
 * Converts a position in the scenario into a place on a flat map and puts the pointer there. One
 * coroutine, begun at Start, waits for the scene and binds the target; another, begun at each
 * enabling, reads that target after a short wait. PointerPosition does the arithmetic for both
 * axes through Axis.
 */
#include "game/hud/mini_map.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/common/my_set_active_recursively.h"
#include "game/hud/instrument_helpers.h"

namespace pw {

void MiniMap::Reflect(TypeBuilder<MiniMap>& t) {
    PW_FIELD(t, miniMap_active);
    PW_FIELD(t, map_display);
    PW_FIELD(t, pointer_display);
    PW_FIELD(t, centerOfMap);
    PW_FIELD(t, mapSize);
    PW_FIELD(t, target);
    PW_FIELD(t, centerOfRealScenario);
    PW_FIELD(t, realScenarioSide);
    PW_FIELD(t, pointer);
}

void MiniMap::Start() { StartCoroutine(StartCR()); }

void MiniMap::OnEnable() { StartCoroutine(ShownCR()); }

Routine MiniMap::StartCR() {
    if (!miniMap_active) co_return;
    while (!HudStart1(GetApp())) co_await NextFrame();
    target = HudSmoothedTarget(GetApp());
}

float MiniMap::Axis(float centre, float worldOffset, float size, float side, const char* name) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative sides,
    // before the division.
    if (!(side > 0) || !std::isfinite(side)) {
        // The flag is shared by both axes and x is worked out first, so when both sides are bad
        // only x is named.
        if (!sideReported_)
            Log::Error(std::string("MiniMap: realScenarioSide.") + name + " must be above 0; the pointer stays at the map's centre");
        sideReported_ = true;
        return centre;
    }
    // The offset is subtracted, so the pointer moves against the world axis: with centre 0, size 1
    // and side 1000, an offset of 250 gives -0.25.
    return centre - worldOffset * (size / side);
}

Vector2 MiniMap::PointerPosition(const Vector3& world) const {
    return {Axis(centerOfMap.x, world.x + centerOfRealScenario.x, mapSize.x, realScenarioSide.x, "x"),
            Axis(centerOfMap.y, world.z + centerOfRealScenario.z, mapSize.y, realScenarioSide.y, "y")};
}

Routine MiniMap::ShownCR() {
    co_await Wait(0.1f);
    if (!miniMap_active) {
        MySetActiveRecursively(map_display.Get(), false);
        MySetActiveRecursively(pointer_display.Get(), false);
        co_return;
    }
    // If StartCR has not bound the target by now, the pointer keeps its place until the next
    // showing.
    if (!target || !pointer) co_return;
    Vector2 p = PointerPosition(target->Position());
    Vector3 local = pointer->LocalPosition();
    pointer->SetLocalPosition({p.x, p.y, local.z});
}

}  // namespace pw
