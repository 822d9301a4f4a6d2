// --scenario FILE: a scripted scenario, headless; prints the log, the dumps and any error.
#include <cstdio>

#include "Tools.h"
#include "ToolsScenario.h"
#include "platform/log/Log.h"

int RunScenarioFile(const Options& options) {
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(20000);
    std::string error;
    const int code = tools::RunScenarioFile(options.scenario, options.seed, [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }, error);
    if (!error.empty()) std::fprintf(stderr, "scrow: %s\n", error.c_str());
    return code;
}
