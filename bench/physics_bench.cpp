// The cost of one physics step of a field of boxes resting on a ground, through our layer
// (PhysicsWorld: sync, forces, Bullet step, pose write-back, contact callbacks) against bare Bullet
// doing the same work in the same run: the same shapes, friction, damping, sleep thresholds and
// body flags (no gyroscopic term), the poses of the moving bodies copied out, and contact begin /
// stay / end reported (begin and end from Bullet's manifold callbacks, stays by a walk over the
// manifolds of the awake bodies).
// Awake: sleeping is off in both, so every box stays in play. Asleep: the boxes have settled and
// sleep in both; the step's cost is then mostly the layer's own bookkeeping.
// OurLayerVsBareBullet steps both in one run, in alternating rounds, and reports the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/rounds.h"
#include "engine/core/app.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 60;
constexpr int kSettleSteps = 600;   // the asleep field: long enough for every box to sleep
constexpr float kSpacing = 1.5f;
constexpr float kContactOffset = 0.01f;
constexpr float kFriction = 0.7745967f;   // each pair gets 0.6, as in our layer
constexpr float kAngularDrag = 0.05f;     // the Rigidbody default
constexpr float kSleepEnergy = 0.005f;    // the Rigidbody default (m^2/s^2)
constexpr double kLayerRatioGoal = 1.15;  // the most our step may cost against bare Bullet's

int Side(int count) {
    int side = 1;
    while (side * side < count) ++side;
    return side;
}

btVector3 Spot(int i, int side) { return btVector3((i % side) * kSpacing, 0.5f, (i / side) * kSpacing); }

// A field of boxes through our layer.
struct OurField {
    pw::App app;
    pw::PhysicsWorld* world = nullptr;
    std::vector<pw::Rigidbody*> bodies;

    static pw::AppOptions Options() {
        pw::AppOptions options;
        options.logToStderr = false;
        return options;
    }
    OurField(int count, bool asleep) : app(Options()) {
        pw::RegisterPhysics(app);
        world = app.GetSystem<pw::PhysicsWorld>();
        pw::App::Scope scope(app);
        pw::GameObject& ground = app.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<pw::BoxCollider>().size = {500, 1, 500};
        int side = Side(count);
        for (int i = 0; i < count; ++i) {
            pw::GameObject& g = app.CreateObject("Box");
            btVector3 at = Spot(i, side);
            g.GetTransform().SetPosition({at.x(), at.y(), at.z()});
            g.AddComponent<pw::BoxCollider>();
            auto& rb = g.AddComponent<pw::Rigidbody>();
            rb.sleepThreshold = asleep ? kSleepEnergy : 0;
            bodies.push_back(&rb);
        }
        for (int i = 0; i < (asleep ? kSettleSteps : kWarmUpSteps); ++i) Step();
    }
    void Step() {
        pw::App::Scope scope(app);
        world->OnFixedStep(kStep);
    }
    int Sleeping() const {
        int sleeping = 0;
        for (auto* rb : bodies) sleeping += rb->IsSleeping();
        return sleeping;
    }
};

// Contact begin and end as Bullet reports them (its callbacks are process-wide function pointers,
// set only around the bare field's steps).
int gBegun = 0, gEnded = 0;
void Begun(btPersistentManifold* const&) { ++gBegun; }
void Ended(btPersistentManifold* const&) { ++gEnded; }

struct Pose {
    btVector3 position;
    btQuaternion rotation;
};

// The same field in bare Bullet, with the same copy-out and contact reports.
struct BareField {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(250, 0.5f, 250)};
    btCollisionObject ground;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Pose> poses;
    int stays = 0;

    BareField(int count, bool asleep) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        ground.setActivationState(ISLAND_SLEEPING);   // as our layer does: no narrow phase for sleeping pairs
        ground.setFriction(kFriction);
        ground.setRestitution(0);
        world.addCollisionObject(&ground);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        int side = Side(count);
        float threshold = std::sqrt(2.0f * kSleepEnergy);
        for (int i = 0; i < count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(Spot(i, side));
            info.m_friction = kFriction;
            info.m_restitution = 0;
            info.m_angularDamping = kAngularDrag;
            info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = threshold;
            bodies.emplace_back(new btRigidBody(info));
            bodies.back()->setFlags(0);   // no gyroscopic term, as our layer's bodies
            if (!asleep) bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
        poses.resize(bodies.size());
        for (int i = 0; i < (asleep ? kSettleSteps : kWarmUpSteps); ++i) Step();
    }
    ~BareField() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    void Step() {
        gContactStartedCallback = &Begun;
        gContactEndedCallback = &Ended;
        world.stepSimulation(kStep, 0, kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btRigidBody& b = *bodies[i];
            if (!b.isActive()) continue;
            const btTransform& t = b.getWorldTransform();
            poses[i] = {t.getOrigin(), t.getRotation()};
        }
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() < kContactOffset) {
                    ++stays;
                    break;
                }
        }
        benchmark::DoNotOptimize(stays);
        benchmark::DoNotOptimize(poses.data());
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
    }
    int Sleeping() const {
        int sleeping = 0;
        for (auto& b : bodies) sleeping += b->getActivationState() == ISLAND_SLEEPING;
        return sleeping;
    }
};

template <class Field>
void Steps(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool asleep = state.range(1) != 0;
    Field field(count, asleep);
    if (asleep && field.Sleeping() != count) state.SkipWithError("not every box fell asleep");
    for (auto _ : state) field.Step();
    state.counters["bodies"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}

void OurLayer(benchmark::State& state) { Steps<OurField>(state); }
void BareBullet(benchmark::State& state) { Steps<BareField>(state); }

// Both fields in one process, stepped in alternating rounds (each iteration is one round of each);
// the ratio is of the medians of the rounds (bench/rounds.h).
void OurLayerVsBareBullet(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool asleep = state.range(1) != 0;
    OurField ours(count, asleep);
    BareField bare(count, asleep);
    if (asleep && (ours.Sleeping() != count || bare.Sleeping() != count)) {
        state.SkipWithError("not every box fell asleep");
        return;
    }
    const int steps = asleep ? 200 : 20;
    std::vector<double> ourRounds, bareRounds;
    for (auto _ : state) {
        ourRounds.push_back(pw::rounds::SecondsEach(steps, [&] { ours.Step(); }));
        bareRounds.push_back(pw::rounds::SecondsEach(steps, [&] { bare.Step(); }));
    }
    const double o = pw::rounds::Median(ourRounds), b = pw::rounds::Median(bareRounds);
    state.counters["bodies"] = count;
    state.counters["our_step_us"] = o * 1e6;
    state.counters["bare_step_us"] = b * 1e6;
    state.counters["layer_vs_bullet_ratio"] = b > 0 ? o / b : 0.0;
    state.counters["layer_vs_bullet_ratio_goal"] = kLayerRatioGoal;
}

}  // namespace

// Arguments: boxes, asleep (0 awake, 1 asleep).
BENCHMARK(OurLayer)->ArgsProduct({{100, 400}, {0, 1}})->ArgNames({"bodies", "asleep"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->ArgsProduct({{100, 400}, {0, 1}})->ArgNames({"bodies", "asleep"})->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayerVsBareBullet)
    ->ArgsProduct({{100, 400}, {0, 1}})
    ->ArgNames({"bodies", "asleep"})
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);
