// The cost of one physics step of a scene of boxes resting on a ground, through our layer
// (PhysicsWorld: sync, forces, Bullet step, pose write-back, contact callbacks) against bare Bullet
// stepping the same boxes, in the same run. Sleeping is off in both so every box stays in play.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 60;
constexpr float kSpacing = 1.5f;

int Side(int count) {
    int side = 1;
    while (side * side < count) ++side;
    return side;
}

void OurLayer(benchmark::State& state) {
    const int count = int(state.range(0));
    pw::AppOptions options;
    options.logToStderr = false;
    pw::App app(options);
    pw::RegisterPhysics(app);
    pw::PhysicsWorld& world = *app.GetSystem<pw::PhysicsWorld>();
    pw::App::Scope scope(app);
    pw::GameObject& ground = app.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<pw::BoxCollider>().size = {500, 1, 500};
    int side = Side(count);
    for (int i = 0; i < count; ++i) {
        pw::GameObject& g = app.CreateObject("Box");
        g.GetTransform().SetPosition({(i % side) * kSpacing, 0.5f, (i / side) * kSpacing});
        g.AddComponent<pw::BoxCollider>();
        auto& rb = g.AddComponent<pw::Rigidbody>();
        rb.sleepThreshold = 0;
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world.OnFixedStep(kStep);
    for (auto _ : state) world.OnFixedStep(kStep);
    state.counters["bodies"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}

void BareBullet(benchmark::State& state) {
    const int count = int(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape groundShape(btVector3(250, 0.5f, 250));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int side = Side(count);
    for (int i = 0; i < count; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3((i % side) * kSpacing, 0.5f, (i / side) * kSpacing));
        bodies.emplace_back(new btRigidBody(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    state.counters["bodies"] = count;
    state.SetItemsProcessed(state.iterations() * count);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
}

}  // namespace

BENCHMARK(OurLayer)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
