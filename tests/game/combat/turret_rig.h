// Set-up shared by the turret, launcher and target tests: a TestApp on the shipped content with
// gravity off unless asked, a gun turret built as the shipped template lays it out (a static base
// box on layer 21 with the traversing part and the barrel above it), target bodies, walls, and a
// recording stand-in for the combat modes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/combat_mode_links.h"
#include "game/combat/turret_controller.h"
#include "support/test_app.h"

namespace pw {

// Records what the combat modes are told.
struct ModeRecorder : CombatModeLink {
    struct Score { bool imp; int sc; };
    std::vector<Score> scores;
    void AddScore(bool imp, int sc) override { scores.push_back({imp, sc}); }
    static void Reflect(TypeBuilder<ModeRecorder>&) {}
};

struct PlaneModeRecorder : PlaneCombatModeLink {
    struct Next { float tm; int sc; };
    std::vector<Next> next;
    std::vector<int> remaining;
    std::vector<std::string> infos;
    int pages = 0;
    std::vector<int> moods;
    void NextTarget(float tm, int sc) override { next.push_back({tm, sc}); }
    void RamainingTargets(int nmb) override { remaining.push_back(nmb); }
    void SetupGeneralInfo(const std::vector<SimpleInfo>& info_set) override { pages += int(info_set.size()); }
    void DisplaySimpleInfo(const std::string& info) override { infos.push_back(info); }
    void ChangeMood(int md, float) override { moods.push_back(md); }
    WeaponController* PlayerWeaponController() const override { return nullptr; }
    static void Reflect(TypeBuilder<PlaneModeRecorder>&) {}
};

constexpr int kTargetsLayer = 21;
constexpr int kPlayerLayer = 8;
// What a turret's sight sees: everything but weapons, targets and "Ignore Raycast".
constexpr LayerMask kTurretSight{~((1u << 2) | (1u << 20) | (1u << 21))};

struct TurretRig {
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();

    explicit TurretRig(bool gravity = false) {
        if (!gravity) app->GetSystem<PhysicsWorld>()->SetGravity({0, 0, 0});
    }

    // A turret at `at`: base box (1 m) on layer 21, turret_x 2 m up, the barrel on it, the
    // raycaster at the barrel. Live at once unless `startTime` says otherwise.
    TurretController& Turret(Vector3 at = {}, int startTime = 0) {
        GameObject& root = app->CreateObject("Turret");
        root.SetLayer(kTargetsLayer);
        root.GetTransform().SetPosition(at);
        root.AddComponent<BoxCollider>();
        GameObject& x = app->CreateObject("TurretX", &root.GetTransform());
        x.GetTransform().SetLocalPosition({0, 2, 0});
        GameObject& z = app->CreateObject("Barrel", &x.GetTransform());
        GameObject& ray = app->CreateObject("Raycaster", &z.GetTransform());
        auto& t = root.AddComponent<TurretController>();
        t.start_time = startTime;
        t.StopAllCoroutines();   // the delay that enabling started, with the default start_time
        t.MainSetup();
        t.turret_x = &x.GetTransform();
        t.turret_z = &z.GetTransform();
        t.raycaster = &ray.GetTransform();
        t.layerMask = kTurretSight;
        t.bullet_prefab = app->GetResources().Load<GameObject>("Weapons/TurretBullet");
        t.shotSpeed = 250;
        t.distanceFactor = 2.5f;   // 100 m/s, the bullet's speed
        t.fire_rate = 0.5f;
        t.attackRange = 60;
        t.speed_x = t.speed_y = 60;   // turns onto its aim within a frame or two
        return t;
    }
    // A target body (a box of `size` on the player's layer) with a velocity; gravity as the world.
    GameObject& Target(Vector3 at, Vector3 velocity = {}, float size = 2) {
        GameObject& g = app->CreateObject("Target");
        g.SetLayer(kPlayerLayer);
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>().size = {size, size, size};
        auto& rb = g.AddComponent<Rigidbody>();
        rb.SetVelocity(velocity);
        return g;
    }
    GameObject& Wall(Vector3 at, Vector3 size) {
        GameObject& g = app->CreateObject("Wall");
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>().size = size;
        return g;
    }
};

}  // namespace pw
