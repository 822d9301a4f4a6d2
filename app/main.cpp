// scrow: the card game. Opens the window at the menu, or runs headless with --headless.
#include <cstdio>
#include <string>
#include <vector>

#include "OnlineSession.h"
#include "Options.h"
#include "Run.h"
#include "Tools.h"
#include "platform/app/UserFolders.h"

#if GAME_HAS_WINDOW
// On phones SDL starts the game through its own entry point; this turns main() into it.
#include <SDL_main.h>
#endif

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "scrow: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    // A file-size limit stops a record or a save with one line, not the game.
    eng::UserFolders::TakeLimitsAsWriteErrors();
    if (!options.server.empty()) OnlineSession::SetServer(options.server);
    if (options.tool()) return RunTool(options);
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
