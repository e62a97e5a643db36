// The frame cost of N gun turrets and N missile launchers of the shipped templates
// (Targets/GunTurret, Targets/MissileLauncher) tracking one moving target body, N = 1, 4, 16, 64,
// beside an empty frame in the same run. Every turret is live, in range and in sight each frame:
// each casts its sight line, leads the target and turns both parts; the launchers aim their base
// and head. Shots are switched off (no bullet template, rails left empty) so that the frame is
// the tracking's own work, not a growing cloud of bullets.
//
// BM_TurretsTracking reports each N's frame against the empty frame. BM_AddedTurretCost times
// fields of 16 and 64 turrets (with as many launchers) against the empty frame in alternating
// rounds and compares the cost of one turret at 64, (T64 - T0) / 64, with one at 16,
// (T16 - T0) / 16: the goal is that it stays flat as N grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/airfield_flight.h"
#include "bench/rounds.h"
#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/runner/runner.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/turret_controller.h"
#include "game/combat/usb_turret_controller.h"
#include "game/register_game.h"

namespace pw {
namespace {

constexpr double kAddedTurretRatioGoal = 1.2;
constexpr float kSpacing = 12.0f;   // m between turrets


// The scene hub as far as the launchers read it: the run has begun.
struct RunningHub : Behaviour, ICombatScene {
    bool Start1() const override { return true; }
    bool Start2() const override { return true; }
    bool CombatMode() const override { return true; }
    bool MultiplayerOn() const override { return false; }
    static void Reflect(TypeBuilder<RunningHub>&) {}
};

// Circles above the field, a body the turrets lead.
struct CirclingTarget : Behaviour {
    Rigidbody* body = nullptr;
    void Update() override {
        float t = float(GetApp().GetTime().time);
        body->SetVelocity({20 * std::cos(t * 0.3f), 0, 20 * std::sin(t * 0.3f)});
    }
    static void Reflect(TypeBuilder<CirclingTarget>&) {}
};

struct TurretField {
    App app;
    std::vector<TurretController*> turrets;
    bool ok = false;

    explicit TurretField(int count) : app(BenchAppOptions()) {
        RegisterEngineModules(app);
        RegisterGame(app);
        App::Scope scope(app);
        app.GetSystem<PhysicsWorld>()->SetGravity({0, 0, 0});
        app.CreateObject("SceneController").AddComponent<RunningHub>();
        GameObject& target = app.CreateObject("Target");
        target.SetLayer(8);
        target.GetTransform().SetPosition({0, 40, 0});
        target.AddComponent<BoxCollider>().size = {4, 4, 4};
        auto& rb = target.AddComponent<Rigidbody>();
        rb.sleepThreshold = 0;
        target.AddComponent<CirclingTarget>().body = &rb;
        if (count == 0) {
            ok = true;
            return;
        }
        GameObject* gun = app.GetResources().Load<GameObject>("Targets/GunTurret");
        GameObject* launcher = app.GetResources().Load<GameObject>("Targets/MissileLauncher");
        if (!gun || !launcher) return;
        int side = 1;
        while (side * side < count) ++side;
        for (int i = 0; i < count; ++i) {
            Vector3 at{((i % side) - side / 2) * kSpacing, 0, ((i / side) - side / 2) * kSpacing};
            GameObject* g = app.Instantiate(*gun, at, Quaternion::Identity());
            GameObject* l = app.Instantiate(*launcher, at + Vector3{kSpacing / 2, 0, kSpacing / 2}, Quaternion::Identity());
            if (!g || !l) return;
            auto* t = g->GetComponent<TurretController>();
            t->bullet_prefab = nullptr;
            t->attackRange = 1000;
            t->start_time = 0;
            t->target = &target.GetTransform();
            t->MainSetup();
            turrets.push_back(t);
            auto* u = l->GetComponent<UsbTurretController>();
            u->missiles_prefabs.clear();   // empty rails: it aims but launches nothing
            u->attackRange = 1000;
            u->start_time = 0;
            u->canReload = true;
            u->target = &target.GetTransform();
        }
        for (int i = 0; i < 30; ++i) app.Frame();
        ok = true;
    }
};

void BM_TurretsTracking(benchmark::State& state) {
    const int count = int(state.range(0));
    TurretField empty(0), field(count);
    if (!empty.ok || !field.ok) {
        state.SkipWithError("no turret templates");
        return;
    }
    rounds::FrameRatioAgainstEmpty(state, empty.app, field.app, 60, "turrets");
    state.counters["turrets"] = count;
    state.counters["per_turret_us"] =
        (state.counters["turrets_frame_us"] - state.counters["empty_frame_us"]) / double(count);
}
BENCHMARK(BM_TurretsTracking)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_AddedTurretCost(benchmark::State& state) {
    TurretField empty(0), some(16), many(64);
    if (!empty.ok || !some.ok || !many.ok) {
        state.SkipWithError("no turret templates");
        return;
    }
    std::vector<double> at16Rounds, at64Rounds;
    for (auto _ : state) {
        double t0 = rounds::SecondsPerFrame(empty.app, 160);
        double t16 = rounds::SecondsPerFrame(some.app, 80);
        double t64 = rounds::SecondsPerFrame(many.app, 20);
        at16Rounds.push_back((t16 - t0) / 16);
        at64Rounds.push_back((t64 - t0) / 64);
    }
    rounds::AddedCostCounters(state, "turret", 16, std::move(at16Rounds), 64, std::move(at64Rounds),
                              kAddedTurretRatioGoal);
}
BENCHMARK(BM_AddedTurretCost)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pw
