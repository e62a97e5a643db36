// UpdateProjectors: when created, toggles the "Cockpit" layer in the ignore mask of every
// projector on the object and its children, so the projections stay off (or come onto) the
// cockpit. A scene without that layer toggles layer 31's bit.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class UpdateProjectors final : public Behaviour {
public:
    static void Reflect(TypeBuilder<UpdateProjectors>&) {}

    void Awake() override;

    // The layer whose bit is toggled for the layer index `cockpit` (-1 when unnamed: 31).
    static int ToggledLayer(int cockpit);
};

}  // namespace pw
