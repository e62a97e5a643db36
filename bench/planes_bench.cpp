// The cost of a physics step with N copies of the shipped plane template (the Cub: its body,
// compound colliders and three wheels) flying level over a runway, N = 1 to 64. The controllers
// are switched off so that the step is the physics layer's own work per plane; the planes keep
// a steady speed with gravity off, so every body stays awake and every wheel casts its ray.
// The cost of an added plane is read from neighbouring N (the "per_plane" counter and the
// differences of the times); the goal is that it stays flat as N grows.
#include <benchmark/benchmark.h>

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

void BM_PlanesFlyingStep(benchmark::State& state) {
    const int count = int(state.range(0));
    AppOptions o;
    o.contentDir = DefaultContentDir();
    o.logToStderr = false;
    o.prefsPath = ":memory:";
    App app(o);
    RegisterEngineModules(app);
    RegisterGame(app);
    App::Scope scope(app);
    GameObject* cub = app.GetResources().Load<GameObject>("Vehicles/Cub");
    if (!cub) {
        state.SkipWithError("no plane template");
        return;
    }
    GameObject& runway = app.CreateObject("Runway");
    runway.GetTransform().SetPosition({0, -0.5f, 0});
    runway.AddComponent<BoxCollider>().size = {4000, 1, 4000};
    std::vector<Rigidbody*> bodies;
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) {
        Vector3 at{(i % side) * kSpacing, 1.5f, (i / side) * kSpacing - 1000};
        GameObject* plane = app.Instantiate(*cub, at, Quaternion::Identity());
        if (!plane) break;
        for (PlaneController* pc : plane->GetComponentsInChildren<PlaneController>(true)) pc->SetEnabled(false);
        for (Rigidbody* rb : plane->GetComponentsInChildren<Rigidbody>(true)) {
            rb->useGravity = false;
            rb->drag = 0;
            rb->sleepThreshold = 0;
            bodies.push_back(rb);
        }
    }
    PhysicsWorld& world = *app.GetSystem<PhysicsWorld>();
    auto fly = [&] {
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, 0, 15});
        world.OnFixedStep(kStep);
    };
    for (int i = 0; i < 10; ++i) fly();
    for (auto _ : state) fly();
    state.counters["planes"] = count;
    state.counters["per_plane"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanesFlyingStep)->RangeMultiplier(2)->Range(1, 64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
