// GameMapController: the full-screen map of a game scene, a second camera high above the player.
// The window manager shows its object and sends "ShowMap", then sends "HideMap" and hides the
// object, so the per-frame behaviour (one finger pans, two fingers pinch-zoom between minDist and
// maxDist, the near and far culling masks switch at maxLod_dist, markers rescale past 30 m of
// zoom change, the camera's local x and z stay within their limits) runs only while it is shown.
// Markers are placed when the map opens (UpdateMapPos). `Instance` is the App's one map.
//
// Guarded: ShowMap without a player position or map references shows nothing (one line); a zoom
// range of zero width scales the markers at min_scale.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Camera;
class GameMapReferences;

class GameMapController final : public Behaviour {
public:
    Ref<GameObject> map_gui;
    float standard_map_heigth = 4000;  // m above the player when the map opens
    std::vector<LayerMask> camera_culling_masks;  // 0 far set, 1 near set
    int maxLod_dist = 0;                           // m: below it the near set
    int actual_mask = 0;
    Ref<Transform> trgt;        // the current objective, written by the modes
    Ref<Transform> player_pos;  // the player's aircraft
    float player_pos_y_offset = 0;
    float mov_speed = 1;        // pan metres per pixel
    float zoom_speed = 1;       // zoom metres per pixel of pinch
    Vector2 x_limits, z_limits;
    Ref<GameMapReferences> mapReferences;
    Ref<Camera> mainCamera;     // "Main Camera", found at start
    float maxDist = 4000, minDist = 100;
    bool shown = false;         // run-time: the map is up (the window manager's switch)

    static void Reflect(TypeBuilder<GameMapController>& t);
    static GameMapController* Instance();

    void Awake() override;
    void Update() override;

    void ShowMap();
    void HideMap();
    void UpdateMapPos();
    void Setup(Transform* pp) { player_pos = pp; }
    void SetTarget(Transform* tg) { trgt = tg; }

    Camera* map_cam() const;
    float ZoomHeight() const { return actualDist; }
    float LastScaleDist() const { return last_scale_dist; }

private:
    void UseMask(int i);
    void Rescale();

    bool started_ = false;
    float actualDist = 0;       // zoom height, changed only by pinching
    float last_scale_dist = 0;
};

}  // namespace pw
