// The scenario reader on any bytes: it reads them or names one line in one short line.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ToolsScenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<tools::ScenarioCommand> commands;
    std::string error;
    if (!tools::ParseScenario(fuzz::Text(data, size), commands, error)) fuzz::CheckOneShortLine(error, "scenario reader");
    return 0;
}
