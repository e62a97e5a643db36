// propwash: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runner/runner.h"
#include "game/register_game.h"
#include "game/world/lod_grid_authoring.h"

int main(int argc, char** argv) {
    // Leaves out argv[0], so args[0] is the first word typed: `propwash --author-lod a` gives
    // {"--author-lod", "a"}, and the grid command receives just {"a"}.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The developer command that prepares a map's level-of-detail grid in its scene file.
    if (!args.empty() && args[0] == "--author-lod")
        return pw::RunLodGridAuthoring(std::vector<std::string>(args.begin() + 1, args.end()), pw::RegisterGame);
    pw::RunOptions options;
    std::string error;
    // A command line that fails to parse ends with status 2 and the usage on stderr, before Run is
    // reached.
    if (!pw::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "propwash: %s\n%s", error.c_str(), pw::UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(pw::UsageText().c_str(), stdout);
        std::fputs("       propwash --author-lod SCENE [--out SCENE] [--content DIR]   (developer: build SCENE's area grid)\n", stdout);
        return 0;
    }
    // RegisterGame goes in as a function, not called here; Run's result becomes the exit status.
    return pw::Run(options, pw::RegisterGame);
}
