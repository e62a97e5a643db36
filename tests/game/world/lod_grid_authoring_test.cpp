/*
 * Checks the authoring operations that turn a plain scene into a level-of-detail grid. GridRig
 * supplies a controller, a sample box and an area size; CreateLodGrid then makes the LodObj areas,
 * and the later steps work on those areas, so the grid has to exist before FindMeshToControl,
 * FindFixedCameraPositions or FindAndSetupAirstrips. The collider split is tested without a grid,
 * as it works on the scene's objects. The last tests run the whole command through
 * LodGridAuthoring::Run and compare its text with the shipped scene.
 */
#include "game/world/lod_grid_authoring.h"

#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/flight/landing_strip.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A controller at the scene root with its sample box (scale = one area) and the area size.
struct GridRig {
    TestApp app;
    LodController* lc = nullptr;
    GameObject* sample = nullptr;

    // The scale of the sample is the size of one area, so areaSize / sampleScale gives the number
    // of areas on each axis. The sample stays inactive, while the boxes made from it must come out
    // active.
    explicit GridRig(Vector3 areaSize, Vector3 sampleScale = Vector3(100, 10, 100)) {
        sample = &app.CreateObject("SampleArea");
        sample->GetTransform().SetLocalScale(sampleScale);
        sample->AddComponent<BoxCollider>().isTrigger = true;
        sample->AddComponent<LodObj>();
        sample->SetActive(false);
        lc = &app.Spawn<LodController>("LodController");
        lc->sampleArea = sample;
        lc->loadAreasRoot = &app.CreateObject("LodAreas");
        lc->area_size = areaSize;
    }
    // Counts by name in the scene instead of asking the controller, so boxes it has lost track of
    // are found too. The underscore keeps the root LodAreas out.
    int BoxesInScene() {
        int n = 0;
        for (GameObject* g : app.AllSceneObjects(true)) n += g->name.rfind("LodArea_", 0) == 0;
        return n;
    }
};

TEST(LodGridAuthoring, AThousandByFiveHundredWithHundredMetreBoxesIsFiftyAreas) {
    GridRig r(Vector3(1000, 10, 500));
    r.lc->CreateLodGrid();
    EXPECT_EQ(r.lc->AreaCount(), 50);
    EXPECT_EQ(r.lc->rounded_obj_num, Vector3(10, 1, 5));
    // Minus half the area size minus half a box: -500 - 50, -5 - 5 and -250 - 50. This is the
    // position of area 0, and the others are offset from it.
    EXPECT_EQ(r.lc->start_pos, Vector3(-550, -10, -300));
    EXPECT_EQ(r.sample->GetTransform().Position(), r.lc->start_pos) << "the sample box moves to the start";
    // With 10 columns, id 23 is column 23 % 10 = 3 and row 23 / 10 = 2.
    LodObj* a23 = r.lc->Area(23);
    ASSERT_NE(a23, nullptr);
    EXPECT_EQ(a23->GetGameObject().name, "LodArea_23");
    EXPECT_EQ(a23->id, 23);
    EXPECT_EQ(a23->lodController.Get(), r.lc);
    EXPECT_EQ(a23->GetTransform().Position(), r.lc->start_pos + Vector3(300, 0, 200)) << "column 3, row 2";
    EXPECT_TRUE(a23->GetTransform().IsChildOf(r.lc->loadAreasRoot->GetTransform()));
    EXPECT_TRUE(a23->GetGameObject().ActiveSelf());
}

TEST(LodGridAuthoring, AreaCountsRoundHalvesToEven) {
    // 2.5 gives 2 and 4.5 gives 4, where rounding halves up would give 3 and 5; 3.5 giving 4 rules
    // out plain truncation. Depth and height are one box each, so the width alone sets the area
    // count.
    struct Case { float width; int nx; } cases[] = {{250, 2}, {350, 4}, {240, 2}, {260, 3}, {450, 4}};
    for (auto [width, nx] : cases) {
        SCOPED_TRACE(width);
        GridRig r(Vector3(width, 10, 100));
        r.lc->CreateLodGrid();
        EXPECT_EQ(int(r.lc->rounded_obj_num.x), nx);
        EXPECT_EQ(r.lc->AreaCount(), nx);
    }
}

