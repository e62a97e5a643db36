// The plane's damage: impacts wear down structure points per part (contacts, water entry,
// propeller strikes), weapon hits wear down multiplayerLife, and the crash happens once.
#include <cmath>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/flight/flight_scene.h"
#include "game/flight/plane_controller.h"

namespace pw {

namespace {

// A number as the log shows it: shortest form, no trailing zeros.
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Points an impact of `strength` takes: truncated toward zero; a strength that is not a number
// takes none, and one beyond any plane's points takes a million (the sums stay within an int).
int ImpactPoints(float strength) {
    constexpr float Most = 1e6f;
    if (std::isnan(strength)) return 0;
    return int(std::trunc(std::fmax(-Most, std::fmin(Most, strength))));
}

}  // namespace

// The visual body, by name: it may be missing or ignore the call.
static void ToVisual(PlaneController& p, MessageId name) {
    if (p.smoothedPlane) p.smoothedPlane->GetGameObject().SendMessage(name);
}
static void ToVisual(PlaneController& p, MessageId name, int value) {
    if (p.smoothedPlane) p.smoothedPlane->GetGameObject().SendMessage(name, value);
}

void PlaneController::OnCollisionEnter(const Collision& c) {
    if (c.contacts.empty()) return;
    if (c.gameObject && c.gameObject->Layer() == weapon_layer) {
        // Projectiles deal their damage by message.
        Log::Info("PlaneController   contact with the weapon layer ignored: '" + c.gameObject->name + "'");
        return;
    }
    Vector3 n;
    for (const ContactPoint& p : c.contacts) n += p.normal;
    n = n.Normalized();
    // A contact from below, within about 25.8 degrees of the plane's up axis: landing, rolling,
    // a soft touch.
    if (Vector3::Dot(GetTransform().Up(), n) > 0.9f && !waterOnly) return;
    lastCollision.recorded = true;
    lastCollision.colliderName = c.gameObject ? c.gameObject->name : std::string();
    lastCollision.relativeVelocity = c.relativeVelocity;

    const Collider* first = c.contacts[0].thisCollider;
    int part = -1;
    if (first) {
        if (first == wing_coll_left.Get()) part = 1;
        else if (first == wing_coll_right.Get()) part = 2;
        else if (first == tail_coll.Get()) part = 3;
        else if (first == main_coll.Get()) part = 0;
    }
    if (part < 0) {
        if (isVtol && first)
            for (size_t j = 0; j < vtol_colliders.size(); ++j)
                if (vtol_colliders[j].Get() == first) Hit(int(j) + 1, 200);
        return;
    }
    Hit(part, c.relativeVelocity.Magnitude());
}

void PlaneController::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().CompareTag("Water") && (!canLandOnWater || water_crash)) WaterEnter(0);
}

void PlaneController::Hit(int part, float strength) {
    if (!isStarted) return;  // contacts while the vehicle settles at the start do no harm
    if (part < 0 || size_t(part) >= parts_resistance.size()) {
        Log::Error("PlaneController: hit on part " + std::to_string(part) + " ignored: the plane has " +
                   std::to_string(parts_resistance.size()) + " parts");
        return;
    }
    int s = ImpactPoints(strength);
    life -= s;
    parts_resistance[size_t(part)] -= s;
    if (part == 3 && !parts_resistance.empty()) parts_resistance[0] -= s;  // the tail carries the body
    if (lastCollision.recorded)
        Log::Info("Plane object hit: '" + lastCollision.colliderName + "' part affected: " + std::to_string(part) +
                  " strength: " + Num(strength) + " life: " + std::to_string(life));

    if (part != 0 && parts_resistance[size_t(part)] < 1) {
        if (size_t(part) >= colliders.size()) {
            Log::Error("PlaneController: part " + std::to_string(part) + " has no collider listed (" +
                       std::to_string(colliders.size()) + " colliders); it cannot break off");
        } else if (Collider* col = colliders[size_t(part)].Get()) {
            // Gone for the rest of this frame's steps too, and never broken twice.
            col->SetEnabled(false);
            Destroy(col);
            colliders[size_t(part)] = Ref<Collider>();
            ToVisual(*this, "DestroyPart", part);
            Rigidbody* rb = this_rigidbody.Get();
            if (part == 1 || part == 2) {
                drag.y /= 10;
                regDrag.y /= 10;
                if (rb) rb->AddTorque({0, 0, 60});
                drag.x /= 5;
                regDrag.x /= 5;
            } else if (part == 3) {
                engine_on = false;
                engineForce = 0;
                drag.y /= 10;
                regDrag.y /= 10;
                if (rb) rb->AddTorque({-80, 0, 5});
                rudder = 0;
            }
            ToVisual(*this, "DestroyPlane");
            Detonate();
        }
    } else if (parts_resistance[0] <= 0) {
        engine_on = false;
        engineForce = 0;
        ToVisual(*this, "DestroyPart", 3);
        Detonate();
        ToVisual(*this, "DestroyPlane");
    }
    if (IFlightScene* scene = Scene()) scene->UpdateDamage(float(life), float(maxLife));
}

