// SkyFollower: the sky dome. Late in each frame it takes the x and z of the camera it follows and
// keeps its own height. ResizeMe (from the main camera controller, with the far clip of the
// farthest scenery camera) sets its scale on all three axes; a size of 0 or less would make the
// dome vanish or turn inside out, so it is one error line and the scale is kept.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class SkyFollower final : public Behaviour {
public:
    Ref<Transform> camera_t;
    Ref<Transform> flare_pos;  // not read
    Ref<Transform> sun_pos;    // not read

    static void Reflect(TypeBuilder<SkyFollower>& t) {
        PW_FIELD(t, camera_t);
        PW_FIELD(t, flare_pos);
        PW_FIELD(t, sun_pos);
        PW_MESSAGE(t, ResizeMe);
    }

    void LateUpdate() override;
    void ResizeMe(int Scale);
};

}  // namespace pw
