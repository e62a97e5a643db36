// SmokeResetter: holds the smoke material that the scene's particle systems would share. Its
// pass over the particle systems has no caller.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"

namespace pw {

class SmokeResetter final : public Behaviour {
public:
    Ref<Material> smoke_mat;

    static void Reflect(TypeBuilder<SmokeResetter>& t) { PW_FIELD(t, smoke_mat); }

private:
    void findSmokeEmitters();
};

}  // namespace pw
