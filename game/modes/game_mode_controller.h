// GameModeController: the mode table, one GameMode row per mode number (the value stored under
// the carrier's mode key indexes it), read by the game scene at set-up to name and describe the
// mode and to lay out the HUD. `restarts_in_place` marks a mode whose controller handles a fast
// restart (free flight): only then does RETRY restart in a scene that allows it; every other mode
// reloads the scene, so its track is read again and its end state starts fresh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameModeController final : public Behaviour {
public:
    struct GameMode {
        std::string game_mode_name;
        std::vector<std::string> descritpion;  // per vehicle type - 1: planes first, then helicopters
        int info_panel_type = 0;
        int score_bar = 0;                     // below 1: no score panel
        bool combat_mode = false;
        int game_type = 0;
        bool requires_arrow = false;
        bool firefighter_mode = false;
        bool race_mode = false;
        bool coin_frenzy_mode = false;
        std::vector<int> supported_maps;       // map numbers; carried, nothing reads them
        bool restarts_in_place = false;

        static void Reflect(TypeBuilder<GameMode>& t);
    };

    std::vector<GameMode> gameModes;

    static void Reflect(TypeBuilder<GameModeController>& t) { PW_FIELD(t, gameModes); }
};

}  // namespace pw
