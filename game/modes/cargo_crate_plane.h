// CargoCratePlane: the crate the cargo plane's bay carries. Loaded, it rides in the bay's holder
// with a kinematic body and a trigger collider; released, it leaves its parent, falls under physics
// with a solid collider and gets the bay's push as a force in its own axes. A crate that a plane
// template already holds in its bay counts as the bay's loaded crate from its start.
// Does not, so far: the plane cargo mode's landing check and the count of a lost crate.
#pragma once

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/cargo_crate_plane_link.h"

namespace pw {

class CargoCratePlane : public CargoCratePlaneLink {
public:
    bool hooked = true;
    bool release_check = false;

    static void Reflect(TypeBuilder<CargoCratePlane>& t) { PW_FIELD(t, hooked); }

    void Start() override;
    void ReleaseCrate(Vector3 frc) override;
};

}  // namespace pw
