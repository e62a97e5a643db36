// The App that the content fuzz targets share: one per fuzzing process (making an App per input
// would cost more than the parse), with the engine's and the game's types registered and the
// shipped content as its folder, so that templates and resources named by an input resolve.
// Quiet: a log line per input would swamp the fuzzer's own output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/register_game.h"
#include "engine/content/content_loader.h"
#include "engine/core/app.h"
#include "engine/engine.h"

namespace pw::fuzz {

inline AppOptions QuietOptions() {
    AppOptions o;
    o.contentDir = std::string(PROPWASH_SOURCE_DIR) + "/content";
    o.prefsPath = ":memory:";
    o.logToStderr = false;
    o.logToMemory = false;
    return o;
}

struct FuzzApp {
    App app{QuietOptions()};
    ContentLoader loader{std::string(PROPWASH_SOURCE_DIR) + "/content"};

    FuzzApp() {
        App::Scope scope(app);
        RegisterEngineModules(app);
        RegisterGame(app);
    }

    // Removes every object the last input made, so that inputs do not pile up.
    void Clear() {
        App::Scope scope(app);
        for (GameObject* root : app.RootObjects()) app.DestroyImmediate(root);
    }

    // Made on first use and never destroyed: the fuzzer ends the process when it is done.
    static FuzzApp& Get() {
        static FuzzApp* instance = new FuzzApp();
        return *instance;
    }
};

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace pw::fuzz
