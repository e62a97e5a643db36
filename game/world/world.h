// The world of a game scene: the level-of-detail grid of a large map (LodController with its
// areas, LodObj; its authoring command LodGridAuthoring), the distance culling of a group of
// renderers (AutoLOD), the game areas (GameAreaController with its volumes GameAreaCollider) and
// the full-screen map (GameMapController with its parts GameMapReferences), and the AI birds
// (BirdAi flying the waypoints of an AiTargetController, BirdManager listing them for the bird
// catcher mode, BirdRenderer running their animation while seen), the wind fans (FanController
// with its volume FanWindTrigger, listed for the game modes by FansHandler) and the world's
// decoration: windmills (WindmillGroup), the sky dome (SkyFollower), scrolling water
// (WaterFilterController), clip speeds (AnimationController), a delayed body removal
// (RigidbodyDestroyer), the projectors' cockpit layer (UpdateProjectors) and the smoke material
// (SmokeResetter). The scene hub is reached through IWorldScene.
//
// Guarantees: bad scene data (a device class without an entry, an area id outside the grid, a
// zero-sized sample box) is one error line and a default, never an index past a list; a shown
// area never loses objects or colliders to a hide that began earlier; a fan's wind pushes,
// never pulls, and a volume with no reach pushes nothing.
//
// Owns: the areas' shown state; the map's shown state; whether each fan runs.
// May call: the engine; cameras (the fixed camera's holder); flight (the landing strips' areas,
// at authoring time).
// Registers: the types below through RegisterWorld (module "world").
#pragma once

#include "game/world/ai_target_controller.h"
#include "game/world/animation_controller.h"
#include "game/world/auto_lod.h"
#include "game/world/bird_ai.h"
#include "game/world/bird_manager.h"
#include "game/world/bird_renderer.h"
#include "game/world/fan_controller.h"
#include "game/world/fan_wind_trigger.h"
#include "game/world/fans_handler.h"
#include "game/world/game_area_collider.h"
#include "game/world/game_area_controller.h"
#include "game/world/game_map_references.h"
#include "game/world/game_map_controller.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_grid_authoring.h"
#include "game/world/lod_obj.h"
#include "game/world/rigidbody_destroyer.h"
#include "game/world/sky_follower.h"
#include "game/world/smoke_resetter.h"
#include "game/world/update_projectors.h"
#include "game/world/water_filter_controller.h"
#include "game/world/windmill_group.h"
#include "game/world/world_scene.h"

namespace pw {

class App;

void RegisterWorld(App& app);

}  // namespace pw
