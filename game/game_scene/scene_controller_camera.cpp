// SceneController_game: what the hub does for the cameras.
#include "game/game_scene/scene_controller_game.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/cameras/cameras.h"

namespace pw {

void SceneController_game::SetupCameras() {
    if (!cameraController) cameraController = MainCameraController::Instance();
    // The view-distance tiers are per device id, not per device class.
    if (cameraController) cameraController->SetupCameraViewDist(actual_device_real);
}

GameObject* SceneController_game::BodyMesh() const { return body_mesh.Get(); }

Transform* SceneController_game::PlaneVisualBody() const { return planeScript ? smoothedTarget.Get() : nullptr; }

void SceneController_game::SetTarget(Transform* target, Transform* insideTarget) {
    if (cameraController) cameraController->SetTarget(target, insideTarget);
}

void SceneController_game::Crash() {
    if (cameraController) cameraController->Crashed();
}

void SceneController_game::FloorSetup(float h, int f) {
    actual_floor = f;
    if (cameraController && cameraController->followScript) cameraController->followScript->max_height = h;
}

}  // namespace pw
