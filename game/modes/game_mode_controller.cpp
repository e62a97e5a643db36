#include "game/modes/game_mode_controller.h"

namespace pw {

void GameModeController::GameMode::Reflect(TypeBuilder<GameMode>& t) {
    using G = GameMode;
    t.Field("game_mode_name", &G::game_mode_name);
    t.Field("descritpion", &G::descritpion);
    t.Field("info_panel_type", &G::info_panel_type);
    t.Field("score_bar", &G::score_bar);
    t.Field("combat_mode", &G::combat_mode);
    t.Field("game_type", &G::game_type);
    t.Field("requires_arrow", &G::requires_arrow);
    t.Field("firefighter_mode", &G::firefighter_mode);
    t.Field("race_mode", &G::race_mode);
    t.Field("coin_frenzy_mode", &G::coin_frenzy_mode);
    t.Field("supported_maps", &G::supported_maps);
}

}  // namespace pw
