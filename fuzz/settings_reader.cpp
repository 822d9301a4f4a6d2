// The settings reader on any bytes: it reads them or says what is wrong in one short line;
// what it read (the game's settings and a later version's lines it keeps), written back,
// reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameSettings::Sound sound;
    std::vector<std::string> kept;
    std::string problem;
    if (!GameSettings::Parse(fuzz::Text(data, size), sound, problem, &kept))
        fuzz::CheckOneShortLine(problem, "settings reader");
    // A broken file is written back too, with what was good in it.
    const std::string text = GameSettings::ToText(sound, kept);
    GameSettings::Sound again;
    std::vector<std::string> keptAgain;
    if (!GameSettings::Parse(text, again, problem, &keptAgain) || GameSettings::ToText(again, keptAgain) != text) {
        std::fprintf(stderr, "settings reader: what it writes back does not read back (%s):\n%.600s\n", problem.c_str(),
                     text.c_str());
        std::abort();
    }
    return 0;
}
