/*
 * Lists the fields of a mode row for reflection; a field added to GameMode needs its own line here
 * to be reflected.
 */
#include "game/modes/game_mode_controller.h"

namespace pw {

void GameModeController::GameMode::Reflect(TypeBuilder<GameMode>& t) {
    PW_FIELD(t, game_mode_name);
    PW_FIELD(t, descritpion);
    PW_FIELD(t, info_panel_type);
    PW_FIELD(t, score_bar);
    PW_FIELD(t, combat_mode);
    PW_FIELD(t, game_type);
    PW_FIELD(t, requires_arrow);
    PW_FIELD(t, firefighter_mode);
    PW_FIELD(t, race_mode);
    PW_FIELD(t, coin_frenzy_mode);
    PW_FIELD(t, supported_maps);
    PW_FIELD(t, restarts_in_place);
}

}  // namespace pw
