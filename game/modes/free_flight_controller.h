// FreeFlightController: the free-flight mode's staged start: at start0 it gives the music player
// its playlist (backgroundMusic, shuffled, music_wait_time seconds between tracks); at start1 it
// starts the music and runs the 4 s countdown of the scene hub; the run begins at start2. A fast
// restart shuffles the playlist, waits 0.3 s and starts the music again. A helicopter is put on
// the scene's helicopter start position start_pos ("SetupStartPosition") at start0 and again at
// each fast restart.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class FreeFlightController final : public Behaviour {
public:
    std::string saveName;
    int start_pos = 0;
    std::vector<std::string> backgroundMusic;
    float music_wait_time = 5.0f;

    static void Reflect(TypeBuilder<FreeFlightController>& t);

    void Start() override;
    Routine FastRestart();
    bool RunStarted() const { return runStarted_; }
    int FastRestartCount() const { return fastRestarts_; }

    Ref<Component> sceneController;  // the scene hub, an IModeScene (run-time)

private:
    Routine SceneStart();
    void PlaceHelicopter();
    void SetupMusic();
    bool runStarted_ = false;
    int fastRestarts_ = 0;
};

}  // namespace pw
