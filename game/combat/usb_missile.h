// UsbMissile: the launcher's homing rocket (HomingMissile) with a particle tail, on from the
// launch to the end of its thrust (or its detonation), and the red on-screen warning
// "Missile Warning !! " for 2 s at launch.
#pragma once

#include "game/combat/homing_missile.h"

namespace pw {

class UsbMissile : public HomingMissile {
public:
    Ref<ParticleSystem> tail_particles;   // optional

    static void Reflect(TypeBuilder<UsbMissile>& t);

protected:
    void OnLaunch() override;
    void OnBurnout() override;
    void OnDetonated() override;
};

}  // namespace pw
