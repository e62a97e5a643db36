// PointerInfo: on the aiming pointer's template, the pointer's alternative looks, of which exactly
// one is shown: look 0 the plain crosshair, look 2 the look over a target.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PointerInfo : public Behaviour {
public:
    std::vector<Ref<GameObject>> pointers;

    static void Reflect(TypeBuilder<PointerInfo>& t);
    void Start() override { ActivatePointer(0); }
    // Shows pointers[pt] and hides every other look; an index past the list hides them all.
    void ActivatePointer(int pt);
    int Shown() const;   // the look shown, or -1
};

}  // namespace pw
