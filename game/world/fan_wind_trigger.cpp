/*
 * Turns each stay event of a player collider into a force and a torque on its rigid body. The
 * checks run in order: fan state, tag, distance factor, line test, then body; the distance and
 * factor are stored before the last two, so LastDistance and LastFactor are updated even when no
 * push follows.
 */
#include "game/world/fan_wind_trigger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/rigidbody.h"
#include "game/world/fan_controller.h"

namespace pw {

float FanWindTrigger::WindFactor(float maxDist, float dist) {
    // Written as a negated comparison so that a NaN reach is rejected too, and a reach of 0 never
    // becomes a divisor.
    if (!(maxDist > 0) || !std::isfinite(maxDist) || !std::isfinite(dist)) return 0;
    // With a reach of 20, a distance of 5 gives 0.75, while 25 gives -0.25, which the clamp raises
    // to 0.
    return std::clamp((maxDist - dist) / maxDist, 0.0f, 1.0f);
}

void FanWindTrigger::OnTriggerStay(Collider& other) {
    FanController* fan = fanController.Get();
    if (!fan || !fan->bladesOn || !fan->ms) return;
    GameObject& target = other.GetGameObject();
    if (!target.CompareTag("Player")) return;

    const Vector3 targetPos = target.GetTransform().Position();
    dist_ = (targetPos - GetTransform().Position()).Magnitude();
    rel_dist_ = WindFactor(maxDist, dist_);
    if (GetApp().GetLog().DebugBuild())
        Log::Debug("FanWinTrigger      dist : " + std::to_string(dist_) + " rel_dist : " + std::to_string(rel_dist_));

    const Vector3 from = ray_check ? ray_check->Position() : GetTransform().Position();
    RaycastHit hit;
    if (!Physics::Linecast(from, targetPos, hit, {layerMask})) return;

    Rigidbody* rb = other.AttachedRigidbody();
    if (!rb) return;
    dir_ = GetTransform().Forward();
    rb->AddForce(dir_ * (fan->windPower * rel_dist_));
    rb->AddTorque(fan->windTorque * rel_dist_);
}

}  // namespace pw
