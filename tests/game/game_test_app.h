// Set-up shared by the shell and game-scene tests: a TestApp with the game registered and a
// screen of a given size.
#pragma once

#include <memory>

#include "app/register_all.h"
#include "engine/render/render.h"
#include "support/test_app.h"

namespace pw {

inline std::unique_ptr<TestApp> MakeGameApp(int width = 1920, int height = 1080) {
    auto app = std::make_unique<TestApp>();
    RegisterGame(*app);
    RegisterGame(*app);  // registering twice changes nothing
    if (auto* render = app->GetSystem<RenderSystem>()) render->GetScreen().SetResolution(width, height, true);
    return app;
}

}  // namespace pw
