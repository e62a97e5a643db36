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
        t.Field("title", &SelectionContent::title);
        t.Field("resource_name", &SelectionContent::resource_name);
        t.Field("isPro", &SelectionContent::isPro);
        t.Field("isDrone", &SelectionContent::isDrone);
        t.Field("vehicles", &SelectionContent::vehicles);
        t.Field("off", &SelectionContent::off);
        t.Field("display_prefab", &SelectionContent::display_prefab);
        t.Field("gameLocked_display_prefab", &SelectionContent::gameLocked_display_prefab);
    }
    void DeAssign() {
        display_prefab = nullptr;
        gameLocked_display_prefab = nullptr;
    }
};

}  // namespace pw
