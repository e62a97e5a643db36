/*
 * Checks how a scene hub is found through an interface instead of a concrete class. FindSceneHub
 * searches afresh at each call and lets the object named SceneController win over others, while
 * SceneHubRef keeps its find until that hub is destroyed. The ids on the probes tell which hub
 * answered.
 */
#include "game/common/scene_hub.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

class IProbeScene {
public:
    virtual ~IProbeScene() = default;
    virtual int Id() const = 0;
};

class ProbeHub final : public Behaviour, public IProbeScene {
public:
    int id = 0;
    int Id() const override { return id; }
};

class NotAHub final : public Behaviour {};

TEST(FindSceneHub, PrefersTheObjectSceneControllerThenAnyActiveObjectAndSkipsDestroyedOnes) {
    TestApp app;
    EXPECT_EQ(FindSceneHub<IProbeScene>(app), nullptr);

    // The preferred name alone is not enough: this object has no component with the interface, so
    // the search still gives null.
    app.Spawn<NotAHub>("SceneController");
    EXPECT_EQ(FindSceneHub<IProbeScene>(app), nullptr);

    app.Spawn<ProbeHub>("Elsewhere").id = 1;
    ASSERT_NE(FindSceneHub<IProbeScene>(app), nullptr);
    EXPECT_EQ(FindSceneHub<IProbeScene>(app)->Id(), 1);

    auto& onHub = app.Find("SceneController")->AddComponent<ProbeHub>();
    onHub.id = 2;
    EXPECT_EQ(FindSceneHub<IProbeScene>(app)->Id(), 2);
    // The component variant returns the same hub as its component, so its address can be compared
    // with onHub directly.
    EXPECT_EQ(FindSceneHubComponent<IProbeScene>(app), &onHub);

    app.Destroy(&onHub);
    // A frame runs after Destroy before the search is repeated, here and in the test below.
    app.RunFrames(1);
    ASSERT_NE(FindSceneHub<IProbeScene>(app), nullptr);
    EXPECT_EQ(FindSceneHub<IProbeScene>(app)->Id(), 1);
}

// A kept hub gives the interface while the hub lives, and looks again once it is gone.
TEST(SceneHubRef, GivesTheHubItFoundUntilItIsGoneThenLooksAgain) {
    TestApp app;
    SceneHubRef<IProbeScene> ref;
    EXPECT_EQ(ref.Get(app), nullptr);

    auto& first = app.Spawn<ProbeHub>("SceneController");
    first.id = 1;
    ASSERT_NE(ref.Get(app), nullptr);
    EXPECT_EQ(ref.Get(app), static_cast<IProbeScene*>(&first));

    // Spawned while the first hub lives, so the second hub becomes visible through ref after the
    // first is destroyed.
    app.Spawn<ProbeHub>("Elsewhere").id = 2;
    EXPECT_EQ(ref.Get(app)->Id(), 1);   // kept, not looked up again

    app.Destroy(&first);
    app.RunFrames(1);
    ASSERT_NE(ref.Get(app), nullptr);
    EXPECT_EQ(ref.Get(app)->Id(), 2);

    app.Destroy(app.Find("Elsewhere"));
    app.RunFrames(1);
    EXPECT_EQ(ref.Get(app), nullptr);
}

}  // namespace
}  // namespace pw
