/*
 * Checks how a LodController shows and hides grid areas around the player at run time. Each test
 * lets LodRig build a grid through the authoring operations, then picks a centre area by moving
 * the player's trigger with Enter or by calling FindCloseLodAreas directly. The flag started gates
 * the player's entries, while direct calls work without it. Results are read from
 * actual_lod_areas, toClear_lod_areas and the objects and colliders of each area; hiding is spread
 * over time, so those tests also step the app.
 */
#include "game/world/lod_controller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/cameras/main_camera_controller.h"
#include "game/world/lod_obj.h"
#include "game/world/lod_rig.h"

namespace pw {
namespace {

// Takes a copy, so the controller's own list keeps its order; duplicates stay and would still fail
// a comparison.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(LodController, AreaEntriesAreIgnoredUntilStarted) {
    LodRig r;
    r.Build(5, 5, 2);
    // Passing false steps six frames instead of waiting for the log line of a followed entry,
    // which is not expected here.
    r.Enter(2, 2, false);
    EXPECT_TRUE(r.lc->actual_lod_areas.empty()) << "no square before the vehicle is placed";
    r.lc->started = true;
    // The player already stands in (2, 2), so a new entry needs another area. With five columns,
    // (3, 2) is id 2 * 5 + 3 = 13, the centre of the nine ids below.
    r.Enter(3, 2);
    EXPECT_EQ(Sorted(r.lc->actual_lod_areas), (std::vector<int>{7, 8, 9, 12, 13, 14, 17, 18, 19}));
}

// The square is id + dz * Nx + dx for offsets up to the view distance. For id 3 the row above
// would be -8 to -6 and is dropped, which leaves six areas; distance 0 leaves the area itself.
TEST(LodController, TheSquareFollowsTheEnteredArea) {
    // Nx = 10, vd = 1: the candidates run on into the next row at the east edge.
    struct Case { int vd; int id; std::vector<int> shown; } cases[] = {
        {1, 25, {14, 15, 16, 24, 25, 26, 34, 35, 36}},
        {1, 29, {18, 19, 20, 28, 29, 30, 38, 39, 40}},
        {1, 3, {2, 3, 4, 12, 13, 14}},
        {0, 42, {42}},
    };
    LodRig r;
    r.Build(10, 10, 1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        r.lc->actual_view_distance = c.vd;
        r.lc->FindCloseLodAreas(c.id);
        EXPECT_EQ(Sorted(r.lc->actual_lod_areas), c.shown);
    }
}

TEST(LodController, MovingEastHidesTheWestColumnOneObjectEachEightyMillisecondsAndKeepsTheSharedSix) {
    LodRig r;
    r.Build(6, 6, 5);
    r.lc->started = true;
    r.Enter(2, 2);
    for (int id : r.lc->actual_lod_areas) EXPECT_TRUE(r.FullyShown(id));
    // Ids 13, 14 and 16. The square covers columns 1 to 3 before the move and 2 to 4 after it, so
    // columns 2 and 3 are shared.
    int west = r.Id(1, 2), shared = r.Id(2, 2), fresh = r.Id(4, 2);
    ASSERT_TRUE(r.FullyShown(west));
    r.Enter(3, 2);
    EXPECT_TRUE(r.FullyShown(fresh)) << "newcomers show at once";
    EXPECT_TRUE(r.FullyShown(shared));
    EXPECT_EQ(r.lc->toClear_lod_areas, (std::vector<int>{r.Id(1, 1), r.Id(1, 2), r.Id(1, 3)}));
    r.app->RunFor(0.1);
    // The colliders went off with the hide's first object.
    EXPECT_FALSE(r.Area(west).activated);
    for (auto& c : r.Area(west).controlled_colliders) EXPECT_FALSE(c->IsActiveAndEnabled());
    // ObjectsOn reads each object's own switch, so a collision child still counts as on after its
    // parent alone has gone off.
    int on = r.ObjectsOn(west), total = int(r.Area(west).DeviceObjs()->size());
    EXPECT_EQ(total, 10) << "five scenery boxes and their collision children";
    EXPECT_GT(on, 0) << "the objects go one by one";
    EXPECT_LT(on, total);
    int offBefore = total - on;
    r.app->RunFor(0.4);
    int offAfter = total - r.ObjectsOn(west);
    // 0.4 s / 0.08 s gives 5 objects; one either way allows for where the frames fall.
    EXPECT_GE(offAfter - offBefore, 4) << "one object each 0.08 s";
    EXPECT_LE(offAfter - offBefore, 6);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.ObjectsOn(west) == 0; }, 60, "the west column hidden"));
    EXPECT_TRUE(r.Area(west).GetGameObject().ActiveSelf()) << "a hidden area's box stays";
}

