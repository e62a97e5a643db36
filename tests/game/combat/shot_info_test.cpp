// A delayed ray shot: it waits dist × 0.01 s, passes through layer 10 and hits with a record
// whose amount is the ray length.
#include <gtest/gtest.h>

#include "combat_run.h"
#include "game/combat/shot_info.h"

namespace pw {
namespace {

// Two boxes stand in the path of a ray shot fired from the origin along z, the nearer on layer 10
// and the farther on layer 0, and the HitProbe on each records what arrives. Runner has no
// behaviour of its own: it is the object that the shot's coroutine runs on.
struct Runner : Behaviour {
    static void Reflect(TypeBuilder<Runner>&) {}
};

HitProbe& Box(TestApp& app, const char* name, float z, int layer) {
    GameObject& g = app.CreateObject(name);
    g.SetLayer(layer);
    g.GetTransform().SetPosition({0, 0, z});
    g.AddComponent<BoxCollider>();
    return g.AddComponent<HitProbe>();
}

TEST(ShotInfo, ItWaitsByDistancePassesLayerTenAndCarriesTheRangeAsItsAmount) {
    auto app = MakeGameApp();
    HitProbe& skipped = Box(*app, "OnLayer10", 10, 10);
    HitProbe& struck = Box(*app, "Behind", 20, 0);
    auto& runner = app->Spawn<Runner>("Shooter");
    app->RunFrames(1);
    float start = float(app->GetTime().time);
    runner.StartCoroutine(ShotInfo::Shot(ShotInfo({0, 0, 0}, {0, 0, 1}, 30, 50, 4)));
    app->RunFor(0.25);
    EXPECT_EQ(struck.records, 0) << "the shot waits 0.3 s for 30 m";
    ASSERT_TRUE(app->RunUntilOrFail([&] { return struck.records > 0; }, 30, "the delayed hit"));
    EXPECT_GE(struck.at - start, 0.3f - 1e-3f);
    EXPECT_EQ(skipped.records, 0);
    EXPECT_EQ(struck.last.player_id, 4);
    EXPECT_FLOAT_EQ(struck.last.damage, 50) << "the ray length is the amount";
    // The box is centred at z = 20 and its near face lies half a unit closer, at 19.5.
    EXPECT_NEAR(struck.last.hit_point.z, 19.5f, 0.01f);
}

}  // namespace
}  // namespace pw
