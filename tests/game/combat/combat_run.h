// The shipped Airfield in the combat flight mode, started through the menu as a player does, with
// one of the armed Cubs (5 the gun, 6 the bomber), past the countdown: the weapon system has
// enabled its weapon. Test targets are boxes placed ahead of the parked aircraft's gun.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/text_mesh.h"
#include "game/combat/weapon_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/hud/main_gui.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {

constexpr int kCombatMode = 2;
constexpr int kCubGun = 5, kCubBomber = 6;

// Counts the record hits that reach its object.
struct HitProbe : Behaviour {
    int records = 0;
    Damage last;
    float at = -1;   // game clock of the first hit
    void Hit(const Damage& d) {
        if (records++ == 0) at = float(GetApp().GetTime().time);
        last = d;
    }
    static void Reflect(TypeBuilder<HitProbe>& t) { PW_MESSAGE(t, Hit); }
};

struct CombatRun {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    WeaponController* wc = nullptr;
    MainGui* gui = nullptr;

    // Through the menu: the scenario's mode and track with the vehicle, into its scene; the content
    // loads with no error.
    void Start(int vehicle = kCubGun, int scenario = 0, int mode = kCombatMode, const std::string& scene = "Airfield") {
        ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
        app->RunFrames(2);
        auto* menu = app->FindObjectOfType<SceneController_menu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->StartGame(GameChoice{scenario, mode, 0, vehicle, false}));
        ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == scene; }, 600, "the game scene"));
        app->RunFrames(1);
        EXPECT_EQ(app->ErrorCount(), 0) << "the scene and its templates load cleanly";
        sc = app->FindObjectOfType<SceneController_game>();
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->vehicle_ready && sc->start0; }, 600, "the plane's set-up"));
        EXPECT_TRUE(sc->combat_mode);
        sc->ReleaseStartHold();
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "the countdown"));
        wc = app->FindObjectOfType<WeaponController>();
        ASSERT_NE(wc, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return wc->weapon_active; }, 60, "the weapon enabled"));
        gui = app->Instances().Get<MainGui>().Get();
        ASSERT_NE(gui, nullptr);
    }
    // Started with the gun firing single shots (no bursts), a board `metres` ahead of it.
    HitProbe& StartSingleShotsAtBoard(float metres) {
        Start();
        wc->weapons.at(0).burstMode = false;
        HitProbe& board = Board("Board", metres);
        app->RunFrames(1);
        return board;
    }
    Transform& Gun() { return *wc->main_origin; }
    float Clock() const { return float(app->GetTime().time); }
    // A board `metres` ahead of the gun, `side` metres to its right, answering record hits.
    HitProbe& Board(const std::string& name, float metres, float side = 0, const std::string& tag = "") {
        GameObject& g = app->CreateObject(name);
        g.tag = tag;
        g.GetTransform().SetPosition(Gun().Position() + Gun().Forward() * metres + Gun().Right() * side);
        g.GetTransform().SetRotation(Gun().Rotation());
        g.GetTransform().SetLocalScale({2, 2, 0.5f});
        g.AddComponent<BoxCollider>();
        return g.AddComponent<HitProbe>();
    }
    // Turns the gun (its local yaw on the visual body) toward a point.
    void AimAt(const Vector3& p) {
        Transform& gun = Gun();
        gun.SetRotation(Quaternion::LookRotation(p - gun.Position()));
    }
    std::string AmmoText() {
        auto& l = gui->infoPanelController.text_line_1;
        return l.size() > 1 && l[0] && l[1] ? l[0]->text + l[1]->text : "<missing>";
    }
};

}  // namespace pw
