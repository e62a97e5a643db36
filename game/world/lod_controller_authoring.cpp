// LodController's authoring operations: run on a map scene before the game (LodGridAuthoring),
// never by the game itself. "Destroyed at once" is DestroyImmediate, within the operation.
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"

namespace pw {

// CreateLodGrid uses this to turn size ratios into box counts: 4.5 gives 4 and 5.5 gives 6.
Vector3 LodController::RoundHalfEven(const Vector3& v) {
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return Vector3(std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z));
}

void LodController::DestroyOldLod() {
    App& app = GetApp();
    for (auto& box : lodAreas_obj)
        if (box) {
            // The path is noted first, since it can't be asked of a destroyed box.
            journal.destroyedPaths.push_back(box->Path());
            app.DestroyImmediate(box.Get());
        }
    lodAreas_obj.clear();
}

void LodController::CreateLodGrid() {
    lx = 1;
    if (!lodAreas_obj.empty()) DestroyOldLod();
    if (!sampleArea) {
        Log::Error("LodController: CreateLodGrid() without a sampleArea; no grid is built");
        return;
    }
    Transform& sample = sampleArea->GetTransform();
    Vector3 s = sample.LocalScale();
    // Guards the three divisions below; a flat sample box would divide by zero.
    if (s.x == 0 || s.y == 0 || s.z == 0) {
        Log::Error("LodController: CreateLodGrid() with a sample box of scale zero on an axis; no grid is built");
        return;
    }
    req_mes = Vector3(area_size.x / s.x, area_size.y / s.y, area_size.z / s.z);
    // Works per axis: an area 10000 wide with boxes 1000 wide puts the sample at local x -5500.
    // The sample itself is moved there and marks the place of box 0.
    start_pos = area_size * -0.5f - s * 0.5f;
    sample.SetLocalPosition(start_pos);
    rounded_obj_num = RoundHalfEven(req_mes);
    int nx = int(rounded_obj_num.x), ny = int(rounded_obj_num.y), nz = int(rounded_obj_num.z);
    int count = nz * nx * ny;
    // An axis that rounds to 0, such as a ratio of 0.4, makes count 0 and ends here. nx is tested
    // by itself because two negative counts would multiply to a positive one.
    if (nx <= 0 || count <= 0) {
        Log::Error("LodController: CreateLodGrid() gives no areas (" + std::to_string(nx) + " x " +
                   std::to_string(ny) + " x " + std::to_string(nz) + ")");
        return;
    }
    App& app = GetApp();
    Transform* root = loadAreasRoot ? &loadAreasRoot->GetTransform() : nullptr;
    // Read after the sample has been moved, as this world position is where the grid starts.
    Vector3 origin = sample.Position();
    // All slots exist before the loop, so a box that can't be made leaves its slot empty and the
    // later boxes keep their numbers.
    lodAreas_obj.assign(size_t(count), Ref<GameObject>());
    for (int n = 0; n < count; ++n) {
        GameObject* box = app.Instantiate(*sampleArea, GetTransform().Position(), GetTransform().Rotation(), root);
        if (!box) continue;
        // lx counts the rows begun so far. With nx 4, box 4 raises it to 2 and gets fixed_z 1 and
        // fixed_x 0; box 7 gets fixed_z 1 and fixed_x 3. FindCloseLodAreas depends on this
        // numbering when it steps a row by adding nx.
        if (n >= nx * lx) ++lx;
        fixed_z = lx - 1;
        fixed_x = n - nx * fixed_z;
        box->GetTransform().SetPosition(origin + Vector3(s.x * float(fixed_x), 0, s.z * float(fixed_z)));
        box->GetTransform().SetRotation(sample.Rotation());
        box->name = "LodArea_" + std::to_string(n);
        box->SetActive(true);
        lodAreas_obj[size_t(n)] = box;
    }
    AssignLodIds();
}

// Slots that are empty or hold no LodObj are passed over, so fn gets a real area each time.
void LodController::ForEachArea(const std::function<void(LodObj&)>& fn) {
    for (int i = 0; i < AreaCount(); ++i)
        if (LodObj* area = Area(i)) fn(*area);
}

void LodController::AssignLodIds() {
    for (int i = 0; i < AreaCount(); ++i)
        if (LodObj* area = Area(i)) {
            // The id must equal the index in lodAreas_obj, because Area and the square's
            // arithmetic use the two as one number. Run this again after changing the list.
            area->id = i;
            area->lodController = this;
        }
}

void LodController::FindMeshToControl() {
    ForEachArea([](LodObj& a) { a.FindObjects(); });
}

void LodController::SetupDeviceInfos() {
    ForEachArea([](LodObj& a) { a.SetupDeviceObjs(); });
}

void LodController::AssignDevSpecialObjects() {
    auto objects = GetApp().AllSceneObjects(false);
    for (size_t i = 0; i < lodInfos.size(); ++i) {
        auto& info = lodInfos[i];
        // Emptied first, so a second run doesn't list objects twice.
        info.special_objects.clear();
        for (GameObject* g : objects)
            for (auto& name : info.special_objects_names)
                if (g->name == name) info.special_objects.emplace_back(g);
        Log::Info(">>>>> LodController <<<<<     >>>> AssignDevSpecialObjects <<<<<  i = " + std::to_string(i) +
                  "   tmp_objs_j.length : " + std::to_string(info.special_objects.size()));
    }
}

