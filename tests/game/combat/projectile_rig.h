// Set-up shared by the projectile tests: a TestApp on the shipped content with the templates of
// content/Resources/Weapons/Projectiles, static and moving colliders to shoot at, and probes that
// count the amount hits and the water they receive.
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
#include "support/test_app.h"

namespace pw {

// Counts the amount hits ("Hit" with a float) and the water ("WaterHit") its object receives.
struct AmountProbe : Behaviour {
    std::vector<float> hits;
    std::vector<int> water;
    std::vector<double> waterTimes;   // scaled game time of each "WaterHit"
    void Hit(float dmg) { hits.push_back(dmg); }
    void WaterHit(int amount) {
        water.push_back(amount);
        waterTimes.push_back(GetApp().GetTime().time);
    }
    static void Reflect(TypeBuilder<AmountProbe>& t) {
        PW_MESSAGE(t, Hit);
        PW_MESSAGE(t, WaterHit);
    }
};

struct ProjectileRig {
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();

    void NoGravity() { app->GetSystem<PhysicsWorld>()->SetGravity({0, 0, 0}); }

    GameObject* Template(const std::string& path) {
        auto* tpl = app->GetResources().Load<GameObject>("Weapons/Projectiles/" + path);
        EXPECT_NE(tpl, nullptr) << path;
        EXPECT_EQ(app->ErrorCount(), 0) << "the shipped " << path << " loads cleanly";
        return tpl;
    }
    GameObject* Make(const std::string& path, Vector3 at, Quaternion rot = Quaternion::Identity()) {
        GameObject* tpl = Template(path);
        return tpl ? app->Instantiate(*tpl, at, rot) : nullptr;
    }
    // A box collider object (static unless it gets a body) with a hit probe.
    GameObject& Box(const std::string& name, Vector3 at, Vector3 size, Transform* parent = nullptr, int layer = 0,
                    bool trigger = false) {
        GameObject& g = app->CreateObject(name, parent);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        g.AddComponent<AmountProbe>();
        return g;
    }
    // A wide static floor at height y.
    GameObject& Floor(float y = 0) { return Box("Floor", {0, y - 0.5f, 0}, {200, 1, 200}); }
    static AmountProbe& Probe(GameObject& g) { return *g.GetComponent<AmountProbe>(); }

    // Runs until `g` is gone; false (and a failure) when it outlives `maxFrames`.
    bool RunUntilGone(Ref<GameObject> g, int64_t maxFrames, const std::string& what) {
        return app->RunUntilOrFail([&] { return !g; }, maxFrames, what);
    }
};

}  // namespace pw
