// PlaneSmoother (stand-in): the visual body of the player's plane. It follows the physics body
// each frame, smoothing by frame time times a damping rate, and keeps the wing-tip trail state and
// the weapon reload that the plane asks for. The full visual body (moving surfaces, breakable
// parts, multiplayer state) is a later addition.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/plane_parts.h"

namespace pw {

class PlaneController;

class PlaneSmoother : public Behaviour {
public:
    Ref<Transform> target;        // the physics body
    float damping = 12;           // per second
    bool trailOn = false;
    bool watered = false;
    bool prev_water = false;
    int landedReloads = 0;        // LandedReload calls (weapons reload there)
    int trailStarts = 0;
    PlaneParts plane;             // the plane's controller and its moving parts (template)
    Ref<Transform> inside_target; // where the inside camera sits (template)
    bool started = false;         // the camera target is set (at start1)

    static void Reflect(TypeBuilder<PlaneSmoother>& t);
    void Update() override;
    void LateUpdate() override;

    void ForceSet();
    void StartTrail();
    void SlowTrail();
    void StopTrail();
    void LandedReload();
};

}  // namespace pw
