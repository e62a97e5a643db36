/*
 * Steers a bird between waypoints with a per-frame loop and a few coroutines that share its state.
 * StartCR finds a waypoint source, waits until it is ready and sets running_, which lets Update
 * work. Update picks the goal, either the current waypoint or an emergency point set by
 * ObstacleCheck; FlightControl then eases the speed and Move turns and shifts the bird.
 * ChangeTarget steps through the group and hands over to NewGroupDraw at its end, while counters
 * and generation numbers tell the watchdogs whether a change came in the meantime. Once dead is
 * set, Update does nothing more.
 */
#include "game/world/bird_ai.h"

#include <limits>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

void BirdAi::Reflect(TypeBuilder<BirdAi>& t) {
    PW_FIELD(t, bird_id);
    PW_FIELD(t, reactive_brain);
    PW_FIELD(t, flight_speed);
    PW_FIELD(t, glide_speed);
    PW_FIELD(t, climb_speed);
    PW_FIELD(t, life);
    PW_FIELD(t, aggressive_behaviour);
    PW_FIELD(t, sound_time_range);
    PW_FIELD(t, plume_emitter);
    PW_FIELD(t, collMask);
    PW_FIELD(t, canDie);
    PW_FIELD(t, rot_speed);
    PW_FIELD(t, trgt);
    PW_FIELD(t, actual_trgt_group);
    PW_FIELD(t, next_group);
    PW_FIELD(t, target_controller);
    PW_FIELD(t, trgt_area);
    PW_FIELD(t, ai_type);
    PW_FIELD(t, this_renderer);
    PW_FIELD(t, mind_shuffler_times);
    t.Message("Hit", &BirdAi::Hit);
    PW_MESSAGE(t, MyBecameVisible);
    PW_MESSAGE(t, MyBecameInvisible);
}

AiTargets* BirdAi::Area() const { return target_controller ? target_controller->Area(trgt_area) : nullptr; }

// ---- start ----

void BirdAi::Start() { StartCoroutine(StartCR()); }

Routine BirdAi::StartCR() {
    // Overwrites the reflected field, so a life value set in the scene does not survive the start.
    life = 10;
    if (!target_controller) {
        float best = std::numeric_limits<float>::infinity();
        Vector3 me = GetTransform().Position();
        for (AiTargetController* c : GetApp().FindObjectsOfType<AiTargetController>()) {
            float d = (c->GetTransform().Position() - me).SqrMagnitude();
            if (d < best) {
                best = d;
                target_controller = c;
            }
        }
    }
    this_transform = &GetTransform();
    if (!target_controller) {
        Log::Warning("BirdAi " + GetGameObject().Path() + ": no AiTargetController in the scene; the bird stands still");
        co_return;
    }
    while (!target_controller || !target_controller->ready) co_await NextFrame();
    if (auto* anim = GetComponent<Animation>()) {
        anim->wrapMode = WrapMode::Loop;
        if (auto* s = anim->GetState("idle")) s->speed = 0.6f;
        if (auto* s = anim->GetState("glide")) s->speed = 0.06f;
    }
    // The first target is a safe point, so the first arrival has to take ChangeTarget's safe
    // branch, which leads to the group's first waypoint.
    safe_flight_mode = true;
    running_ = true;
    StartCoroutine(NewGroupDraw());
}

Routine BirdAi::NewGroupDraw() {
    AiTargets* a = Area();
    if (!a || a->groups.empty() || a->safe_trgts.empty()) {
        Log::Warning("BirdAi " + GetGameObject().Path() + ": area " + std::to_string(trgt_area) +
                     " has no waypoint group or no safe point; the bird keeps its target");
        co_return;
    }
    Random& rnd = GetApp().GetRandom();
    if (a->groups.size() < 2) {
        trgt_dice = 0;  // the only group: drawing another would never end
    } else {
        // Compares a list index with the current group's id, so a group's id has to equal its
        // place in the list for the draw to exclude it. With group 1 current, a roll of 1 draws
        // again on the next frame and a roll of 2 ends the loop.
        while (trgt_dice == actual_trgt_group.id) {
            trgt_dice = rnd.Range(0, int(a->groups.size()));
            co_await NextFrame();
            // Other code ran during the wait, so the area and its sizes are read again before the
            // dice is used as an index.
            a = Area();
            if (!a || a->groups.size() < 2 || a->safe_trgts.empty()) co_return;
        }
    }
    if (trgt_dice < 0 || trgt_dice >= int(a->groups.size())) co_return;
    next_group = trgt_dice;
    // The group is kept by value; ChangeTarget reads the waypoints from this member and does not
    // go back to the area.
    actual_trgt_group = a->groups[size_t(trgt_dice)];
    next_safe_dice = rnd.Range(0, int(a->safe_trgts.size()));
    trgt = a->safe_trgts[size_t(next_safe_dice)];
}