TEST(LodController, EnteringTheSameAreaTwiceChangesNothing) {
    LodRig r;
    r.Build(5, 5, 2);
    r.lc->started = true;
    r.lc->FindCloseLodAreas(12);
    auto before = r.lc->actual_lod_areas;
    r.lc->FindCloseLodAreas(12);
    // Compared unsorted: even the order must survive the second call. An area listed for clearing
    // here would be hidden while still in the square.
    EXPECT_EQ(r.lc->actual_lod_areas, before);
    EXPECT_TRUE(r.lc->toClear_lod_areas.empty());
}

// The race: an area that comes back into the square while its hide waits or runs.
TEST(LodController, AnAreaShownAgainWhileItsHideWaitsOrRunsKeepsEveryObjectAndCollider) {
    for (int framesBetween : {0, 6}) {
        SCOPED_TRACE(framesBetween);
        LodRig r;
        r.Build(6, 3, 8);
        r.lc->started = true;
        r.lc->FindCloseLodAreas(r.Id(2, 1));
        int west = r.Id(1, 1);
        r.lc->FindCloseLodAreas(r.Id(3, 1));  // the west column starts hiding
        r.app->RunFrames(framesBetween);      // 0: still pending; 6: running (0.1 s)
        if (framesBetween > 0) {
            // Eight boxes and their eight collision children make 16.
            EXPECT_LT(r.ObjectsOn(west), 16) << "the hide is under way";
        }
        r.lc->FindCloseLodAreas(r.Id(2, 1));  // back: the west column is in the square again
        EXPECT_TRUE(r.FullyShown(west));
        // A full hide of 16 objects takes about 16 * 0.08 = 1.28 s, so a hide that was not stopped
        // would show its damage within 2 s.
        r.app->RunFor(2.0);
        EXPECT_TRUE(r.FullyShown(west)) << "no hide goes on in a shown area";
        EXPECT_FALSE(r.Area(west).Hiding());
    }
}

TEST(LodController, ADeviceWithoutLevelOfDetailShowsEveryAreaAndSwitchesTheControllerOff) {
    LodController::DeviceLodInfo lod, all;
    all.usesLod = false;
    LodRig r;
    r.Build(4, 4, 2, {lod, all});
    // Runs first so that the shown areas checked below are the work of Setup and not a state left
    // over from building the grid.
    r.lc->DisableAll();
    r.lc->Setup(1);
    EXPECT_TRUE(r.lc->GetGameObject().ActiveSelf()) << "after one frame";
    r.app->RunFrames(2);
    EXPECT_FALSE(r.lc->GetGameObject().ActiveSelf());
    for (int i = 0; i < r.lc->AreaCount(); ++i) EXPECT_TRUE(r.FullyShown(i));
    EXPECT_FALSE(r.lc->allDisabled);
}

TEST(LodController, SpecialObjectsAndListsGoByDeviceAndAMissingClassReadsAsTheLast) {
    LodRig r;
    LodController::DeviceLodInfo low, high;
    low.excludedObjects_names = {"Detail"};
    high.special_objects_names = {"Windsock"};
    {
        // Both objects must exist before Build, which searches the scene for them. They stand in
        // area (1, 1), id 4, and have no collider, so no collision child enters the counts.
        App::Scope scope(*r.app);
        r.Box("Windsock", Vector3(150, 5, 150), Vector3(1, 3, 1), nullptr, false);
        r.Box("Detail", Vector3(160, 5, 160), Vector3(1, 1, 1), nullptr, false);
    }
    r.Build(3, 3, 1, {low, high});
    ASSERT_EQ(r.lc->lodInfos[1].special_objects.size(), 1u);
    // Taken from the list because the test switches the windsock off, and Find does not return
    // inactive objects.
    GameObject* windsock = r.lc->lodInfos[1].special_objects[0].Get();
    LodObj& centre = r.Area(4);
    EXPECT_EQ(centre.lodDeviceInfo[0].controlled_objs.size() + 1, centre.lodDeviceInfo[1].controlled_objs.size())
        << "the low class leaves its excluded object out";
    GameObject* detail = r.app->Find("Detail");
    ASSERT_EQ(detail, nullptr) << "an excluded object is set inactive in the scene";
    windsock->SetActive(false);
    r.lc->Setup(1);
    EXPECT_TRUE(windsock->ActiveSelf());
    // Switched off again, so that only the second Setup can account for it being on.
    windsock->SetActive(false);
    int errors = r.app->ErrorCount();
    r.lc->Setup(7);  // no such class: the last entry's special objects
    EXPECT_TRUE(windsock->ActiveSelf());
    EXPECT_GT(r.app->ErrorCount(), errors);
    r.app->RunFrames(2);
    centre.actual_device = 7;
    EXPECT_EQ(centre.DeviceObjs(), &centre.lodDeviceInfo[1].controlled_objs);
}

