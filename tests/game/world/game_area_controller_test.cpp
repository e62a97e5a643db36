/*
 * Checks how the world switches between areas: the old area's objects go off, the new one's come
 * on, and the radio modifier and the fixed camera holder are passed on to the hub and the camera
 * controller. AreaRig builds numbered areas whose objects carry probes, and the probes write what
 * happens to them into one shared list, so a test can compare the whole sequence. Tests call the
 * controller directly, except the last, which moves colliders into a trigger volume and lets
 * physics frames start the switch.
 */
#include "game/world/game_area_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/cameras/main_camera_controller.h"
#include "game/world/game_area_collider.h"
#include "game/world/lod_rig.h"

namespace pw {
namespace {

// Records, in one list shared by the areas, what happens to an area's objects.
struct AreaEvents {
    // One list for all probes keeps the order across areas, which separate lists would lose.
    std::vector<std::string> seen;
};

class AreaProbe final : public Behaviour {
public:
    AreaEvents* events = nullptr;
    // The pointer is assigned after AddComponent has returned, so a callback that comes earlier
    // finds null and records nothing.
    void OnEnable() override { if (events) events->seen.push_back("on " + GetGameObject().name); }
    void OnDisable() override { if (events) events->seen.push_back("off " + GetGameObject().name); }
    void SimpleEnable() { if (events) events->seen.push_back("SimpleEnable " + GetGameObject().name); }
    void SimpleDisable() { if (events) events->seen.push_back("SimpleDisable " + GetGameObject().name); }
    // The controller reaches these two by message name, so they have to be registered here; the
    // enable callbacks are plain overrides.
    static void Reflect(TypeBuilder<AreaProbe>& t) {
        PW_MESSAGE(t, SimpleEnable);
        PW_MESSAGE(t, SimpleDisable);
    }
};

struct AreaRig {
    AreaEvents events;  // outlives the App, whose shutdown disables the probes
    TestApp app;
    WorldHubStub* hub = nullptr;
    GameAreaController* areas = nullptr;
    MainCameraController* cam = nullptr;
    std::vector<Transform*> holders;

    explicit AreaRig(int n) {
        hub = &app.Spawn<WorldHubStub>("SceneController");
        cam = &app.Spawn<MainCameraController>("Main Camera");
        areas = &app.Spawn<GameAreaController>("GameAreas");
        hub->areas = areas;
        for (int i = 0; i < n; ++i) {
            GameAreaController::GameArea a;
            a.name = "Area" + std::to_string(i);
            GameObject& stuff = app.CreateObject("stuff" + std::to_string(i));
            stuff.AddComponent<AreaProbe>().events = &events;
            GameObject& fan = app.CreateObject("fan" + std::to_string(i));
            fan.AddComponent<AreaProbe>().events = &events;
            // Both lists end in an empty entry, so every switch in these tests also has to get
            // past a null.
            a.stuff = {&stuff, nullptr};
            a.simple_disable = {&fan, nullptr};
            holders.push_back(&app.CreateObject("holder" + std::to_string(i)).GetTransform());
            a.fixed_cam_pos = holders.back();
            areas->areas.push_back(a);
        }
        app.RunFrames(1);
        // Drops what creation and the first frame recorded; the tests compare the list from here
        // on.
        events.seen.clear();
    }
};

TEST(GameAreaController, SwitchingSwitchesTheOldAreaOffBeforeTheNewOneOn) {
    AreaRig r(6);
    // Set directly, which makes area 2 the current one without a switch and its events.
    r.areas->actual_area = 2;
    // An object that is already on gets no OnEnable, so area 5's is turned off first. The "off
    // stuff5" this records is cleared on the next line.
    r.areas->areas[5].stuff[0]->SetActive(false);
    r.events.seen.clear();
    r.areas->Area(5, 0.4f);
    // The fans appear with their messages alone: a simple_disable object is told to stop but stays
    // active, while a stuff object is deactivated.
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"off stuff2", "SimpleDisable fan2", "on stuff5", "SimpleEnable fan5"}));
    EXPECT_EQ(r.areas->actual_area, 5);
    EXPECT_EQ(r.areas->prev_area, 2);
    EXPECT_FLOAT_EQ(r.areas->radio_signal_modifier, 0.4f);
    EXPECT_FLOAT_EQ(r.hub->modifier, 0.4f) << "the hub's radio_signal_modifier";
    EXPECT_EQ(r.areas->actual_fixed_cam_holder.Get(), r.holders[5]);
    EXPECT_EQ(r.cam->actual_fixed_pos.Get(), r.holders[5]) << "the camera controller has the holder";
}

