// LodObj: one area of the level-of-detail grid, on its trigger box. It knows the objects that stand
// in it (per device class: lodDeviceInfo) and the colliders it controls; the controller shows it at
// once (ActivateFast) and hides it gradually (DeactivateCR: colliders off, then one object each
// 0.08 s of scaled time). Switching an object: with `go_ops` the object is set active or inactive,
// otherwise only its renderer is switched (objects without one are skipped).
//
// Showing cancels a hide that is pending or still running, and a running hide stops as soon as its
// area is back in the controller's square, so a shown area never loses objects or colliders.
// Entering the box counts only for the scene hub's player trigger, and only once the controller
// has started; then the square is computed and, with `handle_fixed_camera_pos`, the area's
// fixed-camera holder goes to the camera controller.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"

namespace pw {

class Camera;
class Collider;
class LodController;

class LodObj final : public Behaviour {
public:
    struct LodObjDeviceInfo {
        std::vector<Ref<GameObject>> controlled_objs;
        static void Reflect(TypeBuilder<LodObjDeviceInfo>& t) { PW_FIELD(t, controlled_objs); }
    };

    int id = 0;
    std::vector<Ref<GameObject>> controlled_objs;
    Ref<LodController> lodController;
    Ref<Component> sceneController;  // the scene hub, found by type when the area is enabled
    std::vector<LodObjDeviceInfo> lodDeviceInfo;
    Ref<Camera> main_cam;
    Ref<GameObject> fixed_camera_holder;
    Vector3 fixed_camera_offset;
    bool use_other_fixed_camera_pos = false;
    int other_fixed_camera_id = 0;
    bool activated = true;
    bool go_ops = false;
    bool renderer_ops = false;  // not read
    LayerMask adv_layer_mask;
    int actual_device = 0;
    std::vector<Ref<Collider>> controlled_colliders;
    LayerMask fixed_pos_mask = LayerMask::DefaultRaycast();
    int tmp_cnt = 0;
    bool adv_en_d = false;

    static void Reflect(TypeBuilder<LodObj>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    void ActivateFast();
    void DeactivateFast();
    Routine DeactivateCR(float tm);
    void Deactivate(float tm);  // starts DeactivateCR(tm) as this area's hide
    Routine Activate(float tm);
    Routine DisableRenderers();
    Routine EnableRenderers();
    void EnableRenderersFast();
    void DisableRenderersFast();
    void HandleColliders(bool status);
    void SendCamPos();
    void MyUpdate();
    Routine AdvancedEnable();

    // The objects this area switches on its device class (the last entry when the class is
    // outside the list, with one error line), or null without a list.
    std::vector<Ref<GameObject>>* DeviceObjs();
    // True while a hide of this area waits or runs.
    bool Hiding() const { return hidePending_ || hideRunning_; }

    // ---- authoring (lod_obj_authoring.cpp) ----
    void FindObjects();
    void SetupDeviceObjs();
    void SetupFixedCameraPos(GameObject* hd_obj);
    void HideFixedCameraObj();
    void ShowFixedCameraObj();
    void FindAirstrip();
    void FindCollidersToControl(const std::vector<int>& lm);
    static bool CheckCollInclusion(int coll_layer, const std::vector<int>& mask);
    // The world box of the area's own box collider (empty without one).
    Bounds AreaBounds() const;

private:
    void Switch(GameObject* obj, bool on);
    void CancelHide();
    bool BackInSquare() const;

    RoutineHandle hide_ = 0, disable_ = 0;
    bool hidePending_ = false, hideRunning_ = false;
};

}  // namespace pw