TEST(LodController, BadIndicesAndZeroSizesAreLoggedAndIgnored) {
    LodRig r;
    r.Build(3, 3, 1);
    r.lc->FindCloseLodAreas(4);
    auto before = r.lc->actual_lod_areas;
    // Nine areas have ids 0 to 8: one below the range, the first past its end, and one far
    // outside.
    for (int bad : {-1, 9, 1000}) {
        SCOPED_TRACE(bad);
        int errors = r.app->ErrorCount();
        r.lc->FindCloseLodAreas(bad);
        EXPECT_EQ(r.lc->actual_lod_areas, before);
        EXPECT_EQ(r.app->ErrorCount(), errors + 1);
    }
    r.lc->UpdateViewDistance(450);
    EXPECT_EQ(r.lc->actual_view_distance, 4) << "450 m over 100 m areas";
    r.lc->sampleArea->GetTransform().SetLocalScale(Vector3(0, 1, 1));
    int errors = r.app->ErrorCount();
    // 300 / 100 would give 3, so an unchanged 4 shows that the call was refused before it wrote
    // anything.
    r.lc->UpdateViewDistance(300);
    EXPECT_EQ(r.lc->actual_view_distance, 4);
    EXPECT_EQ(r.app->ErrorCount(), errors + 1);
}

TEST(LodController, EnteringAnAreaHandsItsFixedCameraHolderOverOrAnotherAreasWhenTold) {
    LodRig r;
    r.Build(3, 1, 1);
    auto& cam = r.app->Spawn<MainCameraController>("Main Camera");
    std::vector<GameObject*> holders;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(&r.app->CreateObject("Holder" + std::to_string(i), &r.Area(i).GetTransform()));
        r.Area(i).fixed_camera_holder = holders.back();
    }
    r.Area(2).use_other_fixed_camera_pos = true;
    r.Area(2).other_fixed_camera_id = 0;
    r.lc->started = true;
    r.Enter(1, 0);
    EXPECT_FALSE(cam.actual_fixed_pos) << "without handle_fixed_camera_pos the holder stays";
    r.lc->handle_fixed_camera_pos = true;
    r.Enter(0, 0);
    EXPECT_EQ(cam.actual_fixed_pos.Get(), &holders[0]->GetTransform());
    r.Enter(1, 0);
    EXPECT_EQ(cam.actual_fixed_pos.Get(), &holders[1]->GetTransform());
    // Entered from area 1, whose holder is the current one; coming from area 0 the expected value
    // would already be set and prove nothing.
    r.Enter(2, 0);
    EXPECT_EQ(cam.actual_fixed_pos.Get(), &holders[0]->GetTransform()) << "area 2 uses area 0's holder";
}

TEST(LodController, CollidersOfTheMaskedLayersStayOutsideTheControl) {
    LodRig r;
    r.Build(2, 2, 3);
    // The ground box lies under every area and overlaps their boxes, so its layer 0 in
    // colliders_to_control_mask is what keeps it out of the lists.
    Collider* ground = r.app->Find("Ground")->GetComponent<Collider>();
    ASSERT_NE(ground, nullptr);
    for (int i = 0; i < r.lc->AreaCount(); ++i) {
        auto& cs = r.Area(i).controlled_colliders;
        EXPECT_EQ(cs.size(), 3u) << "the scenery's collision children";
        for (auto& c : cs) EXPECT_NE(c.Get(), ground);
    }
    r.lc->DisableAll();
    EXPECT_TRUE(ground->IsActiveAndEnabled());
}

}  // namespace
}  // namespace pw