void PlaneController::WaterEnter(int part) {
    water_crash = true;
    float speed = this_rigidbody ? this_rigidbody->Velocity().Magnitude() : actual_speed;
    Hit(part, speed);
}

void PlaneController::Detonate() {
    if (deton_check) return;
    deton_check = true;
    for (auto& w : wheels)
        if (w) w->GetGameObject().SetActive(false);
    if (audioSource) audioSource->volume = 0;
    if (IFlightScene* scene = Scene()) {
        scene->Crash();
        scene->OnScreenMessage("CRASH !!!");
        if (GameObject* mode = scene->GameModeRoot()) mode->SendMessage("Crash");
    }
}

// ---- weapon hits ----

bool PlaneController::WeaponHitAllowed(float dmg) {
    if (!std::isfinite(dmg)) {
        Log::Error("PlaneController: a weapon hit of " + Num(dmg) + " ignored: not a number of points");
        return false;
    }
    // Before the start hold is released a run-out pool could never end in the crash (impacts do
    // nothing yet) and would leave the plane deaf to every later hit.
    if (!isStarted) {
        Log::Info("PlaneController   weapon hit ignored: the run has not started");
        return false;
    }
    return true;
}

void PlaneController::TakeWeaponDamage(float dmg, float smokeBelow) {
    multiplayerLife -= dmg;
    if (multiplayerLife > 0 && multiplayerLife < smokeBelow) {
        ToVisual(*this, "HandleSmokeDamage");
        FlightDamage();
    }
    if (multiplayerLife <= 0) {
        multiplayer_dead = true;
        Hit(0, 999);
    }
}

void PlaneController::Hit(float dmg) {
    Log::Info("PlaneController       simple Hit(dmg = " + Num(dmg) + ")   ");
    if (multiplayer_dead || safe_area || !WeaponHitAllowed(dmg)) return;
    TakeWeaponDamage(dmg, starting_multiplayer_life * 0.5f - 1);
}

void PlaneController::MultiplayerBulletHit(int s_id, int dmg, int pt) {
    (void)s_id;  // the kill report to the match comes with the two-player visual body
    (void)pt;
    if (multiplayer_dead) return;
    Log::Info(std::string("PlaneController MultiplayerBulletHit()     safe_area = ") + (safe_area ? "True" : "False"));
    if (safe_area || !WeaponHitAllowed(float(dmg))) return;
    TakeWeaponDamage(float(dmg), starting_multiplayer_life * 0.5f);
}

void PlaneController::FlightDamage() {
    if (flightDamage_on) return;
    flightDamage_on = true;
    engineForce = start_engineForce * 0.7f;
    audio_max_pitch = start_audio_max_pitch * 0.7f;
}

void PlaneController::RepairFlightDamage() {
    if (!flightDamage_on) return;
    flightDamage_on = false;
    engineForce = start_engineForce;
    audio_max_pitch = start_audio_max_pitch;
}

void PlaneController::ResetMultiplayerLife() {
    multiplayerLife = starting_multiplayer_life;
    ToVisual(*this, "TurnSmokeDamage");
    RepairFlightDamage();
}

}  // namespace pw
