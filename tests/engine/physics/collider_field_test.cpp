// A collider's shape fields and trigger flag reach the world however they are written: by game
// code in a frame with no step (at that frame's first query), through reflection between frames
// (a content write of a field, a copy of a template's fields, an instantiated template: at the
// next query). Each write lands after the world has compared the fields for some steps with
// nothing written, so it is the write itself that must tell the world.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

// A post 1 m tall on the ground (its top at 1.5 m), and the height a downward ray meets solids at.
struct PostScene {
    PhysicsApp p{0.1f};   // steps at 10 Hz: most 60 Hz frames run none
    BoxCollider* post = nullptr;

    PostScene() {
        p.Ground(0);
        GameObject& g = p.app.CreateObject("Post");
        g.GetTransform().SetPosition({0, 1, 0});
        post = &g.AddComponent<BoxCollider>();
        p.RunSteps(3);
    }
    float Height() {
        RaycastHit hit;
        const QueryFilter solids{LayerMask::DefaultRaycast(), QueryTriggerInteraction::Ignore};
        return p.world->Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, solids) ? hit.point.y : -1.0f;
    }
};

// Writes in the Update of the first frame that runs no step, then queries right after.
struct NoStepFrameProbe : Behaviour {
    std::function<void()> write, check;
    int64_t stepsAtLastUpdate = -1;
    bool done = false;
    void Update() override {
        const int64_t steps = GetApp().GetTime().fixedStepCount;
        const bool stepped = steps != stepsAtLastUpdate;
        stepsAtLastUpdate = steps;
        if (done || stepped) return;
        write();
        check();
        done = true;
    }
};

TEST(ColliderFields, AGameCodeWriteInAFrameWithNoStepReachesThatFramesFirstQuery) {
    struct Case {
        const char* what;
        void (*write)(BoxCollider& post);
        float height;
    } cases[] = {
        {"grown", [](BoxCollider& b) { b.size = {1, 5, 1}; }, 3.5f},
        {"moved up its centre", [](BoxCollider& b) { b.center = {0, 1, 0}; }, 2.5f},
        {"made a trigger", [](BoxCollider& b) { b.isTrigger = true; }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostScene s;
        EXPECT_NEAR(s.Height(), 1.5f, 1e-3f);
        float seen = -1;
        NoStepFrameProbe& probe = s.p.app.Spawn<NoStepFrameProbe>("Probe");
        probe.write = [&] { c.write(*s.post); };
        probe.check = [&] { seen = s.Height(); };
        ASSERT_TRUE(s.p.app.RunUntilOrFail([&] { return probe.done; }, 20, "a frame with no step"));
        EXPECT_NEAR(seen, c.height, 1e-3f);
    }
}

TEST(ColliderFields, ReflectionWritesReachTheNextQuery) {
    PostScene s;
    const TypeInfo* type = s.post->Type();
    ASSERT_NE(type, nullptr);
    auto set = [&](const char* field, const char* json) {
        const FieldInfo* f = type->FindField(field);
        ASSERT_NE(f, nullptr);
        FieldContext ctx;
        std::string error;
        EXPECT_TRUE(f->ops->FromJson(f->address(type->self(s.post)), Json::parse(json), ctx, error)) << error;
    };
    EXPECT_NEAR(s.Height(), 1.5f, 1e-3f);

    set("size", "[1, 5, 1]");
    EXPECT_NEAR(s.Height(), 3.5f, 1e-3f);
    GameObject& shape = s.p.app.CreateObject("Template");
    shape.SetActive(false);
    BoxCollider& tall = shape.AddComponent<BoxCollider>();
    tall.size = {1, 7, 1};
    s.p.RunSteps(3);

    // A template's fields copied onto the live collider, as Instantiate copies them.
    type->CopyFields(*s.post, tall);
    EXPECT_NEAR(s.Height(), 4.5f, 1e-3f);
    s.p.RunSteps(3);

    set("isTrigger", "true");
    EXPECT_NEAR(s.Height(), 0.0f, 1e-3f);
    s.p.RunSteps(3);

    // An instance of the template stands where it is put, the template's size.
    s.p.app.Instantiate(shape, {0, 1, 0}, Quaternion::Identity())->SetActive(true);
    EXPECT_NEAR(s.Height(), 4.5f, 1e-3f);
}

}  // namespace
}  // namespace pw
