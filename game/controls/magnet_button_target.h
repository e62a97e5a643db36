// MagnetButtonTarget: what the on-screen magnet buttons drive: the cargo hook's magnet cycle. A
// component class, so the buttons keep a Ref to it; the cargo hook derives from it and the HUD links
// the buttons (MagnetButton.Setup).
#pragma once

#include "engine/core/component.h"

namespace pw {

class MagnetButtonTarget : public Behaviour {
public:
    virtual void MagnetButton() = 0;
};

}  // namespace pw
