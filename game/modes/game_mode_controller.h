// The game modes, as far as the game scene needs them now: the mode table (GameModeController
// with its GameMode rows, indexed by the value stored under the carrier's mode key), and the
// free-flight mode's staged start (wait for start1, run the 4 s countdown, begin at start2).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class SceneController_game;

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
        std::vector<std::string> supported_maps;

        static void Reflect(TypeBuilder<GameMode>& t);
    };

    std::vector<GameMode> gameModes;

    static void Reflect(TypeBuilder<GameModeController>& t) { PW_FIELD(t, gameModes); }
};

class FreeFlightController final : public Behaviour {
public:
    std::string saveName;
    int start_pos = 0;
    std::vector<std::string> backgroundMusic;
    float music_wait_time = 5.0f;

    static void Reflect(TypeBuilder<FreeFlightController>& t);

    void Start() override;
    Routine FastRestart();
    bool RunStarted() const { return runStarted_; }
    int FastRestartCount() const { return fastRestarts_; }

    Ref<SceneController_game> sceneController;  // run-time

private:
    Routine SceneStart();
    bool runStarted_ = false;
    int fastRestarts_ = 0;
};

}  // namespace pw