TEST(LodGridAuthoring, LayersBeyondTheFirstContinueInFurtherRows) {
    GridRig r(Vector3(200, 20, 100), Vector3(100, 10, 100));  // 2 x 2 x 1: the second layer is row 1
    r.lc->CreateLodGrid();
    ASSERT_EQ(r.lc->AreaCount(), 4);
    // Id 3 is column 1, row 1. The height offset stays 0: the second layer is not stacked on the
    // first but lies one box further along z.
    EXPECT_EQ(r.lc->Area(3)->GetTransform().Position(), r.lc->start_pos + Vector3(100, 0, 100));
}

TEST(LodGridAuthoring, ASecondRunReplacesTheBoxes) {
    GridRig r(Vector3(300, 10, 200));
    r.lc->CreateLodGrid();
    // A Ref reads as false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> old = r.lc->lodAreas_obj[0];
    r.lc->CreateLodGrid();
    EXPECT_FALSE(old) << "the old boxes are destroyed at once";
    EXPECT_EQ(r.lc->AreaCount(), 6);
    // Old boxes left in the scene would make this 12.
    EXPECT_EQ(r.BoxesInScene(), 6);
}

TEST(LodGridAuthoring, ZeroSizedSampleBoxesBuildNothing) {
    // A zero width would be a divisor in 300 / 0, so the grid is refused with one logged error.
    GridRig r(Vector3(300, 10, 200), Vector3(0, 10, 100));
    int errors = r.app.ErrorCount();
    r.lc->CreateLodGrid();
    EXPECT_EQ(r.lc->AreaCount(), 0);
    EXPECT_EQ(r.app.ErrorCount(), errors + 1);
}

// Names are matched first and each matching list entry adds the object once; the layer counts only
// when no name matched. Tower fits both its name and layer 10 and is still added once, while
// Hangar stands twice in the names and is added twice.
TEST(LodGridAuthoring, ObjectsAreAddedOncePerMatchingNameElseOncePerMatchingLayer) {
    GridRig r(Vector3(100, 100, 100), Vector3(100, 100, 100));
    r.sample->GetComponent<BoxCollider>()->center = Vector3(0, 1.5f, 0);  // from 0 to 100 m up
    struct Obj { const char* name; int layer; Vector3 pos; int expected; } objs[] = {
        {"Tower", 10, {-100, 5, -100}, 1},   // name and layer: once
        {"Hangar", 0, {-110, 5, -100}, 2},   // its name stands twice
        {"Shed", 10, {-90, 5, -100}, 1},    // layer only
        {"Bush", 0, {-80, 5, -100}, 0},     // neither
        {"Tower", 10, {-100, 5, 100}, 0},    // outside the area
    };
    std::vector<GameObject*> made;
    for (auto& o : objs) {
        GameObject& g = r.app.CreateObject(o.name);
        g.SetLayer(o.layer);
        g.GetTransform().SetPosition(o.pos);
        made.push_back(&g);
    }
    r.lc->lod_obj_names = {"Tower", "Hangar", "Hangar"};
    r.lc->lod_obj_layers = {10};
    r.lc->CreateLodGrid();
    ASSERT_EQ(r.lc->AreaCount(), 1);
    LodObj& area = *r.lc->Area(0);
    // The area box is centred at (-100, 50, -100) and reaches 50 m each way. If it missed the
    // first object, the counts below would say nothing about matching.
    ASSERT_TRUE(area.AreaBounds().Contains(objs[0].pos));
    area.FindObjects();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(objs[i].name);
        int n = 0;
        // Compares addresses, because two of the objects share the name Tower.
        for (auto& c : area.controlled_objs) n += c.Get() == made[i];
        EXPECT_EQ(n, objs[i].expected);
    }
    EXPECT_TRUE(area.GetComponent<Collider>()->isTrigger);
}

