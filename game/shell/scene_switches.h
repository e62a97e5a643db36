// Small scene components: the keep-alive marker, two scene switches bound to interface controls,
// and the quality-level switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class SceneController_game;

class SimpleDontDestroyOnLoad final : public Behaviour {
public:
    void Start() override;
};

class GoToScene final : public Behaviour {
public:
    std::string sceneName;
    static void Reflect(TypeBuilder<GoToScene>& t) {
        PW_FIELD(t, sceneName);
        PW_MESSAGE(t, Go);
    }
    void Go();
};

class RestartScene final : public Behaviour {
public:
    static void Reflect(TypeBuilder<RestartScene>& t) { PW_MESSAGE(t, Go); }
    void Go();
};

// Cycles the quality level through `quality_levels` (an empty list does nothing, with an error).
class SwitchGraphicMode final : public Behaviour {
public:
    std::vector<int> quality_levels;
    int actual = 0;
    bool locked = false;

    static void Reflect(TypeBuilder<SwitchGraphicMode>& t) {
        PW_FIELD(t, quality_levels);
        PW_FIELD(t, actual);
        PW_MESSAGE(t, ChangeQualityLevel);
    }
    void Start() override;
    void ChangeQualityLevel();

    Ref<SceneController_game> sceneController;  // run-time
};

}  // namespace pw
