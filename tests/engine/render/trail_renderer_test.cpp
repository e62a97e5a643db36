/*
 * Moves an object along x and watches the trail of timestamped points it leaves behind. The Mover
 * supplies steady motion on scaled time, and the TrailRenderer on the same object adds a point
 * once it has moved far enough and drops points older than its time. The tests vary speed,
 * emission, spacing and time scale separately to show which of them adds points and which removes
 * them.
 */
#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_test_util.h"

namespace pw {
namespace {

using namespace render_testing;

// Moves its object along +x at a fixed speed every frame (scaled time).
class Mover final : public Behaviour {
public:
    float speed = 6.0f;
    // At 6 m/s and 60 frames a second a step is 0.1 m. Because deltaTime is scaled, a time scale
    // of 0 stops the motion too.
    void Update() override { GetTransform().Translate({speed * GetApp().GetTime().deltaTime, 0, 0}, Space::World); }
};

TEST(TrailRenderer, PointsOlderThanItsTimeExpire) {
    RenderApp app;
    GameObject& g = app.CreateObject("plane");
    auto& mover = g.AddComponent<Mover>();
    auto& trail = g.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    // This is below the 0.1 m step, so every frame adds a point and about 30 are alive within 0.5
    // s.
    trail.minVertexDistance = 0.05f;
    app.RunFor(2);
    ASSERT_GT(trail.PositionCount(), 20);
    double now = app.GetTime().time;
    for (const TrailPoint& p : trail.Points()) EXPECT_LT(now - p.time, 0.5 + 1e-6);
    // The oldest point is about half a second behind: 3 m back at 6 m/s.
    EXPECT_NEAR(g.GetTransform().Position().x - trail.Points().front().position.x, 3.0f, 0.2f);
    // The newest point matches the position after this frame's move, so the trail must sample
    // after Update; sampling earlier would leave it 0.1 m behind.
    EXPECT_NEAR(trail.Points().back().position.x, g.GetTransform().Position().x, 1e-4f);

    // Standing still: no new points, the old ones run out, at most the one under the object stays.
    mover.speed = 0;
    app.RunFor(0.6);
    EXPECT_LE(trail.PositionCount(), 1);

    // Not emitting: the trail empties and stays empty.
    mover.speed = 6;
    // The object moves again, so an empty trail can only be due to the emitting flag.
    trail.emitting = false;
    app.RunFor(0.6);
    EXPECT_EQ(trail.PositionCount(), 0);
    Bounds unused;
    EXPECT_FALSE(trail.ComputeWorldBounds(unused));
}

TEST(TrailRenderer, APausedGameKeepsItsTrailAndClearEmptiesIt) {
    RenderApp app;
    GameObject& g = app.CreateObject("plane");
    g.AddComponent<Mover>();
    auto& trail = g.AddComponent<TrailRenderer>();
    trail.time = 1;
    app.RunFor(0.5);
    int count = trail.PositionCount();
    ASSERT_GT(count, 5);
    app.SetTimeScale(0);
    // Three seconds exceeds the trail's 1 s time, so ageing on real time would have emptied it.
    app.RunFor(3);
    EXPECT_EQ(trail.PositionCount(), count);
    // Clear acts at once, even while the game is paused.
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST(TrailRenderer, MinVertexDistanceSpacesThePoints) {
    // A point is added on the first frame that reaches the minimum distance, so a gap can
    // overshoot by less than one step: for 0.5 it lies between 0.5 and 0.6. With 0.05 the step
    // itself sets the gap, 0.1.
    struct Case { float minDistance; float spacing; } cases[] = {{0.05f, 0.1f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.minDistance);
        RenderApp app;
        GameObject& g = app.CreateObject("plane");
        g.AddComponent<Mover>();  // 0.1 m a frame
        auto& trail = g.AddComponent<TrailRenderer>();
        trail.minVertexDistance = c.minDistance;
        app.RunFor(1);
        auto pts = trail.Points();
        ASSERT_GT(pts.size(), 3u);
        for (size_t i = 1; i < pts.size(); ++i) {
            float gap = Vector3::Distance(pts[i].position, pts[i - 1].position);
            EXPECT_GE(gap, c.minDistance - 1e-4f);
            EXPECT_LT(gap, c.spacing + 0.1f + 1e-4f);
        }
    }
}

TEST(TrailRenderer, AutodestructRemovesTheObjectOnceTheTrailRunsOut) {
    RenderApp app;
    GameObject& g = app.CreateObject("spark");
    g.AddComponent<Mover>();
    auto& trail = g.AddComponent<TrailRenderer>();
    trail.time = 0.2f;
    trail.autodestruct = true;
    // The Ref turns false when the object is destroyed, and it is the only handle to test
    // afterwards: g and trail dangle from then on.
    Ref<GameObject> ref(&g);
    // Points expire after 0.2 s, but new ones keep arriving, so a moving, emitting object survives
    // autodestruct.
    app.RunFor(0.5);
    ASSERT_TRUE(ref);
    trail.emitting = false;
    app.RunUntilOrFail([&] { return !ref; }, 30, "the spark to destroy itself");
}

}  // namespace
}  // namespace pw
