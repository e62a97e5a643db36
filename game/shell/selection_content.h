// SelectionContent: one menu item (a scenario, a main game mode or a vehicle), held by the shell's
// catalogue (MainGameSetup) and shown by the menu's panels. The device rules of
// the catalogue set `off`; the menu's lists honour it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct SelectionContent {
    std::string title;
    std::string resource_name;    // scenario: its scene; vehicle: its template under "Vehicles/"
    bool isPro = false;           // vehicle: a pro vehicle
    bool isDrone = false;         // vehicle: flown as a drone (track titles use droneTitle)
    std::vector<int> vehicles;    // main mode: vehicle ids allowed when tracks do not list their own
    bool off = false;
    Ref<GameObject> display_prefab;
    Ref<GameObject> gameLocked_display_prefab;

    static void Reflect(TypeBuilder<SelectionContent>& t) {
        PW_FIELD(t, title);
        PW_FIELD(t, resource_name);
        PW_FIELD(t, isPro);
        PW_FIELD(t, isDrone);
        PW_FIELD(t, vehicles);
        PW_FIELD(t, off);
        PW_FIELD(t, display_prefab);
        PW_FIELD(t, gameLocked_display_prefab);
    }
    void DeAssign() {
        display_prefab = nullptr;
        gameLocked_display_prefab = nullptr;
    }
};

}  // namespace pw
