// PlaneMissile: a homing rocket (HomingMissile) with a jet-engine exhaust instead of a tail:
// Thrust(40) at launch, Thrust(0) at detonation, and no on-screen warning. It finds the scene hub
// (its sound bank) by the object "SceneController", as every missile does.
#pragma once

#include "game/combat/homing_missile.h"

namespace pw {

class JetEngineController;

class PlaneMissile : public HomingMissile {
public:
    Ref<JetEngineController> jet_engine;   // optional

    static void Reflect(TypeBuilder<PlaneMissile>& t);

protected:
    void OnLaunch() override;
    void OnDetonateStart() override;
};

}  // namespace pw
