// The flight of the player's aircraft: PlaneController (plane, VTOL and drone physics, life
// cycle, damage and crash), its visual body PlaneSmoother with the exhaust effects
// (JetEngineController) and blob shadows (MyShadow) it drives, the part and propeller colliders
// that feed its damage (PartCollider, PropellerCollider), the map's landing strips
// (AirstripManager with its LandingStrips: take-off spots, landings counted per strip and reported
// to the mode as "Landed" with the strip id) and the floats of float planes (MyFloater); the
// rotary-wing vehicles: HeliController2 (helicopter, quadcopter and UFO models, landing on pads,
// damage and crash), its visual body HeliSmoother, the older HeliController, the helipads'
// radar (HeliPadController) and the helicopter start positions (StartPositionsController_heli);
// the cargo plane's bay (CargoBay with its CargoDoors, the crate it carries reached through
// CargoCratePlaneLink, its buttons bound through IScriptButton) and the helicopter's magnet hook
// (CargoHookController, the rig, and CargoHook at the cable's end; the HUD's magnet buttons are
// asked of the hub).
// The scene hub is reached through IFlightScene.
//
// Guarantees: with play off the plane applies nothing; a parked plane with zero thrust is braked
// and locked; a landing counts at most once per take-off and a take-off needs 26 frames airborne
// and off the water; a radio range of 0 is a lost signal, never a division by zero; a plane
// without a scene hub, input controller or strip skips what needs them. Damage counts only once
// the start hold is released; a contact from below (within about 25.8 degrees of the plane's up
// axis) does none; a part number outside the plane's parts is one error line and no damage; the
// crash (wheels off, engine silent, crash view, "CRASH !!!", "Crash" to the mode) happens once.
// The visual body hears "DestroyPart", "DestroyPlane", "HandleSmokeDamage" and "TurnSmokeDamage"
// by name, so a body without those operations only misses their show.
// The plane keeps the scene hub it found (sceneController) and looks again only once it is gone.
// The drone flies its own model (three modes, return-home that restores the saved mode however
// it ends, the fixed camera's safe zone) and shows the HUD's drone controls through the hub.
// Does not: fly the VTOL model (it uses the air model for now; its fields are declared and
// loaded), draw the drone's debug rays (the engine has no debug lines), or report a two-player kill to the match (MultiplayerBulletHit crashes
// the plane but tells no peer). PlaneSetup is authoring data that nothing reads. The
// level-of-detail areas of a strip are asked of the hub (IFlightScene.ReadyLodAreas), which has no
// level-of-detail controller yet.
//
// Owns: the player's aircraft from its set-up to its landing.
// May call: the engine; controls (the input controller and the trim steppers); cameras (the
// visual body's follow preset, MainCameraController.SetFollowCam; the drone reads its mode and
// position); common (FQuaternion). The visual body hands itself
// to the camera through the scene hub (IFlightScene.SetCameraTarget) at start1; it reaches the
// weapons and the match controller through interfaces it owns (IPlaneWeapons, IPlaneNetwork),
// and the interface's vehicle options panel through VehicleOptionsPanel (the App's single one).
// Registers: PlaneController, PlaneSmoother, JetEngineController, MyShadow, PlaneSetup,
// AirstripManager, LandingStrip, Landing_strip_collider, MyFloater, PartCollider,
// PropellerCollider, HeliController2, HeliSmoother, HeliController, HeliPadController,
// StartPositionsController_heli, CargoBay, CargoHook, CargoHookController, through
// RegisterFlight (module "flight").
#pragma once

#include "engine/core/app.h"
#include "game/flight/airstrip_manager.h"
#include "game/flight/cargo_bay.h"
#include "game/flight/cargo_hook.h"
#include "game/flight/cargo_hook_controller.h"
#include "game/flight/flight_scene.h"
#include "game/flight/flight_sim.h"
#include "game/flight/heli_controller.h"
#include "game/flight/heli_controller2.h"
#include "game/flight/heli_pad_controller.h"
#include "game/flight/heli_smoother.h"
#include "game/flight/jet_engine_controller.h"
#include "game/flight/landing_strip_collider.h"
#include "game/flight/landing_strip.h"
#include "game/flight/my_floater.h"
#include "game/flight/my_shadow.h"
#include "game/flight/part_collider.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_parts.h"
#include "game/flight/plane_setup.h"
#include "game/flight/plane_smoother.h"
#include "game/flight/propeller_collider.h"
#include "game/flight/start_positions_controller_heli.h"

namespace pw {

void RegisterFlight(App& app);

}  // namespace pw
