// ClearEzAnimator: at scene start, finds every animation driver object of the menu kit in the
// scene (drivers outlive scene loads) and destroys it when `destroy` is set, else switches it off.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ClearEzAnimator final : public Behaviour {
public:
    bool destroy = false;
    std::vector<Ref<GameObject>> items_found;  // run-time

    static void Reflect(TypeBuilder<ClearEzAnimator>& t) { PW_FIELD(t, destroy); }
    void Start() override;
};

}  // namespace pw
