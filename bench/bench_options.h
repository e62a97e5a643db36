// The App options of a benchmark's own App: the shipped content, no log on stderr, preferences in
// memory.
#pragma once

#include "engine/core/app.h"
#include "engine/runner/runner.h"

namespace pw {

inline AppOptions BenchAppOptions() {
    AppOptions o;
    o.contentDir = DefaultContentDir();
    o.logToStderr = false;
    o.prefsPath = ":memory:";
    return o;
}

}  // namespace pw
