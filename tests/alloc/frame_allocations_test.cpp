// Heap allocations per frame in steady flight: none, headless and with the desktop backend
// drawing offscreen. This binary replaces the global operator new to count the allocations made
// on the counting thread while counting is on (C allocations inside SDL, Mesa and OpenAL go
// through malloc and are not counted: they are the libraries' own business).
// PROPWASH_ALLOC_TRACE=1 prints a stack for each counted allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/airfield_flight.h"
#include "bench/alloc_counter.h"
#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"

#if PROPWASH_DESKTOP
#include "bench/offscreen_drivers.h"
#endif

namespace pw {
namespace {

constexpr int kWarmFrames = 120;     // pools and caches reach their steady size
constexpr int kCountedFrames = 240;  // four seconds of flight

// Counted allocations over kCountedFrames frames, after kWarmFrames more.
long AllocationsOverFrames(App& app) {
    app.RunFrames(kWarmFrames);
    return alloc_counter::Count([&] {
        for (int i = 0; i < kCountedFrames; ++i) app.Frame();
    });
}

TEST(FrameAllocations, TheCounterSeesAnAllocation) {
    std::vector<int>* p = nullptr;
    EXPECT_EQ(alloc_counter::Count([&] { p = new std::vector<int>(100); }), 2);
    delete p;
}

TEST(FrameAllocations, NoneInSteadyFlightHeadless) {
    App app(BenchAppOptions());
    RegisterEngineModules(app);
    RegisterGame(app);
    std::string why;
    ASSERT_TRUE(StartAirfieldFlight(app, why)) << why;
    EXPECT_EQ(AllocationsOverFrames(app), 0) << "allocations in " << kCountedFrames << " frames";
}

// A trail that keeps its length while it moves, and an object shown and hidden every frame.
TEST(FrameAllocations, NoneForASteadyTrailNorForShowingAndHiding) {
    App app(BenchAppOptions());
    RegisterEngineModules(app);
    GameObject& g = app.CreateObject("Tip");
    auto& trail = g.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    GameObject& blink = app.CreateObject("Blink");
    app.CreateObject("Child", &blink.GetTransform());
    float x = 0;
    auto frame = [&] {
        x += 0.3f;
        g.GetTransform().SetPosition({x, 0, 0});
        blink.SetActive(!blink.ActiveSelf());
        app.Frame();
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    long n = alloc_counter::Count([&] {
        for (int i = 0; i < kCountedFrames; ++i) frame();
    });
    EXPECT_EQ(n, 0) << "allocations in " << kCountedFrames << " frames";
    EXPECT_GT(trail.PositionCount(), 20);
}

#if PROPWASH_DESKTOP
TEST(FrameAllocations, NoneInSteadyFlightOnTheDesktopOffscreen) {
    OffscreenDriversScope drivers;
    App app(BenchAppOptions());
    RegisterEngineModules(app);
    std::string why;
    if (!OpenOffscreenDesktop(app, why)) GTEST_SKIP() << "no GL 3.3 core context: " << why;
    RegisterGame(app);
    ASSERT_TRUE(StartAirfieldFlight(app, why)) << why;
    EXPECT_EQ(AllocationsOverFrames(app), 0) << "allocations in " << kCountedFrames << " frames";
}
#endif

}  // namespace
}  // namespace pw
