// The cost of a physics step with N copies of the shipped plane template (the Cub: its body,
// compound colliders and three wheels) flying level over a runway, N = 1 to 64. The controllers
// are switched off so that the step is the physics layer's own work per plane; the planes keep
// a steady speed with gravity off, so every body stays awake and every wheel casts its ray.
// The cost of an added plane is read from neighbouring N (the "per_plane" counter and the
// differences of the times); the goal is that it stays flat as N grows: BM_AddedPlaneCost steps
// fields of 1, 2, 32 and 64 planes in alternating rounds and compares an added plane at 64,
// (T64 - T32) / 32, with one at 2, T2 - T1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_options.h"
#include "bench/rounds.h"
#include "game/register_game.h"
#include "engine/runner/runner.h"
#include "engine/core/app.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/flight/plane_controller.h"

namespace pw {
namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 40.0f;   // m between planes
constexpr double kAddedPlaneRatioGoal = 1.1;

// N planes over a runway in an App of their own.
struct PlaneField {
    App app;
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody*> bodies;
    bool ok = false;

    explicit PlaneField(int count) : app(BenchAppOptions()) {
        RegisterEngineModules(app);
        RegisterGame(app);
        App::Scope scope(app);
        GameObject* cub = app.GetResources().Load<GameObject>("Vehicles/Cub");
        if (!cub) return;
        GameObject& runway = app.CreateObject("Runway");
        runway.GetTransform().SetPosition({0, -0.5f, 0});
        runway.AddComponent<BoxCollider>().size = {4000, 1, 4000};
        int side = 1;
        while (side * side < count) ++side;
        for (int i = 0; i < count; ++i) {
            Vector3 at{(i % side) * kSpacing, 1.5f, (i / side) * kSpacing - 1000};
            GameObject* plane = app.Instantiate(*cub, at, Quaternion::Identity());
            if (!plane) return;
            for (PlaneController* pc : plane->GetComponentsInChildren<PlaneController>(true)) pc->SetEnabled(false);
            for (Rigidbody* rb : plane->GetComponentsInChildren<Rigidbody>(true)) {
                rb->useGravity = false;
                rb->drag = 0;
                rb->sleepThreshold = 0;
                bodies.push_back(rb);
            }
        }
        world = app.GetSystem<PhysicsWorld>();
        ok = true;
        for (int i = 0; i < 10; ++i) Fly();
    }
    void Fly() {
        App::Scope scope(app);
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, 0, 15});
        world->OnFixedStep(kStep);
    }
};

void BM_PlanesFlyingStep(benchmark::State& state) {
    const int count = int(state.range(0));
    PlaneField field(count);
    if (!field.ok) {
        state.SkipWithError("no plane template");
        return;
    }
    for (auto _ : state) field.Fly();
    state.counters["planes"] = count;
    state.counters["per_plane"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanesFlyingStep)->RangeMultiplier(2)->Range(1, 64)->Unit(benchmark::kMicrosecond);

void BM_AddedPlaneCost(benchmark::State& state) {
    constexpr int kCounts[] = {1, 2, 32, 64};
    std::vector<std::unique_ptr<PlaneField>> fields;
    for (int n : kCounts) {
        fields.push_back(std::make_unique<PlaneField>(n));
        if (!fields.back()->ok) {
            state.SkipWithError("no plane template");
            return;
        }
    }
    // About the same time per round for each field.
    constexpr int kSteps[] = {640, 320, 20, 10};
    // Each round times every field once; the added plane's costs are taken per round (the fields
    // of one round saw the same machine) and their medians compared.
    std::vector<double> at2Rounds, at64Rounds;
    double t[4];
    for (auto _ : state) {
        for (size_t i = 0; i < fields.size(); ++i)
            t[i] = rounds::SecondsEach(kSteps[i], [&] { fields[i]->Fly(); });
        at2Rounds.push_back(t[1] - t[0]);
        at64Rounds.push_back((t[3] - t[2]) / 32);
    }
    rounds::AddedCostCounters(state, "plane", 2, std::move(at2Rounds), 64, std::move(at64Rounds), kAddedPlaneRatioGoal);
}
BENCHMARK(BM_AddedPlaneCost)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pw