// ---- each frame ----

void BirdAi::Update() {
    // Covers the time before set-up ends, a first draw that found no target, and death, after
    // which physics alone moves the body.
    if (dead || !running_ || !trgt.pos) return;
    float dt = Time::DeltaTime();
    double now = Time::Now();
    reactive_timer += dt;
    if (now > mindShuffler_next_time) MindShuffler();
    if (reactive_timer > reactive_brain.update_time) {
        reactive_timer = 0;
        ObstacleCheck();
    }
    if (!trgt.pos) return;  // a change of target may have left none
    real_tgt_pos = emergency ? emergency_target_pos : trgt.pos->Position();
    if (sound_time_next < now) Call();
    actual_dist = (real_tgt_pos - GetTransform().Position()).Magnitude();
    // Within the arrival distance the speed is left as it was and Move still runs, so the bird
    // flies on through the point. Reaching an emergency point only ends the emergency; the
    // waypoint stays the same.
    if (actual_dist > min_trgt_dist)
        FlightControl(dt);
    else if (emergency)
        emergency = false;
    else
        ChangeTarget();
    Move(dt);
}

void BirdAi::MindShuffler() {
    Random& rnd = GetApp().GetRandom();
    mindShuffler_next_time = Time::Now() + rnd.Range(mind_shuffler_times.x, mind_shuffler_times.y);
    rot_speed = rnd.Range(0.2f, 1.3f);
    dice1 = rnd.Range(0, 10);
    min_trgt_dist = float(rnd.Range(2, 14));
    // One of the ten values from 0 to 9 triggers the skip. This can leave trgt without a position,
    // which is why Update tests it again afterwards.
    if (dice1 == 5) ChangeTarget();
}

// Moves to the next leg: from a safe point to the group's first waypoint, from a waypoint to the
// one after it, and from the last waypoint to a newly drawn group and safe point. Raising the
// counters tells a waiting watchdog that the bird has moved on.
void BirdAi::ChangeTarget() {
    if (safe_flight_mode) {
        ++reg_target_check;
        ++safe_flight_check;
        safe_flight_mode = false;
        // An empty group yields a default target rather than an access to a missing first element.
        trgt = actual_trgt_group.trgts.empty() ? AiTargetInfo{} : actual_trgt_group.trgts.front();
        return;
    }
    int last = int(actual_trgt_group.trgts.size()) - 1;
    // Uses the waypoint's id as its index in the group. With 4 waypoints last is 3, so id 2 leads
    // to entry 3 and id 3 falls through to the safe flight; an empty group gives last = -1 and
    // falls through too.
    if (trgt.id >= 0 && trgt.id < last) {
        ++reg_target_check;
        trgt = actual_trgt_group.trgts[size_t(trgt.id + 1)];
        StartCoroutine(RegularWatchdog(++regGeneration_));
        return;
    }
    StartCoroutine(SafeWatchdog(++safeGeneration_));
    safe_flight_mode = true;
    ++reg_target_check;
    StartCoroutine(NewGroupDraw());
}

// Only the latest of each watchdog acts: an older one would move the bird on after a newer change.
Routine BirdAi::RegularWatchdog(int generation) {
    // ChangeTarget raises this count before it starts the watchdog, so clearing it here means a
    // nonzero value after the wait can only come from a later change.
    reg_target_check = 0;
    co_await Wait(10.0);
    if (generation == regGeneration_ && reg_target_check == 0) ChangeTarget();
}

// Draws a new group and safe point if the bird is still on its safe flight after 15 s; the mode
// test stops it from replacing a waypoint already being flown to.
Routine BirdAi::SafeWatchdog(int generation) {
    safe_flight_check = 0;
    co_await Wait(15.0);
    if (generation == safeGeneration_ && safe_flight_check == 0 && safe_flight_mode) StartCoroutine(NewGroupDraw());
}

// ---- flight ----

