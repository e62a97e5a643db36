// A level-of-detail grid built in a TestApp by the authoring operations: Nx x Nz areas of 100 m
// over a ground box, `perArea` scenery boxes (renderer and collider, layer 10) in each area, the
// device table given. The player's "trigger" is a kinematic body with a box collider that the
// test moves; it is the hub's player trigger.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/game_area_controller.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"
#include "game/world/world_scene.h"
#include "support/test_app.h"

namespace pw {

// A stand-in hub: what the world asks of SceneController_game.
class WorldHubStub final : public Behaviour, public IWorldScene {
public:
    Ref<Collider> trigger;
    float modifier = 1;
    Ref<GameAreaController> areas;
    Collider* PlayerTrigger() const override { return trigger.Get(); }
    void SetRadioSignalModifier(float m) override { modifier = m; }
    GameAreaController* AreaController() const override { return areas.Get(); }
    MainCameraController* CameraController() const override { return nullptr; }
};

struct LodRig {
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();
    LodController* lc = nullptr;
    WorldHubStub* hub = nullptr;
    Rigidbody* player = nullptr;
    int nx = 0, nz = 0;

    static constexpr int kScenery = 10;

    GameObject& Box(const std::string& name, Vector3 pos, Vector3 scale, Transform* parent, bool collider = true,
                    int layer = kScenery) {
        GameObject& g = app->CreateObject(name, parent);
        g.GetTransform().SetPosition(pos);
        g.GetTransform().SetLocalScale(scale);
        g.SetLayer(layer);
        g.AddComponent<MeshFilter>().primitive = "box";
        g.AddComponent<MeshRenderer>();
        if (collider) g.AddComponent<BoxCollider>();
        return g;
    }

    // Builds the grid. devices: one entry per class.
    void Build(int nx_, int nz_, int perArea, std::vector<LodController::DeviceLodInfo> devices = {{}}) {
        nx = nx_;
        nz = nz_;
        App::Scope scope(*app);
        GameObject& ground = app->CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.GetTransform().SetLocalScale(Vector3(100.0f * float(nx) + 400, 1, 100.0f * float(nz) + 400));
        ground.AddComponent<BoxCollider>();
        hub = &app->Spawn<WorldHubStub>("SceneController");
        GameObject& scenery = app->CreateObject("Scenery");
        // Area (x, z) spans [100x, 100x + 100) x [100z, 100z + 100) in the world.
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x)
                for (int k = 0; k < perArea; ++k)
                    Box("S_" + std::to_string(x) + "_" + std::to_string(z) + "_" + std::to_string(k),
                        Vector3(100.0f * float(x) + 10 + 8 * float(k % 10), 5, 100.0f * float(z) + 10 + 8 * float(k / 10)),
                        Vector3(4, 10, 4), &scenery.GetTransform());
        GameObject& root = app->CreateObject("LodAreas");
        // The grid starts at -0.5 area_size - 0.5 box; the root puts area 0 at [0, 100).
        root.GetTransform().SetPosition(Vector3(50.0f * float(nx) + 100, 0, 50.0f * float(nz) + 100));
        GameObject& sample = app->CreateObject("SampleArea", &root.GetTransform());
        sample.GetTransform().SetLocalScale(Vector3(100, 100, 100));
        sample.SetLayer(2);
        auto& bc = sample.AddComponent<BoxCollider>();
        bc.isTrigger = true;
        bc.center = Vector3(0, 1.4f, 0);  // the boxes stand from -10 m to 90 m
        sample.AddComponent<LodObj>();
        sample.SetActive(false);
        lc = &app->Spawn<LodController>("LodController");
        lc->sampleArea = &sample;
        lc->loadAreasRoot = &root;
        lc->area_size = Vector3(100.0f * float(nx), 100, 100.0f * float(nz));
        lc->lodInfos = std::move(devices);
        lc->gameObject_operations = true;
        lc->lod_obj_layers = {kScenery};
        lc->colliders_to_control_mask = {0};
        lc->actual_view_distance = 1;
        lc->FindCollidersAndCreateChildCollSetup();
        lc->CreateLodGrid();
        lc->AssignDevSpecialObjects();
        lc->FindMeshToControl();
        lc->SetupCollidersToControl();
        lc->UpdateLodAreasSettings();
        // The player.
        GameObject& p = app->CreateObject("Player");
        p.GetTransform().SetPosition(Vector3(-150, 5, -150));
        player = &p.AddComponent<Rigidbody>();
        player->isKinematic = true;
        player->useGravity = false;
        auto& pc = p.AddComponent<BoxCollider>();
        pc.size = Vector3(2, 2, 2);
        hub->trigger = &pc;
    }

    int Id(int x, int z) const { return z * nx + x; }
    Vector3 Centre(int x, int z) const { return Vector3(100.0f * float(x) + 50, 5, 100.0f * float(z) + 50); }
    LodObj& Area(int id) const { return *lc->Area(id); }

    // Moves the player into area (x, z) and steps until the controller has followed the entry
    // (or, when `followed` is false, a few frames).
    void Enter(int x, int z, bool followed = true) {
        player->GetTransform().SetPosition(Centre(x, z));
        if (!followed) {
            app->RunFrames(6);
            return;
        }
        std::string line = "FindCloseLodAreas()   id =  " + std::to_string(Id(x, z)) + " ";
        int before = app->LogCount(line);
        app->RunUntilOrFail([&] { return app->LogCount(line) > before; }, 30, "the entry into " + line);
    }

    // Every object and collider of the area's device list is on.
    bool FullyShown(int id) {
        LodObj& a = Area(id);
        auto* objs = a.DeviceObjs();
        if (!objs) return false;
        for (auto& o : *objs)
            if (o && !o->ActiveInHierarchy()) return false;
        for (auto& c : a.controlled_colliders)
            if (c && !c->IsActiveAndEnabled()) return false;
        return a.activated;
    }
    int ObjectsOn(int id) {
        int n = 0;
        if (auto* objs = Area(id).DeviceObjs())
            for (auto& o : *objs) n += o && o->ActiveSelf();
        return n;
    }
};

}  // namespace pw
