// GameMapController: the full-screen map of a game scene, shown with the pause menu. The window
// manager shows its object and sends "ShowMap", then sends "HideMap" and hides the object. Only the
// switch lives here so far: what the map draws comes later.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameMapController final : public Behaviour {
public:
    bool shown = false;  // run-time: the map is up

    static void Reflect(TypeBuilder<GameMapController>& t) {
        PW_MESSAGE(t, ShowMap);
        PW_MESSAGE(t, HideMap);
    }

    void ShowMap();
    void HideMap();
};

}  // namespace pw
