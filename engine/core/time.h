// Time of an App. Scaled time stops at time scale 0 (pause); real time always runs. Headless
// frames have a fixed length, and real time advances by it too, so runs are deterministic.
#pragma once

#include <cstdint>

namespace pw {

struct TimeState {
    float frameSeconds = 1.0f / 60.0f;       // length of one headless frame (real time)
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;    // most scaled time one frame may owe the physics

    float deltaTime = 0;                     // scaled; fixedDeltaTime inside a physics step
    float unscaledDeltaTime = 0;
    double time = 0;                         // scaled, since start
    double fixedTime = 0;                    // scaled, of the last physics step
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0;           // scaled
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedOwed_ = 0;
};

}  // namespace pw
