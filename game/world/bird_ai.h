// BirdAi: an AI bird. It waits for its waypoint source (the nearest AiTargetController unless
// given), then flies to a random safe point of its area, through the waypoints of a group in order,
// to another safe point with a new group (never the same one), and so on. A mind shuffler changes
// its turn rate and arrival distance at random moments and skips a waypoint one time in ten; a
// 10 s watchdog (per waypoint) and a 15 s one (per safe point) move it on when it does not arrive.
// Three ray sensors see obstacles ahead (the full scan only when the centre ray is blocked): it
// evades towards a free side sensor or climbs. It glides (the "glide" clip) above its waypoint and
// flaps ("idle") level or below. "Hit" with an amount, or a contact (the relative speed as damage),
// takes life; at 0 it dies and falls under gravity. Its animation runs only while it is visible
// (BirdRenderer). Random draws come from the App's seeded generator.
//
// Guarded: with fewer than two groups the new-group draw keeps the only group and ends (it looped
// for ever); with no group or no safe point the bird stands still (one line); only the latest
// waypoint watchdog and the latest safe-point watchdog act (an older one fired after a newer change
// and skipped a waypoint); a zero heading keeps the current rotation.
// The side of an obstacle: the signed horizontal angle from the forward axis to the target, in
// degrees, negative on the side where sensor 0 sits.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "game/world/ai_target_controller.h"

namespace pw {

class ParticleSystem;
class Renderer;

class BirdAi final : public Behaviour {
public:
    struct ReactiveSensor {
        Ref<Transform> pos;  // ray origin; its local x axis is the ray
        int state = 0;       // 1 blocked, 0 free (last full scan)
        static void Reflect(TypeBuilder<ReactiveSensor>& t) {
            PW_FIELD(t, pos);
            PW_FIELD(t, state);
        }
    };
    struct ReactiveBrain {
        float sensor_range = 10;       // m
        float update_time = 0.2f;      // s between checks
        std::vector<ReactiveSensor> sensors;  // 0 one side, 1 centre, 2 the other side
        float reactive_trgt_dist = 10; // m
        float reactive_tgt_time = 1;   // s
        static void Reflect(TypeBuilder<ReactiveBrain>& t) {
            PW_FIELD(t, sensor_range);
            PW_FIELD(t, update_time);
            PW_FIELD(t, sensors);
            PW_FIELD(t, reactive_trgt_dist);
            PW_FIELD(t, reactive_tgt_time);
        }
    };

    // ---- scene data ----
    int bird_id = 0;
    ReactiveBrain reactive_brain;
    float flight_speed = 10, glide_speed = 8, climb_speed = 4;  // m/s
    float life = 10;
    bool aggressive_behaviour = false;  // not read
    Vector2 sound_time_range{5, 15};    // s
    Ref<ParticleSystem> plume_emitter;
    LayerMask collMask = LayerMask::DefaultRaycast();
    bool canDie = true;                 // not read
    float rot_speed = 1;
    AiTargetInfo trgt;
    AiTargetGroup actual_trgt_group;
    int next_group = 0;
    Ref<AiTargetController> target_controller;
    int trgt_area = 0;
    int ai_type = 0;                    // not read
    Ref<Renderer> this_renderer;        // not read
    Vector2 mind_shuffler_times{3, 8};  // s

    // ---- run-time ----
    bool dead = false;
    Vector3 emergency_target_pos;
    bool emergency = false;
    float min_trgt_dist = 5;
    float actual_dist = 0;
    Ref<Transform> this_transform;
    Vector3 real_tgt_pos;
    bool glideOn = false, regOn = false;
    bool safe_flight_mode = false;
    float wanted_speed = 0, prev_speed = 0;
    int emergency_level = 0;
    std::vector<Vector3> fwds = std::vector<Vector3>(3);
    float angle = 0;
    bool climbing = false;
    int reg_target_check = 0, safe_flight_check = 0;
    int trgt_dice = 0, next_safe_dice = 0, dice1 = 0;
    bool detect_check = false;
    float wanted_climb_speed = 0;

    static void Reflect(TypeBuilder<BirdAi>& t);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

    void Hit(float dmg);
    void MyBecameVisible();
    void MyBecameInvisible();
    void MindShuffler();
    void ChangeTarget();
    void ObstacleCheck();
    // The side angle of the evasion decision (see above).
    float SideAngle() const;

    AiTargets* Area() const;

private:
    Routine StartCR();
    Routine NewGroupDraw();
    Routine RegularWatchdog(int generation);
    Routine SafeWatchdog(int generation);
    Routine Hold();
    Routine Plume();
    void FlightControl(float dt);
    void Move(float dt);
    void Call();
    void SetClip(bool glide);
    void Climb(float idleSpeed);

    float reactive_timer = 0;
    double sound_time_next = 0, mindShuffler_next_time = 0, reactive_tgt_realTime = 0;
    int regGeneration_ = 0, safeGeneration_ = 0;
    bool running_ = false;  // the start routine has run its set-up
};

}  // namespace pw
