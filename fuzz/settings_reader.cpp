// The settings reader on any bytes: it reads them or says what is wrong in one short line.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameSettings::Sound sound;
    std::string problem;
    if (!GameSettings::Parse(fuzz::Text(data, size), sound, problem)) fuzz::CheckOneShortLine(problem, "settings reader");
    return 0;
}
