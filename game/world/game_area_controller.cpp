/*
 * Switches a map between its areas and keeps the number of the current one in actual_area. Area
 * moves from one area to the next and touches the objects of those two, while SetupStartArea puts
 * the whole map into a known state by switching off each area but the first. Both then pass the
 * area's camera holder on through HandHolder.
 */
#include "game/world/game_area_controller.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/cameras/main_camera_controller.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/world/world_scene.h"

namespace pw {

void GameAreaController::Reflect(TypeBuilder<GameAreaController>& t) {
    PW_FIELD(t, sceneController);
    PW_FIELD(t, actual_area);
    PW_FIELD(t, areas);
    PW_FIELD(t, radio_signal_modifier);
    PW_FIELD(t, prev_area);
    PW_MESSAGE(t, SetupStartArea);
}

GameAreaController::GameArea* GameAreaController::AreaAt(int ar) {
    return ar >= 0 && ar < int(areas.size()) ? &areas[size_t(ar)] : nullptr;
}

void GameAreaController::HandHolder(Transform* holder) {
    // The hub is looked up on first use and kept in the field. Without a camera controller from
    // the hub, the shared MainCameraController instance takes the holder.
    if (!sceneController) sceneController = FindSceneHubComponent<IWorldScene>(GetApp());
    auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get());
    MainCameraController* cam = scene ? scene->CameraController() : nullptr;
    if (!cam) cam = MainCameraController::Instance();
    if (cam) cam->ChangeFixedHolder(holder);
}

void GameAreaController::Area(int area_n, float signal_mod) {
    // This test comes first, so entering a second volume of the same area also leaves
    // radio_signal_modifier as it is.
    if (area_n == actual_area) return;
    if (!AreaAt(area_n)) {
        Log::Error("GameAreaController: Area(" + std::to_string(area_n) + ") names no area of the " +
                   std::to_string(areas.size()) + "; ignored");
        return;
    }
    // The old number must be saved before actual_area is overwritten, because DeactivateObjects
    // needs it below.
    prev_area = actual_area;
    radio_signal_modifier = signal_mod;
    if (!sceneController) sceneController = FindSceneHubComponent<IWorldScene>(GetApp());
    if (auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get())) scene->SetRadioSignalModifier(signal_mod);
    actual_area = area_n;
    DeactivateObjects(prev_area);
    ActivateObjects(area_n);
    actual_fixed_cam_holder = AreaAt(area_n)->fixed_cam_pos;
    HandHolder(actual_fixed_cam_holder.Get());
    Log::Debug("[GameAreaController]      player entered area : " + std::to_string(area_n));
}

void GameAreaController::SetupStartArea(int area_n) {
    if (!AreaAt(area_n)) {
        Log::Error("GameAreaController: SetupStartArea(" + std::to_string(area_n) + ") names no area of the " +
                   std::to_string(areas.size()) + "; ignored");
        return;
    }
    actual_area = area_n;
    // The holder is read at this moment. One that a main volume registers after this call reaches
    // the camera when the area is next entered from another.
    actual_fixed_cam_holder = AreaAt(area_n)->fixed_cam_pos;
    HandHolder(actual_fixed_cam_holder.Get());
    Log::Debug("GameAreaController    SetupStartArea(area_n : int) area_n :" + std::to_string(area_n));
    // The others go off before the start area goes on, so an object listed in both ends up active.
    for (int i = 0; i < int(areas.size()); ++i)
        if (i != area_n) DeactivateObjects(i);
    ActivateObjects(area_n);
}

void GameAreaController::DeactivateObjects(int ar) {
    Log::Debug("GameAreaController    DeactivateObjects() id : " + std::to_string(ar));
    GameArea* a = AreaAt(ar);
    if (!a) return;
    for (auto& o : a->stuff)
        if (o) o->SetActive(false);
    for (auto& o : a->simple_disable)
        if (o) o->SendMessage("SimpleDisable");
}

void GameAreaController::ActivateObjects(int ar) {
    GameArea* a = AreaAt(ar);
    if (!a) return;
    for (auto& o : a->stuff) MySetActiveRecursively(o.Get(), true);
    for (auto& o : a->simple_disable)
        if (o) o->SendMessage("SimpleEnable");
}

}  // namespace pw