TEST(LodGridAuthoring, AnObjectExcludedOnOneDeviceIsSetInactiveAndLeftOutOfThatList) {
    GridRig r(Vector3(100, 100, 100), Vector3(100, 100, 100));
    r.sample->GetComponent<BoxCollider>()->center = Vector3(0, 1.5f, 0);
    GameObject& chimney = r.app.CreateObject("Chimney");
    GameObject& block = r.app.CreateObject("Block");
    for (GameObject* g : {&chimney, &block}) {
        g->SetLayer(10);
        g->GetTransform().SetPosition(Vector3(-100, 5, -100));
    }
    LodController::DeviceLodInfo low, high;
    // Exclusion works per device entry: Chimney is missing from list 0 but stays in list 1,
    // although the object itself is set inactive in the scene.
    low.excludedObjects_names = {"Chimney"};
    r.lc->lodInfos = {low, high};
    r.lc->lod_obj_layers = {10};
    r.lc->CreateLodGrid();
    r.lc->FindMeshToControl();
    LodObj& area = *r.lc->Area(0);
    ASSERT_EQ(area.lodDeviceInfo.size(), 2u);
    EXPECT_EQ(area.lodDeviceInfo[0].controlled_objs.size(), 1u);
    EXPECT_EQ(area.lodDeviceInfo[1].controlled_objs.size(), 2u);
    EXPECT_FALSE(chimney.ActiveSelf());
}

TEST(LodGridAuthoring, TheSplitGivesEachSceneryObjectACollisionChildWithItsOwnColliderOnly) {
    GridRig r(Vector3(100, 10, 100));
    GameObject& house = r.app.CreateObject("House");
    house.SetLayer(10);
    house.AddComponent<MeshFilter>().primitive = "box";
    house.AddComponent<MeshRenderer>();
    // An unusual size, so that the check on the child shows the collider's settings came along and
    // not a fresh default one.
    house.AddComponent<BoxCollider>().size = Vector3(2, 3, 4);
    GameObject& roof = r.app.CreateObject("Roof", &house.GetTransform());
    roof.SetLayer(10);
    roof.AddComponent<MeshFilter>().primitive = "box";
    roof.AddComponent<MeshRenderer>();
    roof.AddComponent<BoxCollider>();
    GameObject& porch = r.app.CreateObject("Porch", &house.GetTransform());
    // Has no renderer, so nothing of it is left to draw once colliders move to children. The split
    // destroys it, and the reference must not be used afterwards.
    porch.AddComponent<BoxCollider>();  // collider only
    GameObject& ground = r.app.CreateObject("Ground");
    ground.AddComponent<MeshRenderer>();
    ground.AddComponent<BoxCollider>();
    r.lc->colliders_to_control_mask = {0};
    r.lc->FindCollidersAndCreateChildCollSetup();
    EXPECT_EQ(house.GetComponent<Collider>(), nullptr) << "the visual object loses its collider";
    // The child is named after its object with _newColl appended.
    Transform* copy = house.GetTransform().Find("House_newColl");
    ASSERT_NE(copy, nullptr);
    auto* moved = copy->GetGameObject().GetComponent<BoxCollider>();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->size, Vector3(2, 3, 4));
    EXPECT_EQ(copy->GetGameObject().GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(copy->ChildCount(), 0) << "the copy brings no visual children to draw twice";
    EXPECT_EQ(house.GetTransform().Find("Porch"), nullptr) << "collider-only children are destroyed";
    // Roof is itself a child of House, so a copy of House that kept its children would leave a
    // second Roof in the scene.
    int roofs = 0;
    for (GameObject* g : r.app.AllSceneObjects(true)) roofs += g->name == "Roof";
    EXPECT_EQ(roofs, 1);
    EXPECT_NE(roof.GetTransform().Find("Roof_newColl"), nullptr) << "the roof is split once, itself";
    EXPECT_NE(ground.GetComponent<Collider>(), nullptr) << "a layer of colliders_to_control_mask is left alone";
}

