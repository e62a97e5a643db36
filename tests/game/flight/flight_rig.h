// A small flying field for plane tests: a scene hub, an input controller, a runway 2 km long
// (tagged as a landing zone, with or without a strip) and a three-wheeled plane with its visual
// body, all on the real loop and physics.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/controls/controls.h"
#include "game/flight/flight.h"
#include "support/test_app.h"

namespace pw {

// Builds a small physics world with a controllable plane on a runway, and replaces the game's
// scene hub with one that answers from public fields and records what it is told. A test writes
// stick values into the input controller, which the plane can reach through the hub, then runs the
// app and reads the plane, the body or the hub's records. Set-up has to finish before a flight is
// staged; placing the plane in the air waits for that itself. The JSON helpers work on a
// component's reflection data and need none of the rig.
class TestFlightScene final : public Behaviour, public IFlightScene {
public:
    // All three stages start out reached, so nothing has to be waited for; a test clears a flag to
    // hold the scene at an earlier stage.
    bool start0 = true, start1 = true, start2 = true;
    int device = 0;
    std::string vehicle = "TestPlane";
    Ref<InputController> input;
    float modifier = 1;
    float signal = 1;
    Ref<Transform> radioHolder;
    // Stays null until SetPlane is called, unlike the rig's own plane pointer, which is filled
    // while the rig is built.
    PlaneController* plane = nullptr;
    bool ready = false;
    float life = 0;
    std::vector<std::string> redMessages;

    bool Start0() const override { return start0; }
    bool Start1() const override { return start1; }
    bool Start2() const override { return start2; }
    int DeviceClass() const override { return device; }
    std::string VehicleResource() const override { return vehicle; }
    InputController* GetInputController() const override { return input.Get(); }
    float RadioSignalModifier() const override { return modifier; }
    Transform* RadioHolder() const override { return radioHolder.Get(); }
    void SetRadioSignal(float s) override { signal = s; }
    float RadioSignal() const override { return signal; }
    void SetPlane(PlaneController* p, Transform*, Collider*) override { plane = p; }
    void SetVehicleReady() override { ready = true; }
    // Keeps the second value only; the other three are dropped.
    void SetPlayerInfo(float, float l, float, float) override { life = l; }
    void ShowRedMessage(const std::string& text, float) override { redMessages.push_back(text); }
    // What the damage and the crash reach.
    int damageUpdates = 0, crashViews = 0;
    // -1 marks that no damage has been reported yet, which keeps it distinct from a reported life
    // of 0.
    float damageLife = -1, damageMax = -1;
    std::vector<std::string> messages;
    Ref<GameObject> modeRoot;
    void UpdateDamage(float l, float m) override {
        // The count grows with each call while the values are overwritten: reports of 10 and then
        // 5 leave a count of 2 and a life of 5.
        ++damageUpdates;
        damageLife = l;
        damageMax = m;
    }
    void OnScreenMessage(const std::string& text) override { messages.push_back(text); }
    void Crash() override { ++crashViews; }
    GameObject* GameModeRoot() const override { return modeRoot.Get(); }
};

// A reflected field of a component as JSON (null when the type has no such field).
inline Json ReflectedField(Component& c, std::string_view name) {
    const TypeInfo* type = c.Type();
    const FieldInfo* f = type ? type->FindField(name) : nullptr;
    if (!f) return nullptr;
    // The field's address is worked out from the concrete object, not from the Component pointer,
    // because the two can differ when a class has several bases, as TestFlightScene has.
    return f->ops->ToJson(f->address(type->self(&c)));
}

// Each name must be a reflected field of the component with the given default.
inline void ExpectReflectedDefaults(Component& c, std::initializer_list<std::pair<const char*, Json>> rows) {
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        Json j = ReflectedField(c, name);
        // A missing name ends the whole check, leaving later rows untested, while a wrong value is
        // noted and the loop goes on.
        ASSERT_FALSE(j.is_null()) << "not a reflected field";
        // A float widened to double is rarely the exact decimal: 0.05f differs from 0.05 by about
        // 7e-10. The tolerance is absolute, so a large value that a float cannot hold exactly may
        // fall outside it.
        if (value.is_number() && j.is_number()) EXPECT_NEAR(j.get<double>(), value.get<double>(), 1e-6);
        else if (value.is_array() && j.is_array() && value.size() == j.size())
            for (size_t i = 0; i < j.size(); ++i) EXPECT_NEAR(j[i].get<double>(), value[i].get<double>(), 1e-6) << i;
        else EXPECT_EQ(j, value);
    }
}

// The app owns the objects; the pointers beside it only refer to them and must not outlive it. The
// strip pointer stays null when the rig is built without one.
struct FlightRig {
    TestApp app;
    TestFlightScene* scene = nullptr;
    InputController* input = nullptr;
    PlaneController* plane = nullptr;
    Rigidbody* body = nullptr;
    LandingStrip* strip = nullptr;
    GameObject* runway = nullptr;

