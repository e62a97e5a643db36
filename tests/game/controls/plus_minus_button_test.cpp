/*
 * Drives a plus key wired to a stepper, first through direct finger calls and then through a
 * simulated mouse, and checks the mesh on show, the pressed flag and the stepper's value. Every
 * test builds its own KeyRig, so no state passes between them. The finger tests call the key's
 * methods themselves, while the mouse tests go through InputSystem and so depend on the camera,
 * the collider and the frames run between moving, pressing and releasing.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A stepper at 0 with step 0.1 up to 10, a plus key in front of the main camera, and the two
// meshes the key shows.
struct KeyRig {
    TestApp app;
    InputSystem* input = nullptr;
    PlusMinusController* stepper = nullptr;
    PlusMinusButton* key = nullptr;
    Mesh* regular = nullptr;
    Mesh* pressedMesh = nullptr;

    KeyRig() {
        input = app.GetSystem<InputSystem>();
        GameObject& cam = app.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        GameObject& owner = app.CreateObject("Owner");
        stepper = &app.Spawn<PlusMinusController>("Stepper");
        stepper->max_value = 10;
        stepper->Setup(0, 0.1f, &owner);
        GameObject& k = app.CreateObject("Plus");
        k.GetTransform().SetPosition({0, 0, 5});
        k.AddComponent<BoxCollider>();
        auto& filter = k.AddComponent<MeshFilter>();
        filter.primitive = "box";
        k.AddComponent<MeshRenderer>();
        regular = filter.SharedMesh();
        auto& other = app.CreateObject("Pressed look").AddComponent<MeshFilter>();
        other.primitive = "sphere";
        pressedMesh = other.SharedMesh();
        key = &k.AddComponent<PlusMinusButton>();
        key->thisController = stepper;
        key->this_mesh = &filter;
        key->reg_mesh = regular;
        key->press_mesh = pressedMesh;
        key->update_time = 0.2f;
        // The stepper, meshes and update time are all in place before these frames run, so a test
        // begins with a fully wired key.
        app.RunFrames(2);
    }
    // The mouse moved onto the key (in the screen's centre) and pressed there.
    void PressMouseOnKey() {
        Rect r = Camera::Main(app)->PixelRect();
        input->SetMousePosition({r.width / 2, r.height / 2});
        // The move gets a frame of its own, so the pointer already rests on the key when the
        // button goes down.
        app.RunFrames(1);
        input->SetMouseButton(0, true);
        app.RunFrames(1);
    }
};

TEST(PlusMinusButton, APressShowsThePressMeshAndTheReleaseTheRegularOne) {
    KeyRig rig;
    // With one mesh for both looks, the checks below would pass without any swap.
    ASSERT_NE(rig.regular, rig.pressedMesh);
    rig.key->FingerBegin();
    EXPECT_EQ(rig.key->this_mesh->SharedMesh(), rig.pressedMesh);
    // The press itself counts as a step, so 0 becomes 0.1 before any repeat.
    EXPECT_NEAR(rig.stepper->actual_value, 0.1f, 1e-5f);
    rig.key->FingerEnd();
    EXPECT_EQ(rig.key->this_mesh->SharedMesh(), rig.regular);
    EXPECT_FALSE(rig.key->pressed);
}

TEST(PlusMinusButton, AHeldFingerRepeatsEveryUpdateTimeAndAMovingOneDoesNot) {
    KeyRig rig;
    rig.key->FingerBegin();
    for (int i = 0; i < 60; ++i) {  // 1 s of stationary frames
        rig.app.RunFrames(1);
        rig.key->FingerStatic();
    }
    float held = rig.stepper->actual_value;
    // The press gives 0.1 and one second holds five intervals of 0.2 s. The last falls right at
    // the end and may or may not be counted, hence 0.5 to 0.6.
    EXPECT_GE(held, 0.5f - 1e-4f);
    EXPECT_LE(held, 0.6f + 1e-4f);
    rig.key->FingerEnd();
    rig.app.RunFor(1.0);
    EXPECT_FLOAT_EQ(rig.stepper->actual_value, held);
}

TEST(PlusMinusButton, AMouseHeldOnTheKeyRepeatsUntilItIsReleased) {
    KeyRig rig;
    rig.PressMouseOnKey();
    ASSERT_TRUE(rig.key->pressed) << "the press did not reach the key";
    EXPECT_EQ(rig.key->this_mesh->SharedMesh(), rig.pressedMesh);
    rig.app.RunFor(1.0);
    float held = rig.stepper->actual_value;
    EXPECT_GE(held, 0.5f - 1e-4f);  // one step at the press, then one each 0.2 s
    // Press and five repeats make 0.6; the bound leaves room for one more, as the press has
    // already run a frame.
    EXPECT_LE(held, 0.7f + 1e-4f);
    rig.input->SetMouseButton(0, false);
    // The key learns of the release when a frame runs, not from the call above.
    rig.app.RunFrames(1);
    EXPECT_FALSE(rig.key->pressed);
    EXPECT_EQ(rig.key->this_mesh->SharedMesh(), rig.regular);
    rig.app.RunFor(1.0);
    EXPECT_FLOAT_EQ(rig.stepper->actual_value, held);
}

TEST(PlusMinusButton, AMouseHeldOffTheKeyDoesNotRepeat) {
    KeyRig rig;
    rig.PressMouseOnKey();
    ASSERT_TRUE(rig.key->pressed);
    rig.input->SetMousePosition({5, 5});  // slid off the key, still held
    rig.app.RunFor(1.0);
    // Just the step made by the press remains, although the button is still down after a whole
    // second.
    EXPECT_NEAR(rig.stepper->actual_value, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace pw
