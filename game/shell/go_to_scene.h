// GoToScene: a scene switch bound to an interface control; Go loads the scene named sceneName.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GoToScene final : public Behaviour {
public:
    std::string sceneName;
    static void Reflect(TypeBuilder<GoToScene>& t) {
        PW_FIELD(t, sceneName);
        PW_MESSAGE(t, Go);
    }
    void Go();
};

}  // namespace pw
