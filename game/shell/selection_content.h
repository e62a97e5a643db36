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
    std::string nextPanel;        // the panel that SELECT brings in after this item
    std::string title;
    std::string description;
    std::string resource_name;    // scenario: its scene; vehicle: its template under "Vehicles/"
    std::string gameLock_pref;    // with `locked`: the key whose non-zero value unlocks the item
    int real_id = 0;              // stable id; vehicles are stored by it
    int gameMode_id = 0;          // mode: the mode number handed to the game scene
    int main_gameMode_id = 0;     // mode: the id naming the same mode in every scenario
    int gameCenter_group_id = 0;  // scenario and mode: one half of the match group
    std::vector<int> game_modes;             // scenario: main mode ids offered alone, in order
    std::vector<int> multiplayer_gameModes;  // scenario: those offered in two-player games
    bool isPro = false;           // vehicle: a pro vehicle
    bool isDrone = false;         // vehicle: flown as a drone (track titles use droneTitle)
    std::vector<int> vehicles;    // main mode: vehicle ids allowed when tracks do not list their own
    std::vector<int> multiplayer_vehicles;   // main mode: the same for two-player games
    bool off = false;
    bool locked = false;
    Ref<GameObject> display_prefab;
    Ref<GameObject> gameLocked_display_prefab;

    bool IsLocked() const { return locked; }

    static void Reflect(TypeBuilder<SelectionContent>& t) {
        PW_FIELD(t, nextPanel);
        PW_FIELD(t, title);
        PW_FIELD(t, description);
        PW_FIELD(t, resource_name);
        PW_FIELD(t, gameLock_pref);
        PW_FIELD(t, real_id);
        PW_FIELD(t, gameMode_id);
        PW_FIELD(t, main_gameMode_id);
        PW_FIELD(t, gameCenter_group_id);
        PW_FIELD(t, game_modes);
        PW_FIELD(t, multiplayer_gameModes);
        PW_FIELD(t, isPro);
        PW_FIELD(t, isDrone);
        PW_FIELD(t, vehicles);
        PW_FIELD(t, multiplayer_vehicles);
        PW_FIELD(t, off);
        PW_FIELD(t, locked);
        PW_FIELD(t, display_prefab);
        PW_FIELD(t, gameLocked_display_prefab);
    }
    void DeAssign() {
        display_prefab = nullptr;
        gameLocked_display_prefab = nullptr;
    }
};

}  // namespace pw