    explicit FlightRig(bool withStrip = true, Vector3 start = {0, 0.6f, -900}) {
        GameObject& hub = app.CreateObject("SceneController");
        scene = &hub.AddComponent<TestFlightScene>();
        input = &hub.AddComponent<InputController>();
        input->control_mode = 5;  // the tests write the control values themselves
        scene->input = input;
        scene->radioHolder = &app.CreateObject("Radio").GetTransform();
        scene->modifier = 100000;  // out of range only where a test says so

        runway = &app.CreateObject("Runway");
        runway->tag = "LandingZone_plane";
        // The slab is 1 thick, so its top lies at -0.5 + 0.5 = 0 and a world height is also the
        // height above the runway. It spans z from -1000 to 1000, which leaves the default start
        // at -900 with 1900 m ahead.
        runway->GetTransform().SetPosition({0, -0.5f, 0});
        runway->AddComponent<BoxCollider>().size = {60, 1, 2000};
        if (withStrip) strip = &runway->AddComponent<LandingStrip>();

        GameObject& root = app.CreateObject("TestPlane");
        GameObject& physics = app.CreateObject("Body", &root.GetTransform());
        physics.SetLayer(8);
        physics.GetTransform().SetPosition(start);
        body = &physics.AddComponent<Rigidbody>();
        physics.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 1.2f};
        GameObject& wingObj = app.CreateObject("Wing", &physics.GetTransform());
        wingObj.GetTransform().SetLocalPosition({0, 0.1f, 0.05f});
        Collider& wing = wingObj.AddComponent<BoxCollider>();
        static_cast<BoxCollider&>(wing).size = {1.6f, 0.04f, 0.3f};
        physics.AddComponent<AudioSource>().playOnAwake = false;
        // The visual is a sibling of the physics body, not its child, so it does not inherit the
        // body's motion and needs the smoother's link to it.
        GameObject& visual = app.CreateObject("Visual", &root.GetTransform());
        auto& smoother = visual.AddComponent<PlaneSmoother>();
        smoother.realThing = &physics.GetTransform();

        plane = &physics.AddComponent<PlaneController>();
        plane->mass = 2;
        // Against a weight of 2 x 9.81 = 19.62 this gives a thrust-to-weight ratio of about 1.5.
        // Changing the mass or the force shifts that ratio.
        plane->engineForce = 30;
        plane->wingspan = 12;
        plane->elevator = 0.05f;
        plane->rudder = 0.03f;
        plane->ailerons = 0.03f;
        plane->elevatorCenterSetting = -0.25f;
        plane->drag = plane->regDrag = {1, 3, 0.05f};
        plane->stabilizingDrag = {0.4f, 0.4f, 0};
        plane->angDrag = {0.4f, 0.4f, 0.4f};
        plane->applyCustomInertiaTensor = true;
        plane->inertiaTensor_vector = {0.3f, 0.35f, 0.1f};
        plane->smoothedPlane = &visual.GetTransform();
        // The first entry is the fuselage box, since the wing's collider sits on a child object.
        // The wheels are kept in their own list.
        plane->colliders = {Ref<Collider>(physics.GetComponent<Collider>()), Ref<Collider>(&wing)};
        struct W { const char* name; Vector3 pos; } ws[] = {
            {"WheelL", {-0.3f, -0.05f, -0.1f}}, {"WheelR", {0.3f, -0.05f, -0.1f}}, {"WheelN", {0, -0.05f, 0.4f}}};
        // wheel 0 finds the runway: it is listed first
        for (auto& w : ws) {
            GameObject& g = app.CreateObject(w.name, &physics.GetTransform());
            g.GetTransform().SetLocalPosition(w.pos);
            auto& wc = g.AddComponent<WheelCollider>();
            wc.radius = 0.08f;
            wc.suspensionDistance = 0.08f;
            wc.mass = 0.05f;
            wc.suspensionSpring.spring = 400;
            wc.suspensionSpring.damper = 40;
            // Appending keeps the table's order, so index 0 is WheelL and index 2 is the nose
            // wheel.
            plane->wheels.push_back(&wc);
        }
    }

    Transform& Tr() const { return plane->GetTransform(); }
    // Omitted sticks are centred, not left as they were: Controls(1) also zeroes turn, roll and
    // elevator. The elevator comes last here, whereas the drone tests' Sticks takes pitch second.
    void Controls(float thrust, float turn = 0, float roll = 0, float elevator = 0) {
        input->thrust_input = thrust;
        input->turn_input = turn;
        input->roll_input = roll;
        input->elevator_input = elevator;
    }
    // Runs until the set-up has finished and the engine is on.
    void Ready() {
        app.RunUntilOrFail([this] { return plane->engine_on && plane->play; }, 200, "plane set-up");
    }
    // Places the plane in the air at `pos`, flying level along +z at `speed`.
    void Airborne(Vector3 pos, float speed) {
        // Set-up must run first, because the frames it takes would otherwise move the plane away
        // from the pose and speed set below.
        Ready();
        Tr().SetPositionAndRotation(pos, Quaternion::Identity());
        body->SetVelocity({0, 0, speed});
        body->SetAngularVelocity({});
        // During set-up the plane was at its start by the runway, so the state left from there is
        // cleared. Landed is held by both the plane and the strip, and the two have to agree.
        plane->kinematicTime = 0;
        plane->landed = false;
        if (strip) strip->landed = false;  // as after a take-off
    }
};

}  // namespace pw
