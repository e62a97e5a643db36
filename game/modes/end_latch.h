// EndLatch: the once-guard of a mode's end phases (completion, time end, crash end). Each phase
// tests it first and closes it before its first wait, so the first end to begin is the only one
// that runs; nothing opens it again within the scene.
#pragma once

namespace pw {

struct EndLatch {
    int endStatus = 0;     // 0 while the run is open; 1 once an end phase has begun
    bool crashed = false;  // the crash end began
    bool finished = false; // the completion began

    // Time end and crash end: false when an end has begun already, else closes the latch.
    bool Begin() {
        if (endStatus != 0) return false;
        endStatus = 1;
        return true;
    }
    // The completion routine's guard: also false after a crash or an earlier completion.
    bool BeginCompletion() {
        if (finished || crashed) return false;
        return Begin();
    }
};

}  // namespace pw
