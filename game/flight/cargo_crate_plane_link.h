// CargoCratePlaneLink: what the cargo bay asks of the crate it carries (the plane cargo mode's
// CargoCratePlane derives from it): its release with a push. A component class, so the bay keeps a
// Ref to the loaded crate's controller.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace pw {

class CargoCratePlaneLink : public Behaviour {
public:
    // Lets the crate go from the bay and pushes it with `frc`, a force in the crate's own axes.
    virtual void ReleaseCrate(Vector3 frc) = 0;
};

}  // namespace pw
