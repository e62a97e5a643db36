// Set-up shared by the shell and game-scene tests: a TestApp (the game registered) with a screen
// of a given size.
#pragma once

#include <memory>

#include "engine/render/render.h"
#include "engine/services/services_system.h"
#include "support/test_app.h"

namespace pw {

inline std::unique_ptr<TestApp> MakeGameApp(int width = 1920, int height = 1080) {
    auto app = std::make_unique<TestApp>();
    if (auto* render = app->GetSystem<RenderSystem>()) render->GetScreen().SetResolution(width, height, true);
    return app;
}

// The first analytics event of a name the App sent, and how many it sent.
inline const AnalyticsEvent* FindEvent(App& app, const std::string& name) {
    for (auto& e : ServicesSystem::Of(app)->Analytics().Events())
        if (e.name == name) return &e;
    return nullptr;
}

inline int CountEvents(App& app, const std::string& name) {
    int n = 0;
    for (auto& e : ServicesSystem::Of(app)->Analytics().Events()) n += e.name == name;
    return n;
}

}  // namespace pw
