/*
 * Runs the map camera and its markers. ShowMap and HideMap swap the map camera with the main one,
 * and UpdateMapPos copies the player and objective onto their markers. Each frame Update turns
 * touches into pan and zoom, then picks the culling mask, rescales markers and clamps the camera.
 * Camera and markers come from mapReferences, and the zoom height in actualDist drives both mask
 * and marker size.
 */
#include "game/world/game_map_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/world/game_map_references.h"

namespace pw {

void GameMapController::Reflect(TypeBuilder<GameMapController>& t) {
    PW_FIELD(t, map_gui);
    PW_FIELD(t, standard_map_heigth);
    PW_FIELD(t, camera_culling_masks);
    PW_FIELD(t, maxLod_dist);
    PW_FIELD(t, trgt);
    PW_FIELD(t, player_pos);
    PW_FIELD(t, player_pos_y_offset);
    PW_FIELD(t, mov_speed);
    PW_FIELD(t, zoom_speed);
    PW_FIELD(t, x_limits);
    PW_FIELD(t, z_limits);
    PW_FIELD(t, mapReferences);
    PW_FIELD(t, maxDist);
    PW_FIELD(t, minDist);
    PW_MESSAGE(t, ShowMap);
    PW_MESSAGE(t, HideMap);
    PW_MESSAGE(t, UpdateMapPos);
}

GameMapController* GameMapController::Instance() { return InstanceOf<GameMapController>(); }

Camera* GameMapController::map_cam() const { return mapReferences ? mapReferences->map_cam.Get() : nullptr; }

// The map's start comes with its first activation, before the window manager's "ShowMap".
void GameMapController::Awake() {
    App& app = GetApp();
    // Registration stands before the started_ test, so a repeated Awake registers again but does
    // the rest of the set-up once.
    app.Instances().Set(this);
    if (started_) return;
    started_ = true;
    if (!mainCamera)
        if (GameObject* g = app.Find("Main Camera")) mainCamera = g->GetComponent<Camera>();
    if (mapReferences) map_gui = &mapReferences->GetGameObject();
    // If the map object carries this controller, switching it off here would undo the activation
    // that is just running Awake, so it is spared.
    if (map_gui && map_gui.Get() != &GetGameObject()) map_gui->SetActive(false);
}

void GameMapController::ShowMap() {
    shown = true;
    if (!player_pos || !mapReferences) {
        Log::Warning("GameMapController: ShowMap() without a player position or map references; the map stays empty");
        return;
    }
    if (map_gui) map_gui->SetActive(true);
    Camera* cam = map_cam();
    if (cam) cam->GetGameObject().SetActive(true);
    UpdateMapPos();
    // The height is added to the player's own: a player at y 500 with the standard 4000 puts the
    // camera at 4500.
    if (cam) cam->GetTransform().SetPosition(player_pos->Position() + Vector3(0, standard_map_heigth, 0));
    // Last, so that the early return above leaves the main camera drawing.
    if (mainCamera) mainCamera->SetEnabled(false);
}

void GameMapController::HideMap() {
    shown = false;
    if (mainCamera) mainCamera->SetEnabled(true);
    if (map_gui && map_gui.Get() != &GetGameObject()) map_gui->SetActive(false);
    if (Camera* cam = map_cam()) cam->GetGameObject().SetActive(false);
}

void GameMapController::UpdateMapPos() {
    if (!mapReferences) return;
    if (Transform* p = mapReferences->player_disp.Get(); p && player_pos) {
        p->SetPosition(player_pos->Position() + player_pos->Up() * player_pos_y_offset);
        Vector3 e = p->EulerAngles();
        // The marker takes the player's heading and keeps its own x and z angles, so a banking or
        // climbing player does not tilt it.
        p->SetEulerAngles(Vector3(e.x, player_pos->EulerAngles().y, e.z));
    }
    Transform* t = mapReferences->target_disp.Get();
    if (!t) return;
    if (trgt) {
        t->GetGameObject().SetActive(true);
        t->SetPosition(trgt->Position() + trgt->Up() * player_pos_y_offset);
    } else {
        t->GetGameObject().SetActive(false);
    }
}

// i must be a valid index into camera_culling_masks; Update makes sure of that by asking for at
// least two entries.
void GameMapController::UseMask(int i) {
    actual_mask = i;
    if (Camera* cam = map_cam()) cam->cullingMask = camera_culling_masks[size_t(i)];
}

void GameMapController::Rescale() {
    // Markers are resized in steps. With minDist 100, maxDist 4000 and a height of 2050, f is 1950
    // / 3900 = 0.5, so scales 1 and 3 give 2. The next resize then waits until the height is below
    // 2020 or above 2080.
    if (std::fabs(actualDist - last_scale_dist) <= 30.0f) return;
    last_scale_dist = actualDist;
    float span = maxDist - minDist;
    float f = std::fabs(span) > 0.0f ? (actualDist - minDist) / span : 0.0f;
    for (auto& s : mapReferences->scalableObjects) {
        if (!s.root_tr) continue;
        float v = s.min_scale + (s.max_scale - s.min_scale) * f;
        s.root_tr->SetLocalScale(Vector3(v, v, v));
    }
}

void GameMapController::Update() {
    Camera* cam = map_cam();
    if (!cam) return;
    Transform& ct = cam->GetTransform();
    int touches = Input::TouchCount();
    if (touches == 2) {
        Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved) {
            Vector2 curDist = a.position - b.position;
            // Taking each finger's last movement away gives the earlier finger distance. Fingers
            // spreading from 200 to 260 pixels give a delta of 60, which at zoom_speed 1 lowers
            // the camera from 1000 to 940.
            Vector2 prevDist = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
            float delta = curDist.Magnitude() - prevDist.Magnitude();
            actualDist = std::clamp(actualDist - delta * zoom_speed, std::min(minDist, maxDist), std::max(minDist, maxDist));
            Vector3 p = ct.Position();
            ct.SetPosition(Vector3(p.x, actualDist, p.z));
        }
    } else if (touches == 1) {
        Touch a = Input::GetTouch(0);
        // The minus signs move the camera against the finger, so the map seems to follow it.
        // Space::Self works because the camera looks down, which lays its own x and y axes along
        // the ground.
        if (a.phase == TouchPhase::Moved)
            ct.Translate(Vector3(-mov_speed * a.deltaPosition.x, -mov_speed * a.deltaPosition.y, 0), Space::Self);
    }
    if (camera_culling_masks.size() >= 2) {
        // actual_mask limits the change to the frame that crosses the border. With maxLod_dist
        // 1000, a height of 999 selects mask 1 and a height of 1000 goes back to mask 0.
        if (actualDist < float(maxLod_dist) && actual_mask <= 0) UseMask(1);
        else if (actualDist >= float(maxLod_dist) && actual_mask >= 1) UseMask(0);
    }
    if (mapReferences && !mapReferences->scalableObjects.empty()) Rescale();
    // Runs each frame after the pan, so it also pulls in the position set by ShowMap. Height is
    // left alone, and min and max accept limits given in either order.
    Vector3 lp = ct.LocalPosition();
    lp.x = std::clamp(lp.x, std::min(x_limits.x, x_limits.y), std::max(x_limits.x, x_limits.y));
    lp.z = std::clamp(lp.z, std::min(z_limits.x, z_limits.y), std::max(z_limits.x, z_limits.y));
    ct.SetLocalPosition(lp);
}

}  // namespace pw
