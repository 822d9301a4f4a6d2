// A scenario run with whatever commands the bytes parse to, against the headless game, with
// its game time bounded so that one input takes well under a second.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ToolsScenario.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"

namespace {
constexpr double kGameSeconds = 20; // per input
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::MainThread::SetLockstep(true); // as the tools run: answers land in the next frame
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(500);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tools::RunScenario(
        fuzz::Text(data, size), 1,
        [](const std::string& line) {
            if (line.rfind("! ", 0) == 0) fuzz::CheckOneShortLine(line, "scenario run");
        },
        kGameSeconds);
    eng::Log::Clear();
    return 0;
}
