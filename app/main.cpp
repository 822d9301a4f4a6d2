// scrow: the card game. Opens the window at the menu, or runs headless with --headless.
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Run.h"

int main(int argc, char** argv) {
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
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
