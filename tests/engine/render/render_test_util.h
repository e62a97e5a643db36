// Helpers for the render tests: a TestApp with the render module, cameras and drawn cubes.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "support/test_app.h"

namespace pw::render_testing {

struct RenderApp : TestApp {
    RenderSystem& Render() { return *GetSystem<RenderSystem>(); }
};

inline Camera& MakeCamera(App& app, const std::string& name, Vector3 position = {}, Quaternion rotation = {}) {
    GameObject& g = app.CreateObject(name);
    g.GetTransform().SetPositionAndRotation(position, rotation);
    return g.AddComponent<Camera>();
}

// Counts the visibility callbacks its object receives.
class VisibilityProbe final : public Component {
public:
    int becameVisible = 0;
    int becameInvisible = 0;
    void OnBecameVisible() override { ++becameVisible; }
    void OnBecameInvisible() override { ++becameInvisible; }
};

// A unit cube drawn by a MeshRenderer, with a probe.
inline MeshRenderer& MakeCube(App& app, const std::string& name, Vector3 position, int layer = 0) {
    GameObject& g = app.CreateObject(name);
    g.SetLayer(layer);
    g.GetTransform().SetPosition(position);
    g.AddComponent<MeshFilter>().primitive = "box";
    auto& r = g.AddComponent<MeshRenderer>();
    g.AddComponent<VisibilityProbe>();
    return r;
}

inline void ExpectNear3(Vector3 a, Vector3 b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace pw::render_testing
