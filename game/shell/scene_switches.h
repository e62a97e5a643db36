// Small scene components: the keep-alive marker, two scene switches bound to interface controls,
// and the quality-level switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class SimpleDontDestroyOnLoad final : public Behaviour {
public:
    void Start() override;
};

class GoToScene final : public Behaviour {
public:
    std::string sceneName;
    static void Reflect(TypeBuilder<GoToScene>& t) {
        t.Field("sceneName", &GoToScene::sceneName);
        t.Message("Go", &GoToScene::Go);
    }
    void Go();
};

class RestartScene final : public Behaviour {
public:
    static void Reflect(TypeBuilder<RestartScene>& t) { t.Message("Go", &RestartScene::Go); }
    void Go();
};

// Cycles the quality level through `quality_levels` (an empty list does nothing, with an error).
class SwitchGraphicMode final : public Behaviour {
public:
    std::vector<int> quality_levels;
    int actual = 0;
    bool locked = false;

    static void Reflect(TypeBuilder<SwitchGraphicMode>& t) {
        t.Field("quality_levels", &SwitchGraphicMode::quality_levels);
        t.Field("actual", &SwitchGraphicMode::actual);
        t.Message("ChangeQualityLevel", &SwitchGraphicMode::ChangeQualityLevel);
    }
    void Start() override;
    void ChangeQualityLevel();

    Ref<Component> sceneController;  // the scene hub, an IShellScene (run-time)
};

}  // namespace pw
