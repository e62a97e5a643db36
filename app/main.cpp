// propwash: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runner/runner.h"
#include "game/register_game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pw::RunOptions options;
    std::string error;
    if (!pw::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "propwash: %s\n%s", error.c_str(), pw::UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(pw::UsageText().c_str(), stdout);
        return 0;
    }
    return pw::Run(options, pw::RegisterGame);
}
