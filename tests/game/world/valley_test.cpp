// The shipped Valley started from the menu as a player does: its level-of-detail grid at run time.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/flight/airfield_run.h"
#include "game/hud/gui_controller.h"
#include "game/world/auto_lod.h"
#include "game/world/bird_ai.h"
#include "game/world/bird_manager.h"
#include "game/world/game_map_controller.h"
#include "game/world/game_map_references.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"

namespace pw {
namespace {

// Holds one started Valley and raw pointers to the objects its tests use. app is a reference into
// run, so the struct has to outlive every use of it, and the pointers stay null until Start has
// filled them. Each test makes its own ValleyRun and calls Start first.
struct ValleyRun {
    AirfieldRun run;  // the Valley is scenario 1 of the catalogue
    std::unique_ptr<TestApp>& app = run.app;
    SceneController_game* sc = nullptr;
    PlaneController* plane = nullptr;
    LodController* lc = nullptr;

    void Start(int deviceClass = 0) {
        // Written before run.Start so that the scene comes up with the device class already in
        // place; Start(2) depends on this order.
        run.app->Prefs().SetInt("device_settings_real_", deviceClass);
        run.Start(3, false, 1, "Valley");
        sc = run.sc;
        plane = run.plane;
        // Fatal assertions can stand only in functions that return void, so Start returns nothing
        // and leaves its results in the fields.
        ASSERT_TRUE(sc && plane);
        lc = sc->lodController.Get();
        ASSERT_NE(lc, nullptr);
    }

    // Areas of the shown square with an object or a collider off.
    std::vector<int> Holes() {
        // An area is listed once, however many of its parts are off, because each check is or-ed
        // into one flag. An id without an area counts as a hole, while null entries in the object
        // and collider lists are passed over. An empty result means the whole square is present.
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
    // The search stops at the first match, since later entries write the same text and would hide
    // which area came first.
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
    // At 60 frames a second the limit of 600 frames gives the countdown ten seconds.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start2; }, 60 * 10, "the countdown"));
    auto* body = r.plane->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // With a kinematic body and no gravity, physics leaves the aircraft where the loop puts it, so
    // each frame sees the scripted position.
    body->isKinematic = true;  // the pilot's script moves the aircraft
    body->useGravity = false;
    Transform& t = r.plane->GetTransform();
    const float speed = 40, dt = 1.0f / 60;
    // The log already holds entries from the start of the scene, so the count before the flight is
    // subtracted at the end.
    int entries = r.app->LogCount("FindCloseLodAreas()"), frames = 0, worst = 0;
    std::vector<int> holes;
    // Each frame moves 40 / 60, about 0.67 m, so the 2800 m take some 4200 frames or 70 seconds.
    // The loop ends at the first hole, which leaves the areas and the frame number for the
    // message.
    for (float z = -1400; z < 1400 && holes.empty(); z += speed * dt, ++frames) {
        // Across x = 600 (the boundary of columns 6 and 7) and back, about once a second.
        float x = 600 + 45 * std::sin(z / 40.0f * 3.14159f / 1.0f);
        t.SetPosition(Vector3(x, 150, z));
        r.app->RunFrames(1);
        holes = r.Holes();
        worst = std::max(worst, int(holes.size()));
    }
    // The message is built only on failure, when holes has an element, so front() is never called
    // on an empty list.
    EXPECT_TRUE(holes.empty()) << holes.size() << " areas of the square with objects or colliders off, first "
                               << holes.front() << ", after " << frames << " frames";
    // The sine passes zero every 40 m, once a second at this speed, which makes about 70 crossings
    // in the flight. The bound of 40 leaves a margin.
    EXPECT_GT(r.app->LogCount("FindCloseLodAreas()") - entries, 40) << "the weave crossed the boundary often";
}

// Device class 2 has no level of detail: every area shows, the controller switches itself off and
// its areas (below it) follow no entries, nor does the start ask for a square.
TEST(Valley, ADeviceClassWithoutLevelOfDetailShowsTheWholeMap) {
    ValleyRun r;
    r.Start(2);
    EXPECT_FALSE(r.lc->GetGameObject().ActiveSelf());
    int entries = r.app->LogCount("FindCloseLodAreas()");
    auto* body = r.plane->GetComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    for (int step = 0; step < 120; ++step) {  // 1200 m east at 600 m/s, over four area boundaries
        r.plane->GetTransform().SetPosition(Vector3(10.0f * float(step), 150, 100));
        r.app->RunFrames(1);
    }
    EXPECT_EQ(r.app->LogCount("FindCloseLodAreas()"), entries) << "the areas follow no entries";
    for (int i = 0; i < r.lc->AreaCount(); ++i) {
        LodObj* a = r.lc->Area(i);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->activated) << i;
        // ActiveSelf here, not ActiveInHierarchy as in Holes: the controller above the areas is
        // off, so the hierarchy check would fail for objects below it whatever their own switch
        // says.
        for (auto& o : *a->DeviceObjs()) ASSERT_TRUE(!o || o->ActiveSelf()) << i;
    }
    GameObject* windsock = r.app->Find("World/Town/Windsock");
    ASSERT_NE(windsock, nullptr) << "the class's special object is switched on";
}

TEST(Valley, ItsFlockFliesAndTheBirdCatcherFindsItsBirds) {
    ValleyRun r;
    r.Start();
    auto* manager = r.app->FindObjectOfType<BirdManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->bird_controllers.size(), 6u);
    std::vector<Vector3> start;
    for (auto& b : manager->bird_controllers) {
        ASSERT_TRUE(b);
        // Start positions are matched to birds by index after the run, so the order of
        // bird_controllers has to hold for those five seconds.
        start.push_back(b->GetTransform().Position());
    }
    r.app->RunFor(5.0);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        BirdAi& b = *manager->bird_controllers[i];
        // Ids count from one: the bird at index 0 has id 1.
        EXPECT_EQ(b.bird_id, int(i) + 1);
        EXPECT_TRUE(b.trgt.pos) << "a safe point or a waypoint";
        // This is the straight distance from the start, not the path flown, so a bird that only
        // trembles in place fails.
        EXPECT_GT((b.GetTransform().Position() - start[i]).Magnitude(), 20.0f) << "it flies";
        EXPECT_FALSE(b.dead);
    }
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(Valley, ThePauseMenuShowsTheMapOverTheAircraft) {
    ValleyRun r;
    r.Start();
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start2; }, 60 * 10, "the countdown"));
    auto* gui = r.app->FindObjectOfType<GuiController>();
    ASSERT_TRUE(gui && gui->mapController);
    auto* map = gui->mapController->GetComponent<GameMapController>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->player_pos.Get(), &r.plane->GetTransform()) << "the vehicle's set-up gave the map its aircraft";
    // The same action opens and closes the map: this call shows it and the second one below hides
    // it.
    gui->GuiAction(0);
    ASSERT_TRUE(map->shown);
    Camera* cam = map->map_cam();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->GetGameObject().ActiveInHierarchy());
    // No frame has run since the action, so the camera must already be in place, 2500 m over the
    // aircraft, when GuiAction returns.
    Vector3 above = r.plane->GetTransform().Position() + Vector3(0, 2500, 0);
    EXPECT_LT((cam->GetTransform().Position() - above).Magnitude(), 1.0f);
    EXPECT_TRUE(map->mapReferences->player_disp->GetGameObject().ActiveInHierarchy());
    r.app->RunFrames(2);
    EXPECT_EQ(map->actual_mask, 1) << "the near set first";
    gui->GuiAction(0);
    EXPECT_FALSE(map->shown);
    EXPECT_FALSE(cam->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
