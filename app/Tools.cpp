#include "Tools.h"

#include "Launch.h"

#include "platform/app/MainThread.h"

int RunTool(const Options& options) {
    // The same run gives the same output: service answers land in the frame after the request.
    eng::MainThread::SetLockstep(true);
    ApplyBotsOption(options);
    if (!options.scenario.empty()) return RunScenarioFile(options);
    if (options.monkey) return RunMonkeyTool(options);
    if (options.simulate > 0) return RunSimulate(options);
    return RunAutoplay(options);
}
