// Scene builders and a recording probe for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/physics/physics.h"
#include "support/test_app.h"

namespace pw::physics_test {

// Records the physics callbacks its object receives.
class ContactProbe : public Behaviour {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> triggerOthers;     // names of the other colliders' objects, at enter
    Collision firstEnter;                       // copy of the first OnCollisionEnter
    bool hasEnter = false;
    float jointBreakForce = -1;

    static void Reflect(TypeBuilder<ContactProbe>& t) { PW_MESSAGE(t, OnJointBreak); }

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        triggerOthers.push_back(other.GetGameObject().name);
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        if (!hasEnter) {
            firstEnter = c;
            hasEnter = true;
        }
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
    void OnJointBreak(float force) { jointBreakForce = force; }
};

// A TestApp with physics at 50 Hz steps.
struct PhysicsApp {
    TestApp app;
    PhysicsWorld* world = nullptr;
    int freeBodies = 0;

    explicit PhysicsApp(float fixedDeltaTime = 0.02f) {
        world = app.GetSystem<PhysicsWorld>();
        app.GetTime().fixedDeltaTime = fixedDeltaTime;
    }

    int64_t Steps() const { return app.GetTime().fixedStepCount; }

    // Runs frames until exactly `n` more physics steps have run (frames are 1/60 s).
    void RunSteps(int64_t n) {
        int64_t target = Steps() + n;
        app.RunUntilOrFail([&] { return Steps() >= target; }, n * 4 + 10, "physics steps");
    }

    // A static box whose top face is at y = top.
    GameObject& Ground(float top = 0, Vector3 size = {200, 1, 200}, const std::string& name = "Ground") {
        GameObject& g = app.CreateObject(name);
        g.GetTransform().SetPosition({0, top - size.y * 0.5f, 0});
        g.AddComponent<BoxCollider>().size = size;
        return g;
    }

    // A dynamic box body.
    Rigidbody& Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1) {
        GameObject& g = app.CreateObject(name);
        g.GetTransform().SetPosition(position);
        g.AddComponent<BoxCollider>().size = size;
        Rigidbody& rb = g.AddComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }

    // A ball with no gravity and no drag, far from everything (each one 10 m from the last).
    Rigidbody& FreeBody(const std::string& name, float mass = 1) {
        GameObject& g = app.CreateObject(name);
        g.GetTransform().SetPosition({0, 100, 10.0f * float(freeBodies++)});
        g.AddComponent<SphereCollider>().radius = 0.5f;
        Rigidbody& rb = g.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = false;
        rb.drag = 0;
        rb.angularDrag = 0;
        return rb;
    }
};

}  // namespace pw::physics_test