TEST(GameAreaController, EnteringTheCurrentAreaAgainOrAnAreaOutsideChangesNothing) {
    AreaRig r(3);
    r.areas->actual_area = 1;
    r.areas->Area(1, 0.2f);
    // One index below the range, the first one past its end (3 of 3 areas) and one far out; each
    // must log exactly one error.
    for (int bad : {-1, 3, 50}) {
        int errors = r.app.ErrorCount();
        r.areas->Area(bad, 0.2f);
        EXPECT_EQ(r.app.ErrorCount(), errors + 1);
    }
    EXPECT_TRUE(r.events.seen.empty());
    EXPECT_EQ(r.areas->actual_area, 1);
    // Still the hub's starting value, so the 0.2 of the refused calls was not passed on.
    EXPECT_FLOAT_EQ(r.hub->modifier, 1.0f);
    EXPECT_FALSE(r.cam->actual_fixed_pos);
}

// All areas start switched on, so the start area has to silence the others. Its own objects don't
// change state and record no "on stuff1", but the message to its fan is sent all the same.
TEST(GameAreaController, SetupStartAreaSwitchesEveryOtherAreaOffInOrderThenItsOwnOn) {
    AreaRig r(3);
    r.areas->radio_signal_modifier = 0.7f;
    r.areas->SetupStartArea(1);
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"off stuff0", "SimpleDisable fan0", "off stuff2", "SimpleDisable fan2",
                                                        "SimpleEnable fan1"}))
        << "area 1's objects were on already";
    EXPECT_EQ(r.areas->actual_area, 1);
    EXPECT_FLOAT_EQ(r.areas->radio_signal_modifier, 0.7f) << "left as it was";
    EXPECT_EQ(r.cam->actual_fixed_pos.Get(), r.holders[1]);
}

TEST(GameAreaCollider, OnlyThePlayersTriggerSwitchesTheAreaAndTheMainVolumeRegistersItsHolder) {
    AreaRig r(2);
    GameObject& vol = r.app.CreateObject("TownVolume");
    vol.GetTransform().SetPosition(Vector3(0, 0, 100));
    vol.GetTransform().SetLocalScale(Vector3(20, 20, 20));
    vol.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& holder = r.app.CreateObject("TownHolder", &vol.GetTransform());
    auto& look = holder.AddComponent<MeshRenderer>();
    auto& gac = vol.AddComponent<GameAreaCollider>();
    gac.area_n = 1;
    gac.signal_modifier = 0.6f;
    // As the main volume it puts its own holder in place of the one the rig gave area 1.
    gac.isMain = true;
    gac.fixed_camera_holder = &holder.GetTransform();
    auto make = [&](const char* name, Vector3 at) -> Collider& {
        GameObject& g = r.app.CreateObject(name);
        g.GetTransform().SetPosition(at);
        auto& rb = g.AddComponent<Rigidbody>();
        // Kinematic bodies don't fall and don't push each other, so both can stand at the same
        // point in the volume.
        rb.isKinematic = true;
        return g.AddComponent<BoxCollider>();
    };
    Collider& other = make("Bird", Vector3(0, 0, -100));
    Collider& player = make("Player", Vector3(0, 0, -100));
    // The two colliders are built alike; this assignment is what marks one as the player's.
    r.hub->trigger = &player;
    r.app.RunFrames(2);
    EXPECT_EQ(r.areas->areas[1].fixed_cam_pos.Get(), &holder.GetTransform());
    EXPECT_FALSE(look.Enabled()) << "the holder's editing look is hidden";
    other.GetTransform().SetPosition(Vector3(0, 0, 100));
    r.app.RunFrames(3);
    // The bird is in the volume by now and area 0, the starting one, is still current.
    EXPECT_EQ(r.areas->actual_area, 0);
    player.GetTransform().SetPosition(Vector3(0, 0, 100));
    ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.areas->actual_area == 1; }, 10, "the town entered"));
    EXPECT_FLOAT_EQ(r.hub->modifier, 0.6f);
    EXPECT_EQ(r.cam->actual_fixed_pos.Get(), &holder.GetTransform());
}

}  // namespace
}  // namespace pw
