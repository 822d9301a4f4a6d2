#include "BotLevels.h"

namespace botlevel {

const char* Name(BotLevel l) {
    switch (l) {
    case BotLevel::Easy: return "easy";
    case BotLevel::Hard: return "hard";
    case BotLevel::Normal: break;
    }
    return "normal";
}

const char* Label(BotLevel l) {
    switch (l) {
    case BotLevel::Easy: return "Easy";
    case BotLevel::Hard: return "Hard";
    case BotLevel::Normal: break;
    }
    return "Normal";
}

bool FromName(const std::string& name, BotLevel& out) {
    for (BotLevel l : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard})
        if (name == Name(l)) {
            out = l;
            return true;
        }
    return false;
}

} // namespace botlevel