TEST(LodGridAuthoring, HoldersStandOnTheGroundOrOnTheAreasTakeOffStrip) {
    GridRig r(Vector3(200, 100, 100), Vector3(100, 100, 100));
    r.sample->GetComponent<BoxCollider>()->center = Vector3(0, 1.5f, 0);
    GameObject& ground = r.app.CreateObject("Ground");
    // Area 0 spans x from -200 to -100 and this box covers the same stretch, so area 1, from -100
    // to 0, has nothing beneath it.
    ground.GetTransform().SetPosition(Vector3(-150, 2, -100));
    ground.GetTransform().SetLocalScale(Vector3(100, 1, 100));
    ground.AddComponent<BoxCollider>();  // under area 0 only, top at 2.5 m
    GameObject& holder = r.app.CreateTemplate("Holder");
    r.lc->fixed_camera_holder_obj = &holder;
    r.lc->fixed_camera_standard_offset = Vector3(0, 2, 0);
    GameObject& strip = r.app.CreateObject("Strip");
    strip.GetTransform().SetPosition(Vector3(-140, 0, -90));
    auto& ls = strip.AddComponent<LandingStrip>();
    GameObject& camPoint = r.app.CreateObject("CamPoint");
    camPoint.GetTransform().SetPosition(Vector3(-120, 7, -80));
    ls.fixedCameraPos = &camPoint.GetTransform();
    // A value outside the two ids 0 and 1, so the 0 expected later can only have been written by
    // FindAndSetupAirstrips.
    ls.lod_area = 9;
    r.lc->CreateLodGrid();
    ASSERT_EQ(r.lc->AreaCount(), 2);
    {
        App::Scope scope(r.app);
        // Has to run before FindAndSetupAirstrips, which moves a holder that already exists.
        r.lc->FindFixedCameraPositions();
    }
    LodObj& a0 = *r.lc->Area(0);
    LodObj& a1 = *r.lc->Area(1);
    ASSERT_TRUE(a0.fixed_camera_holder);
    // Ground top 2 + 0.5 = 2.5 m, plus the standard offset of 2 m.
    EXPECT_NEAR(a0.fixed_camera_holder->GetTransform().Position().y, 4.5f, 1e-3f);
    EXPECT_FALSE(a1.fixed_camera_holder);
    EXPECT_TRUE(r.app.HasLog("LodObj   >>>>>> SetupFixedCameraPos()    id : 1   no raycast hit !!!! "));
    r.lc->FindAndSetupAirstrips();
    EXPECT_EQ(ls.lod_area, 0);
    // The strip stands in area 0, so its camera point replaces the position found on the ground.
    EXPECT_LT((a0.fixed_camera_holder->GetTransform().Position() - camPoint.GetTransform().Position()).Magnitude(), 1e-3f);
}

// The played Valley is what the command makes of the map as authored.
TEST(LodGridAuthoring, TheShippedValleyIsTheCommandsOutput) {
    TestApp app;
    std::string text, error, shipped;
    ASSERT_TRUE(LodGridAuthoring::Run(app, "Valley_authoring", text, error)) << error;
    ASSERT_TRUE(ReadTextFile(ContentDir() + "/Scenes/Valley.json", shipped));
    // The texts must match byte for byte, so a change to the authored map or to the authoring
    // steps also needs Valley.json written again. Comparing inside EXPECT_TRUE keeps both scene
    // texts out of the failure output.
    EXPECT_TRUE(text == shipped) << "run: propwash --author-lod Valley_authoring --out Valley";
    EXPECT_EQ(app.ErrorCount(), 0);
}

TEST(LodGridAuthoring, AMissingSceneOrControllerIsAnError) {
    TestApp app;
    std::string text, error;
    EXPECT_FALSE(LodGridAuthoring::Run(app, "NoSuchScene", text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(LodGridAuthoring::Run(app, "Airfield", text, error));
    // The string still holds the first call's message, so the second failure is recognised by its
    // own wording and not by being non-empty.
    EXPECT_NE(error.find("LodController"), std::string::npos);
}

}  // namespace
}  // namespace pw
