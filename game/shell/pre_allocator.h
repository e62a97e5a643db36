// PreAllocator: grows the heap once at scene start (wanted_mb blocks of 1 MB, let go at once).
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PreAllocator final : public Behaviour {
public:
    int wanted_mb = 1;
    static void Reflect(TypeBuilder<PreAllocator>& t) { PW_FIELD(t, wanted_mb); }
    void Start() override;
};

}  // namespace pw
