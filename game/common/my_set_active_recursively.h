// MySetActiveRecursively: the active-state setter used for every show and hide. It sets the
// object's own state; its children follow through the hierarchy and keep their own states.
#pragma once

#include "engine/core/game_object.h"

namespace pw {

inline void MySetActiveRecursively(GameObject* obj, bool active) {
    if (!obj) return;
    obj->SetActive(active);
}

}  // namespace pw