void BirdAi::SetClip(bool glide) {
    // The two flags remember the running clip so that a cross-fade starts only on a change,
    // although FlightControl calls this every frame. Both are false at first, so the first call
    // always starts one.
    auto* anim = GetComponent<Animation>();
    if (glide && !glideOn) {
        if (anim) anim->CrossFade("glide");
        glideOn = true;
        regOn = false;
    } else if (!glide && !regOn) {
        if (anim) anim->CrossFade("idle");
        regOn = true;
        glideOn = false;
    }
}

static void IdleSpeed(Component& c, float v) {
    if (auto* anim = c.GetComponent<Animation>())
        if (auto* s = anim->GetState("idle")) s->speed = v;
}

// Eases the speed toward the value for the current mode by a share dt of the gap: from 0 toward 10
// with dt 0.02 it becomes 0.2, then 0.396. Height is compared with the waypoint, not with an
// emergency point.
void BirdAi::FlightControl(float dt) {
    prev_speed = wanted_speed;
    float y = GetTransform().Position().y, ty = trgt.pos->Position().y;
    if (!climbing && y > ty) {
        SetClip(true);
        wanted_speed = Mathf::Lerp(prev_speed, glide_speed, dt);
    } else if (!climbing) {
        SetClip(false);
        IdleSpeed(*this, 0.6f);
        wanted_speed = Mathf::Lerp(prev_speed, flight_speed, dt);
    } else {
        SetClip(false);
        // A climb slows forward flight to a ninth, about 1.1 m/s for a flight speed of 10, so that
        // the bird rises more than it advances.
        wanted_speed = Mathf::Lerp(prev_speed, flight_speed / 9, dt);
        IdleSpeed(*this, 1.0f);
    }
}

void BirdAi::Move(float dt) {
    Transform& t = GetTransform();
    Vector3 pos = t.Position();
    if (emergency && climbing && pos.y < real_tgt_pos.y) {
        // Rises until the bird is level with the emergency point; the next branch then ends both
        // the climb and the emergency, which makes the waypoint the goal again on the next frame.
        wanted_climb_speed = climb_speed;
    } else if (climbing && pos.y >= real_tgt_pos.y) {
        wanted_climb_speed = 0;
        climbing = false;
        emergency = false;
        IdleSpeed(*this, 0.6f);
    }
    Vector3 heading = real_tgt_pos - pos;
    // A goal at the bird's own position gives no direction: keep the rotation.
    Quaternion wanted = heading.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(heading, Vector3::Up()) : t.Rotation();
    // The rotation is held during a climb, since facing a goal high above would pitch the bird
    // upward and tilt the axes that the translation below uses.
    if (!climbing) t.SetRotation(Quaternion::Lerp(t.Rotation(), wanted, dt * rot_speed));
    t.Translate(Vector3(0, wanted_climb_speed * dt, wanted_speed * dt), Space::Self);
}

// ---- obstacles ----

float BirdAi::SideAngle() const {
    const Transform& t = GetTransform();
    // Measures against the waypoint even during an emergency, so that evasion favours the side the
    // bird wants to go to anyway.
    Vector3 target = trgt.pos ? trgt.pos->Position() : real_tgt_pos;
    Vector3 fwd = t.Forward(), dir = target - t.Position();
    fwd.y = 0;
    dir.y = 0;
    // A vertical direction has no horizontal angle; the 0 returned here makes ObstacleCheck choose
    // a climb.
    if (fwd.SqrMagnitude() < 1e-8f || dir.SqrMagnitude() < 1e-8f) return 0;
    float a = Vector3::SignedAngle(fwd, dir, Vector3::Up());  // positive to the right
    const auto& sensors = reactive_brain.sensors;
    if (!sensors.empty() && sensors[0].pos &&
        Vector3::Dot(sensors[0].pos->Position() - t.Position(), t.Right()) > 0)
        a = -a;  // sensor 0 on the right: that side is the negative one
    return a;
}

// Needs a centre sensor with a position and a fresh fwds[1], both of which ObstacleCheck provides.
// With the default distance of 10, a sensor at height 20 gives a goal at height 30, 5 m along its
// ray.
void BirdAi::Climb(float idleSpeed) {
    climbing = true;
    const auto& centre = reactive_brain.sensors[1];
    emergency_target_pos = centre.pos->Position() + Vector3(0, reactive_brain.reactive_trgt_dist, 0) + fwds[1] * 5.0f;
    IdleSpeed(*this, idleSpeed);
}

