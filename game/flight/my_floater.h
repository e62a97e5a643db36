// MyFloater: one float of a float plane. While its collider is inside a water volume (a trigger
// tagged "Water", or a water landing zone "Landing_zone_water", which is water too) it is
// `floating` and pushes its body up at its buoyancy points, by how deep each point is below
// `floatHeight` over the surface (factor 1 at the surface), with its vertical speed damped by
// `bounceDamp`. Inside a landing zone it is `onWaterRunway` and holds that zone's LandingStrip.
//
// The float's body: its own Rigidbody when it has one (that body's drag, angular drag and mass
// then follow the water: zDrag and orig_mass in it, nearly nothing out of it); otherwise the body
// its collider is part of (the plane's), whose drag and mass are left alone.
//
// Guarantees: a float inside two water volumes at once (a landing zone over a lake) is pushed once
// per physics step, against the higher surface, and stays `floating` until it has left both; a
// water volume without a parent reads its parent's scale as 1; a `floatHeight` of 0 or less is one
// error line and 1 m.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/landing_strip.h"

namespace pw {

class Collider;
class Rigidbody;

class MyFloater : public Behaviour {
public:
    float waterLevel = 0;          // height of the water surface, from the last contact
    float floatHeight = 1;         // m of immersion at which a point's factor is 1 more than at the surface
    float bounceDamp = 0;          // s/m: vertical speed damping in the buoyancy
    bool onWaterRunway = false;
    float zDrag = 0;               // the own body's drag and angular drag in water, 1/s
    std::vector<Vector3> action_points_pos;   // buoyancy points, float axes
    float simple_force = 1;        // buoyancy scale
    bool isSimple = false;         // the first point only
    bool floating = false;
    float forceLerp = 1;           // 1/s: how fast the buoyancy fades in after the run's start
    float sea_height_mod = 0;      // m the surface is lowered by
    Ref<LandingStrip> runwayInfo;  // the water strip entered
    float orig_mass = 0;
    std::vector<Vector3> actionPoints, uplift;
    std::vector<float> forceFactor;
    bool gotStrip = false;

    static constexpr float kDefaultFloatHeight = 1;   // m, for a template with none

    static void Reflect(TypeBuilder<MyFloater>& t);

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The top face of water volume `water`, lowered by sea_height_mod.
    float WaterLevelOf(const Transform& water) const;
    // The body the float pushes: its own, else the one its collider belongs to.
    Rigidbody* Body() const;
    // Pushes the body at the buoyancy points for a water surface at `level`.
    void Buoyancy(float level);

    static bool IsWater(const Collider& c);

private:
    float UsableFloatHeight();
    void SizeWorkArrays();
    std::vector<Ref<Collider>> inside_;   // the water colliders the float is in
    bool stepWater_ = false;              // a water stay came in the last step
    float stepLevel_ = 0;                 // the highest surface of that step
    bool heightErrorShown_ = false;
};

}  // namespace pw
