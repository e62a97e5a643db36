// explosion_controller: the wreck explosion of an aircraft. At creation it gathers every particle
// system on its object and below it (hidden ones too); Explode switches their emission on for
// explosion_time seconds (scaled), then off.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ParticleSystem;

class explosion_controller : public Behaviour {
public:
    float explosion_time = 2.0f;   // s

    static void Reflect(TypeBuilder<explosion_controller>& t);
    void Awake() override;
    // Starts the wreck explosion (the destroyed aircraft calls it).
    void Explode();

    const std::vector<Ref<ParticleSystem>>& Emitters() const { return emitters; }

private:
    Routine Run();
    std::vector<Ref<ParticleSystem>> emitters;
};

}  // namespace pw
