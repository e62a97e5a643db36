// RestartScene: a scene switch bound to an interface control; Go loads the loader "NeutralScene1".
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class RestartScene final : public Behaviour {
public:
    static void Reflect(TypeBuilder<RestartScene>& t) { PW_MESSAGE(t, Go); }
    void Go();
};

}  // namespace pw
