#pragma once
// The player's settings, kept across launches in a small text file in the user's config
// folder ($XDG_CONFIG_HOME/scrow/settings.txt, else ~/.config/scrow/settings.txt):
//   sound on
//   volume 80
//   hints on      (only when on: easy mode, the rank of each card you know in its corner)
//   speed fast      (only when not normal)
//   bots hard       (only when not normal)
//   text large      (only when large: the interface's and the table's words larger)
// Only the window reads and writes the file; headless runs keep the defaults. Lines the game
// does not know (a later version's "theme dark") are kept and written back as they were. A
// broken line is reported in one log line and its setting goes back to the default; a file
// the game cannot read at all (its permissions, a folder) is left as it is: the defaults hold
// in memory for that run, with one log line.
#include <string>
#include <vector>

#include "BotLevels.h"
#include "GameSpeed.h"

// How the matches play: the table's speed and the bots' level.
struct PlaySettings {
    Speed speed = Speed::Normal;
    BotLevel bots = BotLevel::Normal;
};

class GameSettings {
public:
    struct Sound {
        bool on = true;
        int volume = 80; // percent
        // Not sound, but kept with it: easy mode, off by default (the memory is the game).
        bool hints = false;
        // Nor this: the size of the words, Normal (the default) or Large.
        bool largeText = false;
    };
    // How much larger the words are at Large.
    static constexpr float kLargeText = 1.25f;

    using Play = PlaySettings;

    static Sound& sound();
    static Play& play();
    // Puts the sound settings into the audio layer.
    static void Apply();

    // Where the settings live; empty (the default) keeps them in memory only.
    static void UseFile(const std::string& path);
    static const std::string& file();
    // Reads the file: true when it held settings (or did not exist yet); false, with one log
    // line, when it was broken (written anew) or could not be read (left alone).
    static bool Load();
    // Writes the current settings (when a file is in use and was not left alone).
    static bool Save();

    // The text form (the kept lines of later versions after the game's own), and reading it
    // back: false, with the first problem, when a line is not settings; `out` then holds
    // what the good lines said and the defaults for the rest. `others` gets the lines kept.
    static std::string ToText(const Sound& s, const Play& p = Play{});
    static std::string ToText(const Sound& s, const std::vector<std::string>& others, const Play& p = Play{});
    static bool Parse(const std::string& text, Sound& out, std::string& problem,
                      std::vector<std::string>* others = nullptr, Play* play = nullptr);
};
