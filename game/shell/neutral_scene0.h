// NeutralScene0: the loader of the loader scenes "NeutralScene" and "NeutralScene1". At scene
// start it sets the time scale to 1, finds or creates the music player, picks the device profile
// when no carrier exists yet (the first run after the application starts), waits 1 s and runs the
// load procedure: optional memory cleaning, "DeAssignReferences" to the music player, the release
// of unused resources, `waitTime` seconds, "missionStarted" before any scene but "MainMenu", and
// the load of the carrier's next scene ("MainMenu" without a carrier, or when the carrier names none).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/resolution_controller.h"

namespace pw {

class PersistanceController;
class MemoryCleaner;

class NeutralScene0 final : public Behaviour {
public:
    bool splash_change = false;
    Ref<GameObject> musicController_prefab;
    Ref<ResolutionController> resController;
    int waitTime = 0;
    Ref<MemoryCleaner> memoryCleaner;
    bool clearMemory = false;

    // Run-time (not scene data).
    Ref<GameObject> musicController_obj;
    std::string vrNextLevel;
    Ref<PersistanceController> persis;
    int device = 0;
    int actual_device = 0;

    static void Reflect(TypeBuilder<NeutralScene0>& t);

    void Start() override;
    Routine SceneLoadProcedure();
    void LoadScene(const std::string& nextScene);
    void SetupResolution(const DeviceInfo& dv) { device = dv.res_setup; }
    Routine LoadVRMenu();

private:
    Routine StartRoutine();
};

}  // namespace pw
