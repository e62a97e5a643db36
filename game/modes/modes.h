// The game modes: the mode table (GameModeController and its GameMode rows), the free-flight
// mode's staged start, the airliner route mode (AirbusModeController), and the blocks the mode
// controllers compose for the phases they share: the end latch (EndLatch), the tips pager
// (TipsPager), the level-unlock rule (LevelUnlock), the high-score test and insert (ScoreEntry),
// the next-track step (NextTrack), the end-window call (EndWindowCall) and the strips a route
// flies to (RouteStrips). Each mode's own sequence of steps stays in its own file. The two combat
// modes (CombatModeController, CombatModeController_plane) so far hold what their targets,
// turrets and launchers report to, and the plane mode's track set-up. The cargo crates so far
// answer the magnet hook (CargoCrate) and the cargo bay's release (CargoCratePlane).
//
// Owns: what a mode adds to a run (its countdown, its start, its objectives, its ends).
// May call: the engine; combat (the links its modes implement, targets, spawn points, the weapon
// system); hud (clocks, lines, messages, retry, menu, pause), services (score
// tables), shell (carrier, music, sound pool), flight (the plane, the strips), controls (the
// control mode); game_scene only through IModeScene.
// Registers: GameModeController, FreeFlightController, AirbusModeController, CombatModeController,
// CombatModeController_plane, CargoCrate, CargoCratePlane, through RegisterModes
// (module "modes").
#pragma once

namespace pw {

class App;

void RegisterModes(App& app);

}  // namespace pw
