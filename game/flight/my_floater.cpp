/*
 * Turns water contacts into at most one buoyancy push per physics step. OnTriggerStay notes the
 * highest surface touched, and the next FixedUpdate uses up that note and calls Buoyancy, which
 * pushes at each action point. Enter and exit keep the list of volumes the float is in, so that
 * floating ends with the last of them.
 */
#include "game/flight/my_floater.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace pw {

void MyFloater::Reflect(TypeBuilder<MyFloater>& t) {
    PW_FIELD(t, floatHeight);
    PW_FIELD(t, bounceDamp);
    PW_FIELD(t, zDrag);
    PW_FIELD(t, action_points_pos);
    PW_FIELD(t, simple_force);
    PW_FIELD(t, isSimple);
    PW_FIELD(t, forceLerp);
    PW_FIELD(t, sea_height_mod);
    PW_FIELD(t, runwayInfo);
}

bool MyFloater::IsWater(const Collider& c) {
    return c.CompareTag("Water") || c.CompareTag("Landing_zone_water");
}

void MyFloater::SizeWorkArrays() {
    actionPoints.assign(action_points_pos.size(), Vector3());
    uplift.assign(action_points_pos.size(), Vector3());
    forceFactor.assign(action_points_pos.size(), 0.0f);
}

void MyFloater::Awake() {
    SizeWorkArrays();
    // Taken before any contact, because OnTriggerExit overwrites the body's mass and FixedUpdate
    // needs this value to bring it back.
    if (auto* own = GetComponent<Rigidbody>()) orig_mass = own->mass;
}

Rigidbody* MyFloater::Body() const {
    if (auto* own = GetComponent<Rigidbody>()) return own;
    if (auto* c = GetComponent<Collider>())
        if (Rigidbody* rb = c->AttachedRigidbody()) return rb;
    return GetComponentInParent<Rigidbody>();
}

float MyFloater::WaterLevelOf(const Transform& water) const {
    const Transform* parent = water.Parent();
    float parentScale = parent ? parent->LocalScale().y : 1.0f;
    return water.Position().y + water.LocalScale().y * parentScale * 0.5f - sea_height_mod;
}

float MyFloater::UsableFloatHeight() {
    // Buoyancy divides by this height, so zero or a negative value must not get through.
    if (floatHeight > 0) return floatHeight;
    if (!heightErrorShown_) {
        heightErrorShown_ = true;
        Log::Error("MyFloater: floatHeight " + std::to_string(floatHeight) + " on \"" + GetGameObject().name +
                   "\" is not above 0; using " + std::to_string(kDefaultFloatHeight) + " m");
    }
    return kDefaultFloatHeight;
}

void MyFloater::OnTriggerEnter(Collider& other) {
    if (!IsWater(other)) return;
    floating = true;
    if (std::find(inside_.begin(), inside_.end(), Ref<Collider>(&other)) == inside_.end()) inside_.push_back(&other);
}

void MyFloater::OnTriggerStay(Collider& other) {
    if (!IsWater(other)) return;
    floating = true;
    float level = WaterLevelOf(other.GetTransform());
    // The first stay of a step replaces the old level, later ones can only raise it.
    stepLevel_ = stepWater_ ? std::max(stepLevel_, level) : level;
    stepWater_ = true;
    if (other.CompareTag("Landing_zone_water")) {
        onWaterRunway = true;
        // The strip is looked up once per visit, even if the zone has none; leaving the zone
        // allows the next lookup.
        if (!gotStrip) {
            runwayInfo = other.GetGameObject().GetComponent<LandingStrip>();
            gotStrip = true;
        }
    }
}

void MyFloater::OnTriggerExit(Collider& other) {
    if (!IsWater(other)) return;
    // Also drops references to volumes that no longer exist, which would otherwise keep the float
    // floating.
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.Get() == &other; });
    if (other.CompareTag("Landing_zone_water")) {
        onWaterRunway = false;
        gotStrip = false;
    }
    if (!inside_.empty()) return;  // still in the other water volume
    floating = false;
    if (auto* own = GetComponent<Rigidbody>()) {
        own->drag = 0;
        own->mass = 0.01f;
        own->angularDrag = 0;
    }
}

// The stays of the last step are turned into one push here, before the next step.
void MyFloater::FixedUpdate() {
    if (!stepWater_) return;
    stepWater_ = false;
    if (auto* own = GetComponent<Rigidbody>()) {
        float k = Mathf::Clamp01(float(GetApp().GetTime().time));
        own->drag = Mathf::Lerp(own->drag, zDrag, k);
        own->angularDrag = Mathf::Lerp(own->angularDrag, zDrag, k);
        // From one second into the run k is 1, so drag and mass reach their water values in a
        // single step.
        own->mass = Mathf::Lerp(own->mass, orig_mass, k);
        own->isKinematic = false;
    }
    Buoyancy(stepLevel_);
}

void MyFloater::Buoyancy(float level) {
    waterLevel = level;
    Rigidbody* rb = Body();
    if (!rb || action_points_pos.empty()) return;
    if (actionPoints.size() != action_points_pos.size()) SizeWorkArrays();  // points changed after set-up
    auto* world = GetApp().GetSystem<PhysicsWorld>();
    Vector3 gravity = world ? world->Gravity() : Vector3{0, -9.81f, 0};
    float h = UsableFloatHeight();
    Transform& tr = GetTransform();
    bool own = rb == GetComponent<Rigidbody>();
    auto push = [&](size_t i) {
        Vector3 p = tr.Position() + tr.TransformDirection(action_points_pos[i]);
        actionPoints[i] = p;
        // With h 2 and the surface at 10, a point at 9 gets 1.5, one at 10 gets 1 and one at 12
        // gets 0.
        forceFactor[i] = 1 - (p.y - level) / h;
        // On a shared body the point's own velocity is used, since the plane's rotation moves it
        // differently from the centre.
        float vy = own ? rb->Velocity().y : rb->GetPointVelocity(p).y;
        // Rising reduces the push and sinking adds to it: factor 1.5, 2 m/s upward and bounceDamp
        // 0.1 leave 1.3 times gravity.
        uplift[i] = -gravity * (forceFactor[i] - vy * bounceDamp) * simple_force;
        return p;
    };
    if (isSimple) {
        Vector3 p = push(0);
        rb->AddForceAtPosition(uplift[0], p);
        return;
    }
    // Fades in over the first 1 / forceLerp seconds of the run (the slerp from zero to the force
    // keeps its direction and scales its length).
    float fade = Mathf::Clamp01(float(GetApp().GetTime().time) * forceLerp);
    for (size_t i = 0; i < action_points_pos.size(); ++i) {
        Vector3 p = push(i);
        if (forceFactor[i] > 0) rb->AddForceAtPosition(uplift[i] * fade, p);
    }
}

}  // namespace pw
