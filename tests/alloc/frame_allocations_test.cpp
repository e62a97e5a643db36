// Heap allocations per frame in steady flight: none, headless and with the desktop backend
// drawing offscreen. This binary replaces the global operator new to count the allocations made
// on the counting thread while counting is on (C allocations inside SDL, Mesa and OpenAL go
// through malloc and are not counted: they are the libraries' own business).
// PROPWASH_ALLOC_TRACE=1 prints a stack for each counted allocation.
#include <execinfo.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/airfield_flight.h"

#if PROPWASH_DESKTOP
#include "engine/backends/desktop/desktop.h"
#endif

namespace {

std::atomic<long> gCounted{0};
thread_local bool tCounting = false;
thread_local bool tInTrace = false;
int gTraced = 0;

void Note(std::size_t size) {
    if (!tCounting || tInTrace) return;
    gCounted.fetch_add(1, std::memory_order_relaxed);
    static const bool trace = std::getenv("PROPWASH_ALLOC_TRACE") != nullptr;
    if (trace && gTraced < 400) {
        tInTrace = true;
        ++gTraced;
        void* frames[24];
        int n = backtrace(frames, 24);
        char line[64];
        int len = snprintf(line, sizeof line, "---- allocation of %zu bytes\n", size);
        (void)!write(2, line, size_t(len));
        backtrace_symbols_fd(frames, n, 2);
        tInTrace = false;
    }
}

void* Allocate(std::size_t size) {
    Note(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note(size);
    std::size_t a = std::max(std::size_t(align), sizeof(void*));
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace pw {
namespace {

constexpr int kWarmFrames = 120;     // pools and caches reach their steady size
constexpr int kCountedFrames = 240;  // four seconds of flight

// Counted allocations over kCountedFrames frames, after kWarmFrames more.
long AllocationsOverFrames(App& app) {
    app.RunFrames(kWarmFrames);
    gCounted = 0;
    tCounting = true;
    for (int i = 0; i < kCountedFrames; ++i) app.Frame();
    tCounting = false;
    return gCounted.load();
}

TEST(FrameAllocations, TheCounterSeesAnAllocation) {
    gCounted = 0;
    tCounting = true;
    auto* p = new std::vector<int>(100);
    tCounting = false;
    delete p;
    EXPECT_EQ(gCounted.load(), 2);
}

TEST(FrameAllocations, NoneInSteadyFlightHeadless) {
    App app(FlightBenchOptions());
    RegisterEngineModules(app);
    RegisterGame(app);
    std::string why;
    ASSERT_TRUE(StartAirfieldFlight(app, why)) << why;
    EXPECT_EQ(AllocationsOverFrames(app), 0) << "allocations in " << kCountedFrames << " frames";
}

#if PROPWASH_DESKTOP
// Points SDL and OpenAL at drivers that need no display and no sound card.
struct OffscreenDrivers {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    OffscreenDrivers() {
        for (auto [name, value] : {std::pair{"SDL_VIDEODRIVER", "offscreen"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                   {"ALSOFT_DRIVERS", "null"}, {"SDL_AUDIODRIVER", "dummy"}}) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
    }
    ~OffscreenDrivers() {
        for (auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
};

TEST(FrameAllocations, NoneInSteadyFlightOnTheDesktopOffscreen) {
    OffscreenDrivers drivers;
    App app(FlightBenchOptions());
    RegisterEngineModules(app);
    std::string why;
    DesktopOptions options;
    options.vsync = false;
    options.realTimeFrames = false;
    if (!OpenDesktopBackend(app, why, options)) GTEST_SKIP() << "no GL 3.3 core context: " << why;
    RegisterGame(app);
    ASSERT_TRUE(StartAirfieldFlight(app, why)) << why;
    EXPECT_EQ(AllocationsOverFrames(app), 0) << "allocations in " << kCountedFrames << " frames";
}
#endif

}  // namespace
}  // namespace pw
