// The VR panels of the in-game interface. So far only the water-bomb panel, VR_WaterBombUI, which
// the weapon system shows when a water bomb is loaded and hides when its water weapon runs out.
// The VR switch is off on every platform this game ships on, so no scene carries a panel and the
// weapon system's calls do nothing.
//
// Does not (yet): the other VR panels, nor the VR-only gate that removes them when the switch is off.
//
// Owns: the panels' shown state.
// May call: the engine; common.
// Registers: VR_WaterBombUI through RegisterVr (module "vr").
#pragma once

#include "game/vr/vr_water_bomb_ui.h"

namespace pw {

class App;

void RegisterVr(App& app);

}  // namespace pw
