// The world's costs against an empty frame measured in the same run (interleaved rounds, medians):
// - BM_BirdCost: N AI birds (N = 8, 32, 128) flying waypoint groups over an area with pillars that
//   their sensors see; the cost of a bird, (T(N) - T(empty)) / N, should stay flat as N grows:
//   `bird_cost_ratio` compares it at 128 with it at 8.
// - BM_AreaChangeCost: a K x K level-of-detail grid (K = 8, 16, 32) of 100 m areas with scenery,
//   crossed at a fixed 200 m/s back and forth by the player's trigger (vd = 1), beside the same
//   grid with the player standing still; the cost of one area change, (T(crossing) - T(still)) per
//   change, should stay flat as K grows: `area_change_ratio` compares it at 32 with it at 8. The
//   still grid's own frame, less the empty one, is printed too (`still_grid_ratio`, 32 against 8):
//   it still grows with K, since every step compares the fields of each area's trigger volume.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/rounds.h"
#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/runner.h"
#include "game/register_game.h"
#include "game/world/ai_target_controller.h"
#include "game/world/bird_ai.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"
#include "game/world/world_scene.h"

namespace pw {
namespace {

// Goals are written out as counters beside the measured ratios; the code here does not compare the
// two.
constexpr double kBirdCostRatioGoal = 1.5;
constexpr double kAreaChangeRatioGoal = 1.2;

// An App with the engine and game types registered and no objects of its own. It is both the empty
// baseline that is timed and the base of the fields: the base constructor runs first, so the types
// are known before a field adds objects.
struct World {
    App app{BenchAppOptions()};
    World() {
        RegisterEngineModules(app);
        RegisterGame(app);
    }
    GameObject& Box(const std::string& name, Vector3 at, Vector3 scale, Transform* parent = nullptr) {
        GameObject& g = app.CreateObject(name, parent);
        g.GetTransform().SetPosition(at);
        g.GetTransform().SetLocalScale(scale);
        g.AddComponent<MeshFilter>().primitive = "box";
        g.AddComponent<MeshRenderer>();
        g.AddComponent<BoxCollider>();
        return g;
    }
};

// ---- birds ----

struct BirdField : World {
    explicit BirdField(int birds) {
        App::Scope scope(app);
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(1000, 1, 1000));
        // Sixteen pillars 40 m apart in x, from -300 to 300, with z cycling through -75, -25, 25
        // and 75. Pillar 5, for example, stands at x = -100, z = -25.
        for (int i = 0; i < 16; ++i)
            Box("Pillar" + std::to_string(i), Vector3(-300 + 40 * float(i), 30, 50 * float(i % 4) - 75), Vector3(8, 60, 8));
        auto& targets = app.CreateObject("Targets").AddComponent<AiTargetController>();
        AiTargets area;
        // The target info holds a pointer to the transform of an object made in the app, so those
        // objects must stay alive as long as the target list is used.
        auto point = [&](Vector3 at) {
            GameObject& g = app.CreateObject("P");
            g.GetTransform().SetPosition(at);
            return AiTargetInfo{0, &g.GetTransform()};
        };
        area.safe_trgts = {point({-350, 40, -350}), point({350, 40, 350})};
        for (int gi = 0; gi < 3; ++gi) {
            AiTargetGroup g;
            // Each group is a line of four points from x = -300 to 300 with its own height and z:
            // group 2 flies at height 50 along z = 200.
            for (int w = 0; w < 4; ++w) g.trgts.push_back(point({-300.0f + 200 * float(w), 30.0f + 10 * float(gi), -200.0f + 200 * float(gi)}));
            area.groups.push_back(g);
        }
        targets.targets = {area};
        // The component is added before its list is filled, so Awake is called by hand once the
        // list is there and before the birds that point to it are made.
        targets.Awake();
        for (int i = 0; i < birds; ++i) {
            GameObject& g = app.CreateObject("Bird" + std::to_string(i));
            // Birds start in rows of 40, 6 m apart in x and 8 m between rows. Bird 127 is in
            // column 7 of row 3, at x = -358, z = -76.
            g.GetTransform().SetPosition(Vector3(-400 + 6 * float(i % 40), 35, -100 + 8 * float(i / 40)));
            auto& rb = g.AddComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            g.AddComponent<SphereCollider>().radius = 0.35f;
            g.AddComponent<Animation>().clips = {AnimationClip{"idle", 0.5f}, AnimationClip{"glide", 2.0f}};
            auto& b = g.AddComponent<BirdAi>();
            b.target_controller = &targets;
            b.collMask = LayerMask(1u << 0);
            b.reactive_brain.sensor_range = 25;
            b.reactive_brain.update_time = 0.25f;
            b.flight_speed = 12;
            b.glide_speed = 9;
            float yaws[] = {-120, -90, -60};
            for (int s = 0; s < 3; ++s) {
                GameObject& so = app.CreateObject("S", &g.GetTransform());
                so.GetTransform().SetLocalPosition(Vector3(0.4f * float(s - 1), 0, 0.5f));
                so.GetTransform().SetLocalEulerAngles(Vector3(0, yaws[s], 0));
                b.reactive_brain.sensors.push_back({&so.GetTransform(), 0});
            }
        }
        // Run before any timing, so that the first frames of the birds do not enter the samples.
        app.RunFrames(30);  // started and under way
    }
};

// Every round times the empty app and then each field, so the samples of a round share the
// machine's state. The baseline is taken off the medians and the rest divided by the bird count:
// with 50 us empty, 90 us at 8 birds and 690 us at 128, a bird costs 5 us at both and the ratio is
// 1.
void BM_BirdCost(benchmark::State& state) {
    constexpr int kCounts[] = {8, 32, 128};
    World empty;
    // Held by pointer, so the vector can grow without moving a World, whose App is a direct
    // member.
    std::vector<std::unique_ptr<BirdField>> fields;
    for (int n : kCounts) fields.push_back(std::make_unique<BirdField>(n));
    constexpr int kFrames = 60;
    std::vector<double> e, t[3];
    for (auto _ : state) {
        e.push_back(rounds::SecondsPerFrame(empty.app, kFrames));
        for (size_t i = 0; i < 3; ++i) t[i].push_back(rounds::SecondsPerFrame(fields[i]->app, kFrames));
    }
    const double te = rounds::Median(e);
    double per[3];
    for (size_t i = 0; i < 3; ++i) {
        per[i] = (rounds::Median(t[i]) - te) / kCounts[i];
        state.counters["bird_at_" + std::to_string(kCounts[i]) + "_us"] = per[i] * 1e6;
    }
    state.counters["empty_frame_us"] = te * 1e6;
    // A cost of zero or less at 8 birds gives 999, far above the goal, instead of a division by
    // zero or a negative ratio that would look good.
    state.counters["bird_cost_ratio"] = per[0] > 0 ? per[2] / per[0] : 999.0;
    state.counters["bird_cost_ratio_goal"] = kBirdCostRatioGoal;
}
// The count is odd, so the median is a true middle sample, the eighth of 15.
BENCHMARK(BM_BirdCost)->Iterations(15)->Unit(benchmark::kMillisecond);

// ---- the area grid ----

class BenchHub final : public Behaviour, public IWorldScene {
public:
    // Empty until the player exists; GridField's constructor fills it in near its end.
    Ref<Collider> trigger;
    Collider* PlayerTrigger() const override { return trigger.Get(); }
    void SetRadioSignalModifier(float) override {}
    GameAreaController* AreaController() const override { return nullptr; }
    MainCameraController* CameraController() const override { return nullptr; }
};

// A K x K grid whose constructor lays the ground, hub and scenery, sets up the level-of-detail
// controller and adds the player last. Frame() moves the player and counts area changes; running
// the app directly leaves the player still, which gives the comparison grid.
struct GridField : World {
    int k = 0;
    LodController* lc = nullptr;
    Transform* player = nullptr;
    float dir = 1;
    // No area has index -1, so the first Frame() counts as a change.
    int lastArea = -1;
    int changes = 0;

