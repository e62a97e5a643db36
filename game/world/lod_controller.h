// LodController: the area grid of a large map. The map is cut into a flat grid of trigger boxes
// (LodObj, one per area, ids along x first); when the player's trigger enters an area, the square
// of areas within `actual_view_distance` (counted in areas) is shown at once and the areas that
// left it are hidden gradually, one object each 0.08 s (scaled). What an area switches depends on
// the device class (`lodInfos`, one entry per class: excluded and special objects, `usesLod`).
// Area entries are followed only once `started` is set (the airstrip manager sets it when it
// places the vehicle and asks for the square around the take-off strip's area).
//
// Sharp edges kept on purpose: the square runs on into the previous or next row at the grid's
// west and east edges (candidate = id + dx + trunc(Nx * dz); only ids outside the grid are
// dropped), so a strip at the opposite edge shows too.
// Guarded: a device class outside `lodInfos` (and an area's device list) reads as the last entry,
// with one error line; an area id outside the grid is ignored with one error line; a view
// distance in metres over a sample box of zero width keeps the old value.
// Showing an area cancels any hide of it that is pending or running, and a running hide checks
// before each object that its area has not come back into the square.
//
// The authoring operations (lod_controller_authoring.cpp) build the grid and its lists on a map
// scene before the game runs; LodGridAuthoring stores their result in the scene file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class LodObj;

class LodController final : public Behaviour {
public:
    struct DeviceLodInfo {
        std::vector<std::string> excludedObjects_names;
        std::vector<std::string> special_objects_names;
        std::vector<Ref<GameObject>> special_objects;
        bool usesLod = true;
        static void Reflect(TypeBuilder<DeviceLodInfo>& t) {
            PW_FIELD(t, excludedObjects_names);
            PW_FIELD(t, special_objects_names);
            PW_FIELD(t, special_objects);
            PW_FIELD(t, usesLod);
        }
    };

    // ---- scene data ----
    Ref<GameObject> sampleArea;
    Ref<GameObject> loadAreasRoot;
    Vector3 area_size;
    LayerMask adv_layer_mask;
    std::vector<Ref<GameObject>> lodAreas_obj;
    std::vector<DeviceLodInfo> lodInfos;
    bool gameObject_operations = false;
    Ref<GameObject> fixed_camera_holder_obj;
    bool handle_fixed_camera_pos = false;
    LayerMask fixed_camera_op_mask = LayerMask::DefaultRaycast();
    Vector3 fixed_camera_standard_offset;
    Vector3 req_mes;
    int actual_view_distance = 1;
    std::vector<std::string> lod_obj_tags;  // not read
    std::vector<std::string> lod_obj_names;
    std::vector<int> lod_obj_layers;
    std::vector<int> colliders_to_control_mask;
    int debug_test_area = 0;
    int debug_start_area = 0;  // not read
    int debug_device = 0;
    bool debug = false;
    Vector3 rounded_obj_num;
    Vector3 start_pos;

    // ---- run-time ----
    std::vector<int> next_lod_areas;
    std::vector<int> actual_lod_areas;
    std::vector<int> prev_lod_areas;
    std::vector<int> toClear_lod_areas;
    int actual_device = 0;
    bool started = false;
    bool allDisabled = false;
    int lx = 1;
    int fixed_x = 0, fixed_z = 0;
    int square_side = 0, square_area = 0;
    int side_counter = 0, f_x = 0;
    int tmp_n = 0;
    std::vector<int> tmp_next_areas;
    float tm_d = 0;

    // What the authoring operations changed beyond the grid, for LodGridAuthoring to store.
    struct AuthoringJournal {
        std::vector<Ref<GameObject>> setInactive;  // excluded on a device class
        std::vector<Ref<GameObject>> split;        // scenery whose collider went to a "_newColl" child
        std::vector<std::string> destroyedPaths;   // objects destroyed at once (old boxes, collider children)
    } journal;

    static void Reflect(TypeBuilder<LodController>& t);

    void Start() override;

    // ---- the game ----
    void Setup(int dv);
    void FindCloseLodAreas(int id);
    void PlayerEnteredArea(int id) { FindCloseLodAreas(id); }
    void DebugLodTest() { FindCloseLodAreas(debug_test_area); }
    void SetStartArea(int id);
    void DisableAll();
    Routine DisableAllSlow();
    void EnableAll();
    void ActivateSpecialObjects(int dv);
    void UpdateViewDistance(int vd);
    std::vector<int> CleanResults(const std::vector<int>& r_a) const;
    static std::vector<int> AreasToClear(const std::vector<int>& pla, const std::vector<int>& ala);
    void DeactivateAreas();
    void ActivateAreas();

    // The device entry of class dv: the last entry when dv is outside the table (one error line),
    // null without a table.
    const DeviceLodInfo* DeviceInfo(int dv) const;
    LodObj* Area(int id) const;
    int AreaCount() const { return int(lodAreas_obj.size()); }
    bool InSquare(int id) const;

    // ---- authoring (lod_controller_authoring.cpp) ----
    void CreateLodGrid();
    void DestroyOldLod();
    void AssignLodIds();
    void FindMeshToControl();
    void SetupDeviceInfos();
    void AssignDevSpecialObjects();
    void FindFixedCameraPositions();
    void DisableFixedCameraObjects();
    void EnableFixedCameraObjects();
    void FindAndSetupAirstrips();
    void SetupCollidersToControl();
    void UpdateLodAreasSettings();
    void FindCollidersAndCreateChildCollSetup();

    // Whole numbers nearest to v, halves to the even neighbour, per axis.
    static Vector3 RoundHalfEven(const Vector3& v);

private:
    Routine SetupCR(int dv);
    void ForEachArea(const std::function<void(LodObj&)>& fn);
};

}  // namespace pw
