// --scenario FILE: a scripted scenario, headless; prints the log, the dumps and any error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Tools.h"
#include "ToolsScenario.h"
#include "platform/log/Log.h"

int RunScenarioFile(const Options& options) {
    std::ifstream in(options.scenario, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "scrow: cannot read the scenario '%s' (%s)\n", options.scenario.c_str(), std::strerror(errno));
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(20000);
    return tools::RunScenario(text.str(), options.seed, [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}
