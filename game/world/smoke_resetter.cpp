/*
 * Passes one smoke material to the particle systems that the app finds.
 */
#include "game/world/smoke_resetter.h"

#include "engine/core/app.h"
#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"

namespace pw {

// Visits every particle system found, not only those that make smoke.
void SmokeResetter::findSmokeEmitters() {
    for (ParticleSystem* ps : GetApp().FindObjectsOfType<ParticleSystem>())
        ParticleSystemExtensions::SetSharedMaterialIfNull(ps, smoke_mat.Get());
}

}  // namespace pw
