// The match replay reader on any bytes: it reads them or says what is wrong in one short line.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "MatchReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MatchReplay replay;
    std::string problem;
    if (!MatchReplay::Parse(fuzz::Text(data, size), replay, problem)) fuzz::CheckOneShortLine(problem, "replay reader");
    return 0;
}
