// The match replay reader on any bytes: it reads them or says what is wrong in one short line;
// what it reads, written out again, reads back the same (fuzz/replay_reader.dict holds the
// format's words and long digit runs).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "MatchReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MatchReplay replay;
    std::string problem;
    if (!MatchReplay::Parse(fuzz::Text(data, size), replay, problem)) {
        fuzz::CheckOneShortLine(problem, "replay reader");
        return 0;
    }
    const std::string text = replay.ToText();
    MatchReplay again;
    if (!MatchReplay::Parse(text, again, problem) || again.ToText() != text) {
        std::fprintf(stderr, "replay reader: a record it read does not read back (%s):\n%.600s\n", problem.c_str(),
                     text.c_str());
        std::abort();
    }
    return 0;
}