    explicit GridField(int k_) : k(k_) {
        App::Scope scope(app);
        float size = 100.0f * float(k);
        GameObject& ground = app.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(size / 2, -0.5f, size / 2));
        ground.GetTransform().SetLocalScale(Vector3(size, 1, size));
        ground.AddComponent<BoxCollider>();
        auto& hub = app.CreateObject("SceneController").AddComponent<BenchHub>();
        GameObject& scenery = app.CreateObject("Scenery");
        // Four boxes to an area, at 20, 40, 60 and 80 m across its middle line. The scenery grows
        // with K squared: 256 boxes at K = 8, 4096 at K = 32.
        for (int z = 0; z < k; ++z)
            for (int x = 0; x < k; ++x)
                for (int n = 0; n < 4; ++n) {
                    GameObject& b = Box("S", Vector3(100.0f * float(x) + 20 + 20 * float(n), 5, 100.0f * float(z) + 50),
                                        Vector3(6, 10, 6), &scenery.GetTransform());
                    b.SetLayer(10);
                }
        GameObject& root = app.CreateObject("LodAreas");
        root.GetTransform().SetPosition(Vector3(size / 2 + 100, 0, size / 2 + 100));
        GameObject& sample = app.CreateObject("SampleArea", &root.GetTransform());
        sample.GetTransform().SetLocalScale(Vector3(100, 100, 100));
        sample.SetLayer(2);
        auto& bc = sample.AddComponent<BoxCollider>();
        bc.isTrigger = true;
        bc.center = Vector3(0, 1.4f, 0);
        sample.AddComponent<LodObj>();
        sample.SetActive(false);
        lc = &app.CreateObject("LodController").AddComponent<LodController>();
        lc->sampleArea = &sample;
        lc->loadAreasRoot = &root;
        lc->area_size = Vector3(size, 100, size);
        lc->lodInfos = {LodController::DeviceLodInfo{}};
        lc->gameObject_operations = true;
        // The same layer number that the scenery boxes are given above; change both together.
        lc->lod_obj_layers = {10};
        lc->colliders_to_control_mask = {0};
        lc->actual_view_distance = 1;
        // The setup steps are called by hand once the fields above are filled in and the scenery
        // stands, and `started` is set after them.
        lc->FindCollidersAndCreateChildCollSetup();
        lc->CreateLodGrid();
        lc->FindMeshToControl();
        lc->SetupCollidersToControl();
        lc->UpdateLodAreasSettings();
        lc->started = true;
        GameObject& p = app.CreateObject("Player");
        // Starts in the middle of the first area of row K / 2, at z = 450 for K = 8. Height 20
        // keeps the path above the scenery, whose boxes are centred at 5 with a height scale of
        // 10.
        p.GetTransform().SetPosition(Vector3(50, 20, 100.0f * float(k / 2) + 50));
        auto& rb = p.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& pc = p.AddComponent<BoxCollider>();
        pc.size = Vector3(4, 2, 4);
        hub.trigger = &pc;
        player = &p.GetTransform();
        app.RunFrames(10);
    }
    // One step is 200/60, about 3.33 m, so an area of 100 m takes 30 frames to cross.
    void Frame() {
        Vector3 at = player->Position();
        at.x += dir * 200.0f / 60.0f;  // 200 m/s at 60 frames a second
        // Turning happens in the middle of the edge areas, so a turn is not itself an area change.
        // For K = 8 the player runs between about 50 and 750 and crosses seven borders each way.
        if (at.x > 100.0f * float(k) - 50 || at.x < 50) dir = -dir;
        player->SetPosition(at);
        app.Frame();
        // Areas are counted from the position alone, not from the controller's state. The
        // truncation is a floor here because x stays positive: 250 gives area 2.
        int area = int(at.x / 100);
        if (area != lastArea) ++changes;
        lastArea = area;
    }
};

