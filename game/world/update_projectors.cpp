/*
 * Flips one layer's bit in the ignore masks of an object's projectors.
 */
#include "game/world/update_projectors.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/render/projector.h"

namespace pw {

int UpdateProjectors::ToggledLayer(int cockpit) {
    // A shift by -1 is undefined, so an index outside the layer range becomes the last layer.
    return cockpit >= 0 && cockpit < kLayerCount ? cockpit : kLayerCount - 1;
}

void UpdateProjectors::Awake() {
    const uint32_t bit = 1u << ToggledLayer(GetApp().Layers().NameToLayer("Cockpit"));
    // XOR rather than OR: a projector that already ignored the layer stops ignoring it.
    for (Projector* p : GetComponentsInChildren<Projector>(true)) p->ignoreLayers.value ^= bit;
}

}  // namespace pw
