// The shipped Valley started from the menu as a player does: its level-of-detail grid at run time.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/flight/airfield_run.h"
#include "game/world/auto_lod.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"

namespace pw {
namespace {

struct ValleyRun {
    AirfieldRun run;  // the Valley is scenario 1 of the catalogue
    std::unique_ptr<TestApp>& app = run.app;
    SceneController_game* sc = nullptr;
    PlaneController* plane = nullptr;
    LodController* lc = nullptr;

    void Start() {
        run.Start(3, false, 1, "Valley");
        sc = run.sc;
        plane = run.plane;
        ASSERT_TRUE(sc && plane);
        lc = sc->lodController.Get();
        ASSERT_NE(lc, nullptr);
    }

    // Areas of the shown square with an object or a collider off.
    std::vector<int> Holes() {
        std::vector<int> out;
        for (int id : lc->actual_lod_areas) {
            LodObj* a = lc->Area(id);
            bool hole = !a || !a->activated;
            if (a)
                if (auto* objs = a->DeviceObjs())
                    for (auto& o : *objs) hole = hole || (o && !o->ActiveInHierarchy());
            if (a)
                for (auto& c : a->controlled_colliders) hole = hole || (c && !c->IsActiveAndEnabled());
            if (hole) out.push_back(id);
        }
        return out;
    }
};

TEST(Valley, TheFirstSquareIsAroundTheTakeOffStripsArea) {
    ValleyRun r;
    r.Start();
    EXPECT_EQ(r.lc->AreaCount(), 100);
    EXPECT_TRUE(r.lc->started);
    const LogLine* first = nullptr;
    for (auto& l : r.app->GetLog().Lines())
        if (l.text.find("LodController     FindCloseLodAreas()") != std::string::npos) {
            first = &l;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->text.find("id =  55 "), std::string::npos) << first->text << ": the runway's area";
    EXPECT_TRUE(r.lc->InSquare(55));
    EXPECT_TRUE(r.Holes().empty());
    EXPECT_EQ(r.app->ErrorCount(), 0);
    auto* forest = r.app->FindObjectOfType<AutoLOD>();
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->renderers.size(), 60u);
}

// A scripted pilot weaves across an area boundary on its way north over the town: areas leave the
// square and come back while they are still being hidden.
TEST(Valley, AFlightAcrossTheMapNeverFindsTheShownSquareWithHoles) {
    ValleyRun r;
    r.Start();
    ASSERT_TRUE(r.lc->gameObject_operations);
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start2; }, 60 * 10, "the countdown"));
    auto* body = r.plane->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->isKinematic = true;  // the pilot's script moves the aircraft
    body->useGravity = false;
    Transform& t = r.plane->GetTransform();
    const float speed = 40, dt = 1.0f / 60;
    int entries = r.app->LogCount("FindCloseLodAreas()"), frames = 0, worst = 0;
    std::vector<int> holes;
    for (float z = -1400; z < 1400 && holes.empty(); z += speed * dt, ++frames) {
        // Across x = 600 (the boundary of columns 6 and 7) and back, about once a second.
        float x = 600 + 45 * std::sin(z / 40.0f * 3.14159f / 1.0f);
        t.SetPosition(Vector3(x, 150, z));
        r.app->RunFrames(1);
        holes = r.Holes();
        worst = std::max(worst, int(holes.size()));
    }
    EXPECT_TRUE(holes.empty()) << holes.size() << " areas of the square with objects or colliders off, first "
                               << holes.front() << ", after " << frames << " frames";
    EXPECT_GT(r.app->LogCount("FindCloseLodAreas()") - entries, 40) << "the weave crossed the boundary often";
}

}  // namespace
}  // namespace pw
