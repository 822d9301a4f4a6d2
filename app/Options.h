#pragma once
// The command line of `scrow`. Every option is optional: with none, the game opens its window
// at the menu.
#include <string>
#include <vector>

#include "BotLevels.h"
#include "GameSpeed.h"

struct Options {
    bool headless = false;      // --headless: no window, no sound, log lines on stdout
    double seconds = 5.0;       // --seconds N: how long a headless run lasts (game time)
    bool fullscreen = false;    // --fullscreen
    int width = 1280;           // --size WxH: the window's size
    int height = 720;
    bool sizeGiven = false;     // (with --autoplay: the screen the match is played and recorded at)
    int msaa = -1;              // --msaa 0|2|4: samples per pixel (-1: 0 on a software renderer, else 4)
    std::string scene = "Menu"; // --scene NAME: the scene to start in
    // --players 2|4 without a headless tool: the match starts from the menu as a player would.

    // Tools for scripts that drive the window (the Xvfb test):
    bool printUi = false;                  // --print-ui: each active button's centre
    std::vector<std::string> printObjects; // --print-object PATH: where an object shows
    bool checkRedraw = false;              // --check-redraw: each frame drawn whole too and compared

    // Headless tools (app/Tools*.cpp): a whole auto-played match, the monkey test, many
    // auto-played matches, a scripted scenario.
    bool autoplay = false;                 // --autoplay
    bool monkey = false;                   // --monkey
    bool monkeyTurns = false;              // --turns: the monkey turns the screen too
    bool monkeyCuts = false;               // --continue: the monkey cuts its record and rebuilds it
    int simulate = 0;                      // --simulate N: N matches
    std::string scenario;                  // --scenario FILE
    int players = 0;                       // --players 2|4 (0: not given)
    int rounds = 0;                        // --rounds R (0: not given)
    int jobs = 1;                          // --jobs N: the monkey's rounds over N processes
    Speed tableSpeed = Speed::Normal;      // --table-speed normal|fast|fastest: how fast --autoplay's table plays
    BotLevel bots = BotLevel::Normal;      // --bots easy|normal|hard (the window: for this launch)
    std::vector<BotLevel> botSeats;        // --bots A,B,C: a level for each bot seat (the bench)
    bool botsGiven = false;
    unsigned long long seed = 1;           // --seed S (the window takes a new seed each launch without it)
    bool seedGiven = false;
    bool tool() const { return autoplay || monkey || simulate > 0 || !scenario.empty(); }

    std::string replay; // --replay FILE: play a recorded match again (in the window, or with --headless)
    int speed = 1;      // --speed 1|2|4|8: how fast --replay plays in the window
    std::string record; // --record FILE: --autoplay or --monkey record their match into FILE

    std::string server; // --server HOST:PORT: the online rooms' server ("": 127.0.0.1:8340)

    bool help = false;
};

// Fills `out` from the arguments (without the program name). On bad input returns false
// with a one-line message naming the problem in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();
