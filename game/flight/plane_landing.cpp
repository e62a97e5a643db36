// The plane's late step: runway alignment, engine sound, the player record, speeds, trails, the
// ground lock, landing and take-off detection and the radio signal with its warning.
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/flight/flight_scene.h"
#include "game/flight/landing_strip.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_smoother.h"

namespace pw {

// Gives 1 at the source, 0 at the edge of the range and negative values beyond it. With modifier 2
// and range 500, a distance of 900 leaves (1000 - 900) / 1000 = 0.1.
float PlaneRadioSignal(float modifier, float range, float distance) {
    float full = modifier * range;
    if (!(full > 0)) return 0;  // no range at all: the signal is lost
    return (full - distance) / full;
}

// Runway alignment and the sound switch work even while play is false; the rest waits for it. The
// speeds are read before the trails, the ground lock and the landing test, which all depend on
// them.
void PlaneController::LateUpdate() {
    App& app = GetApp();
    Transform& tr = GetTransform();
    if (kinematicTime > Clock()) {
        Quaternion q = Quaternion::Lerp(tr.Rotation(), runwayRotation, app.GetTime().deltaTime);
        if (q.IsFinite()) {
            tr.SetRotation(q);
            if (this_rigidbody) this_rigidbody->SetRotation(q);
        }
    }
    if (audioSource) audioSource->SetEnabled(app.GetTime().timeScale > 0.5f);
    if (!play) return;

    IFlightScene* scene = Scene();
    if (scene) scene->SetPlayerInfo(battery, float(life), batteryFull, float(maxLife));
    if (this_rigidbody) {
        actual_speed = this_rigidbody->Velocity().Magnitude();
        actual_speedAngular = this_rigidbody->AngularVelocity().Magnitude();
    }
    HandleTrail();
    if (rigid_lock) GroundLock(actual_speed);
    LandingStep();
    if (audioSource) {
        audioSource->pitch = PlaneEnginePitch(throttle, audio_max_pitch, isDrone);
        audioSource->volume = deton_check ? 0.0f : throttle * audio_max_vol;  // silent after the crash
    }
    RadioStep(scene);
}

// Either speed or spin can start the trail, but both must fall below their limits before it is
// shortened. The stop test comes last, so under a speed of 2 the trail is off even if spin has
// just started it.
void PlaneController::HandleTrail() {
    PlaneSmoother* s = planeSmoother.Get();
    if (!s) return;
    if (actual_speed > trail_MinSpeed && !s->trailOn) s->StartTrail();
    else if (s->trailOn && actual_speed < trail_MinSpeed && actual_speedAngular < trail_MinAngular) s->SlowTrail();
    if (actual_speedAngular > trail_MinAngular && !s->trailOn) s->StartTrail();
    if (actual_speed < 2) s->StopTrail();
}

// Take-off needs 26 late steps in a row at speed 3 or more and clear of ground and water, about
// 0.4 s at 60 frames a second. One step that fails the test starts the count again, so a bounce is
// not a take-off.
void PlaneController::LandingStep() {
    if (landed) {
        // A float plane running on water is not flying: taxiing fast on water is no take-off.
        if (actual_speed >= 3 && !grounded && !watered) {
            take_off_n += 1;
            if (take_off_n > 25) TakeOff();
        } else {
            take_off_n = 0;
        }
    } else {
        if (actual_speed < 1 && (onRunway || onWaterRunway)) LandCheck();
        else take_off_n = 0;
    }
}

void PlaneController::LandCheck() {
    Log::Info("PlaneController    >>>> LandCheck() <<<<");
    // For land_time_check after a take-off the landing is refused; LandingStep calls again while
    // the plane stands on the strip, so it is accepted once the time is up.
    if (Clock() > next_land_check) {
        landed = true;
        if (planeSmoother) planeSmoother->LandedReload();
        if (airstrip) airstrip->Landed();
    }
}

void PlaneController::TakeOff() {
    take_off_n = 0;
    landed = false;
    if (airstrip) airstrip->TakeOff();
    next_land_check = Clock() + land_time_check;
}

// Without a holder the distance counts as 0, which gives full signal for a positive range.
void PlaneController::RadioStep(IFlightScene* scene) {
    if (!scene) return;
    Transform* holder = scene->RadioHolder();
    float modifier = scene->RadioSignalModifier();
    float distance = holder ? Vector3::Distance(GetTransform().Position(), holder->Position()) : 0;
    radio_signal = modifier * float(radio_range) - distance;
    float normalised = PlaneRadioSignal(modifier, float(radio_range), distance);
    scene->SetRadioSignal(normalised);
    if (normalised < 0.2f) {
        // One warning for each drop below 0.2: the flag blocks repeats until the signal is back at
        // 0.2 or more.
        if (!signal_message_check) {
            scene->ShowRedMessage("WARNING : LOW SIGNAL", 4);
            ++lowSignalWarnings_;
            signal_message_check = true;
        }
    } else {
        signal_message_check = false;
    }
}

}  // namespace pw
