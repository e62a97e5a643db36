// Landing_strip_collider: marks a collider as part of a strip (`this_strip`); scene data only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/landing_strip.h"

namespace pw {

class Landing_strip_collider : public Behaviour {
public:
    Ref<LandingStrip> this_strip;

    static void Reflect(TypeBuilder<Landing_strip_collider>& t) { PW_FIELD(t, this_strip); }
};

}  // namespace pw
