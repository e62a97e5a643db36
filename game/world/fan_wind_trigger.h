// FanWindTrigger: the wind volume of a fan (a trigger collider; its forward axis is the wind's
// direction). Each physics step, while its fan runs with the blades on, every collider tagged
// "Player" staying inside is pushed along the forward axis with the fan's power and torque times
// a factor that falls linearly from 1 at the volume's origin to 0 at `maxDist`, but only when the
// line from `ray_check` to that collider's object hits something on `layerMask`. Beyond `maxDist`
// the factor stays 0: the wind never pulls. A body with several such colliders in the volume is
// pushed once per collider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class FanController;

class FanWindTrigger final : public Behaviour {
public:
    Ref<FanController> fanController;
    float maxDist = 0;            // metres: where the wind reaches zero
    Ref<Transform> ray_check;     // origin of the line test (this volume's origin when empty)
    LayerMask layerMask;

    static void Reflect(TypeBuilder<FanWindTrigger>& t) {
        PW_FIELD(t, fanController);
        PW_FIELD(t, maxDist);
        PW_FIELD(t, ray_check);
        PW_FIELD(t, layerMask);
    }

    void OnTriggerStay(Collider& other) override;

    // The share of the fan's power at `dist` metres from the origin: 1 there, 0 at `maxDist` and
    // beyond; 0 for a `maxDist` of 0 or less (a volume with no reach), or any value not finite.
    static float WindFactor(float maxDist, float dist);

    float LastDistance() const { return dist_; }
    float LastFactor() const { return rel_dist_; }

private:
    float dist_ = 0;
    float rel_dist_ = 0;
    Vector3 dir_;
};

}  // namespace pw
