// The cameras of a game scene: the main camera's controller with its follow, fixed and inside
// modes (MainCameraController, CameraFollow, FixedCamera), the orbit camera of the menu
// (TouchOrbit) and the floor triggers (Floor_Trigger).
//
// Guarantees: the chosen mode is stored under "CameraMode" at each switch and applied again at
// start1 of every game scene; the inside switch retries only while the mode is still inside; one
// near-clip routine per follow rig; a zero zoom range never divides by zero.
// Does not: place the VR cockpit, or show the view-distance message on the HUD
// itself (the message goes to the scene hub's on-screen line).
//
// Owns: the main camera's pose, field of view, clip planes and culling mask.
// May call: the engine; common (the VR switch, the scene hub look-up). The scene hub is reached
// through ICameraScene (camera_scene.h), which it implements.
// Registers: the types below through RegisterCameras (module "cameras").
#pragma once

#include "game/cameras/camera_follow.h"
#include "game/cameras/camera_scene.h"
#include "game/cameras/fixed_camera.h"
#include "game/cameras/floor_trigger.h"
#include "game/cameras/main_camera_controller.h"
#include "game/cameras/touch_orbit.h"

namespace pw {

class App;

void RegisterCameras(App& app);

}  // namespace pw