void BirdAi::ObstacleCheck() {
    auto& sensors = reactive_brain.sensors;
    if (sensors.size() < 3 || !sensors[1].pos) return;
    QueryFilter filter{collMask, QueryTriggerInteraction::Ignore};  // triggers are no obstacles
    RaycastHit hit;
    Transform& centre = *sensors[1].pos;
    if (!Physics::Raycast(centre.Position(), centre.Right(), hit, reactive_brain.sensor_range, filter)) {
        // A clear centre ray does not end the emergency at once: the hold time since the last
        // blocked scan must have passed, and no Hold may be running. This keeps the bird from
        // turning straight back into the obstacle.
        if (emergency && !detect_check && Time::Now() > reactive_tgt_realTime) {
            emergency = false;
            climbing = false;
            StartCoroutine(Hold());
        }
        return;
    }
    emergency_level = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (!sensors[i].pos) {
            // A sensor without a position counts as blocked, so evade, which requires state 0,
            // never reads its missing transform.
            sensors[i].state = 1;
            ++emergency_level;
            continue;
        }
        fwds[i] = sensors[i].pos->Right();
        sensors[i].state = Physics::Raycast(sensors[i].pos->Position(), fwds[i], hit, reactive_brain.sensor_range, filter) ? 1 : 0;
        emergency_level += sensors[i].state;
    }
    emergency = true;
    // Each blocked scan moves the deadline forward, so the time counts from the last sighting.
    reactive_tgt_realTime = Time::Now() + reactive_brain.reactive_tgt_time;
    if (emergency_level == 3) {
        Climb(1.0f);
        return;
    }
    angle = SideAngle();
    auto evade = [&](size_t i) {
        emergency_target_pos = sensors[i].pos->Position() + fwds[i] * reactive_brain.reactive_trgt_dist;
    };
    // A target nearly straight ahead favours neither side, so the bird climbs. At -20 it evades
    // along sensor 0 and at 20 along sensor 2, but climbs if that sensor is blocked, even when the
    // opposite one is free.
    if (angle > -3 && angle < 3)
        Climb(1.5f);
    else if (angle < -3 && sensors[0].state == 0)
        evade(0);
    else if ((angle >= 3 || angle == -3) && sensors[2].state == 0)
        evade(2);
    else
        Climb(1.5f);
}

// For 2 s after an emergency ends on a clear ray, detect_check bars ObstacleCheck from ending
// another one that way.
Routine BirdAi::Hold() {
    detect_check = true;
    co_await Wait(2.0);
    detect_check = false;
}

// ---- call, damage, looks ----

void BirdAi::Call() {
    Random& rnd = GetApp().GetRandom();
    sound_time_next = Time::Now() + rnd.Range(sound_time_range.x, sound_time_range.y);
    if (auto* audio = GetComponent<AudioSource>()) audio->Play();
}

void BirdAi::Hit(float dmg) {
    life -= dmg;
    // Also moves the next timed call back, since Call draws a new time whenever it plays.
    Call();
    if (life > 0) return;
    dead = true;
    if (auto* rb = GetComponent<Rigidbody>()) {
        // Update stops steering once dead is set, so the body must be handed to physics here in
        // order to fall.
        rb->useGravity = true;
        rb->isKinematic = false;
    }
}

void BirdAi::OnCollisionEnter(const Collision& c) {
    // Keeps the contacts of the falling body from causing more damage, calls or plumes.
    if (dead) return;
    // From a life of 10, three contacts at 4 m/s leave 6, 2 and -2, so the third kills.
    Hit(c.relativeVelocity.Magnitude());
    if (plume_emitter) {
        ParticleSystemExtensions::Emit(plume_emitter.Get(), true);
        StartCoroutine(Plume());
    }
}

Routine BirdAi::Plume() {
    co_await Wait(3.0);
    // The emitter is tested again because it may have gone during the 3 s wait.
    if (plume_emitter) ParticleSystemExtensions::Emit(plume_emitter.Get(), false);
}

void BirdAi::MyBecameVisible() {
    if (auto* anim = GetComponent<Animation>()) anim->SetEnabled(true);
}

void BirdAi::MyBecameInvisible() {
    if (auto* anim = GetComponent<Animation>()) anim->SetEnabled(false);
}

}  // namespace pw