void LodController::FindFixedCameraPositions() {
    ForEachArea([this](LodObj& a) {
        // Mask and offset are handed to the area before SetupFixedCameraPos is called on it, so a
        // change to the controller's values takes effect by running this again.
        a.fixed_pos_mask = fixed_camera_op_mask;
        a.fixed_camera_offset = fixed_camera_standard_offset;
        a.SetupFixedCameraPos(fixed_camera_holder_obj.Get());
    });
}

void LodController::DisableFixedCameraObjects() {
    ForEachArea([](LodObj& a) { a.HideFixedCameraObj(); });
}

void LodController::EnableFixedCameraObjects() {
    ForEachArea([](LodObj& a) { a.ShowFixedCameraObj(); });
}

void LodController::FindAndSetupAirstrips() {
    ForEachArea([](LodObj& a) { a.FindAirstrip(); });
}

void LodController::SetupCollidersToControl() {
    // Objects on these same layers are left whole by FindCollidersAndCreateChildCollSetup.
    ForEachArea([this](LodObj& a) { a.FindCollidersToControl(colliders_to_control_mask); });
}

void LodController::UpdateLodAreasSettings() {
    App& app = GetApp();
    // Looked up once, so all areas share one camera.
    Camera* cam = Camera::Main(app);
    for (int i = 0; i < AreaCount(); ++i)
        if (LodObj* area = Area(i)) {
            area->go_ops = gameObject_operations;
            area->main_cam = cam;
            area->adv_layer_mask = adv_layer_mask;
            GameObject& box = area->GetGameObject();
            // Takes the visible mesh off the box and leaves its other components, so the grid is
            // not drawn in the game.
            if (auto* r = box.GetComponent<MeshRenderer>()) app.DestroyImmediate(r);
            if (auto* f = box.GetComponent<MeshFilter>()) app.DestroyImmediate(f);
        }
}

void LodController::FindCollidersAndCreateChildCollSetup() {
    App& app = GetApp();
    // The list is taken once, before the loop creates and destroys colliders. Colliders made on
    // the copies are therefore not in it and don't get split again.
    std::vector<Ref<Collider>> all;
    for (Collider* c : app.FindObjectsOfType<Collider>()) all.emplace_back(c);
    std::vector<std::string> copyNames;
    for (auto& ref : all) {
        Collider* c = ref.Get();
        // An entry is empty when its collider was destroyed along with an earlier object's
        // children.
        if (!c || c->isTrigger) continue;
        GameObject& obj = c->GetGameObject();
        // Objects without a Renderer have nothing to separate from their collider, and landing
        // zone planes keep theirs on the object itself.
        if (!obj.GetComponent<Renderer>() || obj.CompareTag("LandingZone_plane")) continue;
        // The collider-only children of the object, except copies made earlier in this run.
        std::vector<GameObject*> colliderChildren;
        for (Transform* child : obj.GetTransform().Children()) {
            GameObject& g = child->GetGameObject();
            if (!g.GetComponent<Collider>() || g.GetComponent<MeshRenderer>()) continue;
            bool earlierCopy = false;
            // Matters for an object with two colliders. Its first pass adds a "_newColl" child,
            // which has a collider and no MeshRenderer; without the name test the second pass
            // would take that child for an old one and destroy it.
            for (auto& n : copyNames) earlierCopy = earlierCopy || n == g.name;
            if (!earlierCopy) colliderChildren.push_back(&g);
        }
        bool controlled = false;
        for (int layer : colliders_to_control_mask) controlled = controlled || layer == obj.Layer();
        // Stands before the copy is made, so objects on these layers keep both their own collider
        // and their collider children.
        if (controlled) continue;
        // The copy carries the object's own collider only: a copy of the whole object would bring
        // its visual children (drawn twice) and their colliders (split again further on).
        GameObject& copy = app.CreateObject(obj.name + "_newColl", &obj.GetTransform());
        // No offset and no turn against the parent, so the collider stays where it was.
        copy.GetTransform().SetLocalPosition(Vector3());
        copy.GetTransform().SetLocalRotation(Quaternion::Identity());
        // Layer and tag go along because collision filters and tag checks now meet the child
        // instead of the object.
        copy.SetLayer(obj.Layer());
        copy.tag = obj.tag;
        const TypeInfo* type = c->Type();
        // Without a factory no new component can be made, and the object keeps its original
        // collider.
        if (!type || !type->factory) continue;
        Component& moved = copy.AddComponentInstance(type->factory(), type, type->callbacks);
        type->CopyFields(moved, *c);
        copyNames.push_back(copy.name);
        journal.split.emplace_back(&obj);
        // Must follow CopyFields, which still reads from c. Nothing below uses c.
        app.DestroyImmediate(c);
        // This list was gathered before the copy was created, so the new child is not in it. The
        // path is again noted before the object goes.
        for (GameObject* g : colliderChildren) {
            journal.destroyedPaths.push_back(g->Path());
            app.DestroyImmediate(g);
        }
    }
}

}  // namespace pw
