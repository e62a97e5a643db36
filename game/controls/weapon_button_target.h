// WeaponButtonTarget: what the on-screen fire and auto-fire buttons drive on the aircraft's weapon
// system: the firing flag held while a fire button is down, and the automatic-fire toggle (which
// returns the new state). A component class, so the buttons keep a Ref to it; the weapon system
// derives from it and links the buttons (FireButton.Setup, AutoFireButton.Setup).
#pragma once

#include "engine/core/component.h"

namespace pw {

class WeaponButtonTarget : public Behaviour {
public:
    virtual void SetFiring(bool on) = 0;
    virtual bool AutoFire() = 0;
};

}  // namespace pw
