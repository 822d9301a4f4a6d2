#pragma once
// How strong the bots play: Easy, Normal or Hard. Normal is the bot of the rules; Easy and
// Hard are policies beside it (each sees only what its seat may know).
#include <string>

enum class BotLevel { Easy, Normal, Hard };

namespace botlevel {
const char* Name(BotLevel l);   // "easy", "normal", "hard" (the settings' and --bots' words)
const char* Label(BotLevel l);  // "Easy", "Normal", "Hard"
bool FromName(const std::string& name, BotLevel& out);
} // namespace botlevel
