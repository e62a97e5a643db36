/*
 * Links trigger volumes to the scene's areas. Start finds the scene hub and, on a main volume,
 * writes the camera holder into that area's entry; OnTriggerEnter reaches the area controller
 * through the same hub.
 */
#include "game/world/game_area_collider.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/common/scene_hub.h"
#include "game/world/game_area_controller.h"
#include "game/world/world_scene.h"

namespace pw {

void GameAreaCollider::Start() {
    sceneController = FindSceneHubComponent<IWorldScene>(GetApp());
    // Each volume needs the hub later in OnTriggerEnter, so the lookup stands before this exit.
    if (!isMain) return;
    auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get());
    GameAreaController* areas = scene ? scene->AreaController() : nullptr;
    if (areas) {
        if (auto* a = areas->AreaAt(area_n))
            a->fixed_cam_pos = fixed_camera_holder;
        else
            Log::Error("GameAreaCollider " + GetGameObject().Path() + ": area_n " + std::to_string(area_n) +
                       " names no area of the scene's area controller");
    }
    // Just the Renderer goes off; the holder's Transform stays usable for the fixed camera.
    if (fixed_camera_holder)
        if (auto* r = fixed_camera_holder->GetGameObject().GetComponent<Renderer>()) r->SetEnabled(false);
}

void GameAreaCollider::OnTriggerEnter(Collider& other) {
    auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get());
    if (!scene || scene->PlayerTrigger() != &other) return;
    if (GameAreaController* areas = scene->AreaController()) areas->Area(area_n, signal_modifier);
}

}  // namespace pw
