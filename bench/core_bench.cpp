// Costs of the engine core, each next to a baseline measured in the same run:
//   a frame of 10,000 components with Update      vs a plain virtual call loop over 10,000 objects
//   SendMessage to an object with a handler       vs a direct call of the handler
//   10,000 routines waiting for the next frame    vs a plain loop of std::coroutine_handle::resume
//   copying and reading 10,000 Refs                 vs the same with raw pointers
// and the cost of making and destroying objects in bulk (no baseline: it shows that the work per
// object stays flat as the count grows).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/app.h"

namespace pw {
namespace {

AppOptions QuietOptions() {
    AppOptions o;
    o.logToStderr = false;
    o.prefsPath = ":memory:";
    return o;
}

constexpr int kCount = 10000;

// ---- a frame of Updates -------------------------------------------------------------------------

struct Spinner : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameOf10kUpdates(benchmark::State& state) {
    App app(QuietOptions());
    for (int i = 0; i < kCount; ++i) app.CreateObject("spinner").AddComponent<Spinner>();
    app.Frame();
    for (auto _ : state) app.Frame();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOf10kUpdates);

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_BaselineVirtualLoop10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BaselineVirtualLoop10k);

// ---- message dispatch ---------------------------------------------------------------------------

struct Armour : Behaviour {
    float taken = 0;
    void Hit(float amount) { taken += amount; }
    static void Reflect(TypeBuilder<Armour>& t) { PW_MESSAGE(t, Hit); }
};
struct Bystander : Behaviour {};

void BM_SendMessage(benchmark::State& state) {
    App app(QuietOptions());
    GameObject& g = app.CreateObject("target");
    g.AddComponent<Bystander>();
    auto& armour = g.AddComponent<Armour>();
    g.AddComponent<Bystander>();
    float amount = 1;
    for (auto _ : state) {
        g.SendMessage("Hit", amount);
        benchmark::DoNotOptimize(armour.taken);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

void BM_BaselineDirectCall(benchmark::State& state) {
    App app(QuietOptions());
    auto& armour = app.CreateObject("target").AddComponent<Armour>();
    Armour* volatile target = &armour;  // keeps the call from being folded away
    float amount = 1;
    for (auto _ : state) {
        target->Hit(amount);
        benchmark::DoNotOptimize(armour.taken);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineDirectCall);

// ---- routine resumption -------------------------------------------------------------------------

struct Waiter : Behaviour {
    int laps = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++laps;
        }
    }
};

void BM_Resume10kRoutines(benchmark::State& state) {
    App app(QuietOptions());
    for (int i = 0; i < kCount; ++i) {
        auto& w = app.CreateObject("waiter").AddComponent<Waiter>();
        w.StartCoroutine(w.Loop());
    }
    app.Frame();
    for (auto _ : state) app.Frame();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Resume10kRoutines);

// The least a coroutine can do: suspend always, resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> h;
};

Bare BareLoop(int* laps) {
    for (;;) {
        co_await std::suspend_always{};
        ++*laps;
    }
}

void BM_BaselineHandleResume10k(benchmark::State& state) {
    std::vector<int> laps(kCount);
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(BareLoop(&laps[i]).h);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BaselineHandleResume10k);

// ---- bulk make and destroy ----------------------------------------------------------------------

// Makes `n` objects with an Update component and a routine, hides them all, then destroys them all
// in one frame. Time per object should not grow with n.
void BM_MakeHideDestroy(benchmark::State& state) {
    const int n = int(state.range(0));
    App app(QuietOptions());
    std::vector<GameObject*> made;
    made.reserve(size_t(n));
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < n; ++i) {
            GameObject& g = app.CreateObject("w");
            auto& w = g.AddComponent<Waiter>();
            g.AddComponent<Spinner>();
            w.StartCoroutine(w.Loop());
            made.push_back(&g);
        }
        for (GameObject* g : made) g->SetActive(false);
        for (GameObject* g : made) app.Destroy(g);
        app.Frame();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeHideDestroy)->Arg(1000)->Arg(10000);

// ---- Ref copy and read ------------------------------------------------------------------------

// Copies a list of 10,000 handles into another (as components hand Refs around) and reads each
// target's count through the copy.
template <class Handle>
void CopyAndRead(benchmark::State& state, const std::vector<Handle>& from) {
    std::vector<Handle> to(from.size());
    for (auto _ : state) {
        for (size_t i = 0; i < from.size(); ++i) to[i] = from[i];
        int sum = 0;
        for (auto& h : to)
            if (h) sum += h->ticks;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(from.size()));
}

void BM_RefCopyAndRead10k(benchmark::State& state) {
    App app(QuietOptions());
    std::vector<Ref<Spinner>> refs;
    for (int i = 0; i < kCount; ++i) refs.emplace_back(&app.CreateObject("spinner").AddComponent<Spinner>());
    CopyAndRead(state, refs);
}
BENCHMARK(BM_RefCopyAndRead10k);

void BM_BaselineRawPointerCopyAndRead10k(benchmark::State& state) {
    App app(QuietOptions());
    std::vector<Spinner*> ptrs;
    for (int i = 0; i < kCount; ++i) ptrs.push_back(&app.CreateObject("spinner").AddComponent<Spinner>());
    CopyAndRead(state, ptrs);
}
BENCHMARK(BM_BaselineRawPointerCopyAndRead10k);

}  // namespace
}  // namespace pw
