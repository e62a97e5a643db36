// The flight of the player's aircraft: PlaneController (plane, VTOL and drone physics and life
// cycle), its visual body PlaneSmoother with the exhaust effects (JetEngineController) and blob
// shadows (MyShadow) it drives, and the landing-strip and float stand-ins it talks to
// (LandingStrip, MyFloater). The scene hub is reached through IFlightScene.
//
// Guarantees: with play off the plane applies nothing; a parked plane with zero thrust is braked
// and locked; a landing counts at most once per take-off and a take-off needs 26 frames airborne
// and off the water; a radio range of 0 is a lost signal, never a division by zero; a plane
// without a scene hub, input controller or strip skips what needs them.
// The plane keeps the scene hub it found (sceneController) and looks again only once it is gone.
// Does not: fly the VTOL or drone models (they use the air model for now; their fields are
// declared and loaded), handle damage (its state fields likewise), or float on water (no
// buoyancy yet). PlaneSetup is authoring data that nothing reads.
//
// Owns: the player's aircraft from its set-up to its landing.
// May call: the engine; controls (the input controller and the trim steppers); cameras (the
// visual body's follow preset, MainCameraController.SetFollowCam). The visual body hands itself
// to the camera through the scene hub (IFlightScene.SetCameraTarget) at start1; it reaches the
// weapons and the match controller through interfaces it owns (IPlaneWeapons, IPlaneNetwork).
// Registers: PlaneController, PlaneSmoother, JetEngineController, MyShadow, PlaneSetup,
// LandingStrip, MyFloater, through
// RegisterFlight (module "flight").
#pragma once

#include "engine/core/app.h"
#include "game/flight/flight_scene.h"
#include "game/flight/jet_engine_controller.h"
#include "game/flight/landing_strip.h"
#include "game/flight/my_floater.h"
#include "game/flight/my_shadow.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_parts.h"
#include "game/flight/plane_setup.h"
#include "game/flight/plane_smoother.h"

namespace pw {

void RegisterFlight(App& app);

}  // namespace pw