void BM_AreaChangeCost(benchmark::State& state) {
    constexpr int kSides[] = {8, 16, 32};
    // Beside each crossing, the same grid with the player standing still: what the grid costs a
    // frame without area changes (its static colliders grow as K squared).
    World empty;
    std::vector<std::unique_ptr<GridField>> moving, still;
    for (int k : kSides) {
        moving.push_back(std::make_unique<GridField>(k));
        still.push_back(std::make_unique<GridField>(k));
    }
    constexpr int kFrames = 120;  // about eight area changes
    std::vector<double> e, per[3], stillFrame[3];
    for (auto _ : state) {
        e.push_back(rounds::SecondsPerFrame(empty.app, kFrames));
        for (size_t i = 0; i < 3; ++i) {
            GridField& f = *moving[i];
            double ts = rounds::SecondsPerFrame(still[i]->app, kFrames);
            int before = f.changes;
            // Goes through the field's own Frame(), since only that moves the player; the still
            // grid above runs the bare app.
            double t = rounds::SecondsEach(kFrames, [&] { f.Frame(); });
            int n = f.changes - before;
            // The extra time of the whole round is shared among its changes: 300 us against 200 us
            // a frame over 120 frames is 12000 us, or 3000 us each for four changes. A round
            // without a change adds 0 rather than dividing by zero.
            per[i].push_back(n > 0 ? (t - ts) * kFrames / n : 0.0);
            stillFrame[i].push_back(ts);
        }
    }
    double med[3], stillMed[3];
    const double te = rounds::Median(e);
    for (size_t i = 0; i < 3; ++i) {
        med[i] = rounds::Median(per[i]);
        stillMed[i] = rounds::Median(stillFrame[i]);
        std::string k = std::to_string(kSides[i]);
        state.counters["area_change_at_" + k + "_us"] = med[i] * 1e6;
        state.counters["still_grid_" + k + "_frame_us"] = stillMed[i] * 1e6;
    }
    state.counters["empty_frame_us"] = te * 1e6;
    // The empty frame is not taken off here, because each sample already has the still grid's
    // frame subtracted.
    state.counters["area_change_ratio"] = med[0] > 0 ? med[2] / med[0] : 999.0;
    state.counters["area_change_ratio_goal"] = kAreaChangeRatioGoal;
    // The still frames do contain the empty frame, so it comes off before the division. A cost
    // proportional to the number of areas would read 16, from 1024 areas against 64.
    const double still8 = stillMed[0] - te, still32 = stillMed[2] - te;
    state.counters["still_grid_ratio"] = still8 > 0 ? still32 / still8 : 999.0;
}
BENCHMARK(BM_AreaChangeCost)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pw
