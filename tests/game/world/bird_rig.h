// Birds in a TestApp: one AiTargetController whose area 0 has safe points and waypoint groups laid
// out far from the bird, and birds built as the scene data builds them (kinematic body without
// gravity, a sphere collider, the "idle" and "glide" clips, a sound source, three sensors: 0 on the
// left, 1 ahead, 2 on the right, each ray along its own x axis).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/ai_target_controller.h"
#include "game/world/bird_ai.h"
#include "support/test_app.h"

namespace pw {

struct BirdRig {
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();
    AiTargetController* targets = nullptr;

    Transform& Point(const std::string& name, Vector3 at) {
        GameObject& g = app->CreateObject(name);
        g.GetTransform().SetPosition(at);
        g.AddComponent<MeshRenderer>();
        return g.GetTransform();
    }
    AiTargetInfo Info(Transform& t) { return AiTargetInfo{0, &t}; }

    // groups[i] waypoints; `safe` safe points. Everything 400 m and more from the origin.
    void Targets(std::vector<int> groups, int safe = 2) {
        GameObject& g = app->CreateObject("Targets");
        targets = &g.AddComponent<AiTargetController>();
        AiTargets area;
        for (int s = 0; s < safe; ++s)
            area.safe_trgts.push_back(Info(Point("Safe" + std::to_string(s), Vector3(-400.0f - 50 * float(s), 30, 400))));
        for (size_t gi = 0; gi < groups.size(); ++gi) {
            AiTargetGroup grp;
            for (int w = 0; w < groups[gi]; ++w)
                grp.trgts.push_back(Info(Point("G" + std::to_string(gi) + "W" + std::to_string(w),
                                               Vector3(400.0f + 50 * float(gi), 30, 400.0f + 50 * float(w)))));
            area.groups.push_back(grp);
        }
        targets->targets = {area};
        targets->Awake();  // the numbering, as at the controller's creation
    }

    BirdAi& Bird(const std::string& name, Vector3 at, float speed = 0) {
        GameObject& g = app->CreateObject(name);
        g.GetTransform().SetPosition(at);
        auto& rb = g.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        g.AddComponent<SphereCollider>().radius = 0.3f;
        auto& anim = g.AddComponent<Animation>();
        anim.clips = {AnimationClip{"idle", 1.0f}, AnimationClip{"glide", 1.0f}};
        g.AddComponent<AudioSource>();
        auto& bird = g.AddComponent<BirdAi>();
        bird.flight_speed = speed;
        bird.glide_speed = speed;
        bird.climb_speed = 4;
        bird.mind_shuffler_times = Vector2(1e6f, 1e6f);  // one shuffle at the start, then none
        bird.collMask = LayerMask(1u << 0);
        bird.reactive_brain.sensor_range = 10;
        bird.reactive_brain.update_time = 1e6f;  // the tests scan themselves
        bird.reactive_brain.reactive_trgt_dist = 10;
        struct S { float x, yaw; } sensors[] = {{-0.3f, -125}, {0, -90}, {0.3f, -55}};
        for (auto& s : sensors) {
            GameObject& so = app->CreateObject("Sensor", &g.GetTransform());
            so.GetTransform().SetLocalPosition(Vector3(s.x, 0, 0.3f));
            so.GetTransform().SetLocalEulerAngles(Vector3(0, s.yaw, 0));
            bird.reactive_brain.sensors.push_back({&so.GetTransform(), 0});
        }
        return bird;
    }

    // Runs until the bird has had its first draw (a safe point as its target).
    void Started(BirdAi& b) {
        ASSERT_TRUE(app->RunUntilOrFail([&] { return bool(b.trgt.pos); }, 30, "the bird's first draw"));
    }
};

}  // namespace pw
