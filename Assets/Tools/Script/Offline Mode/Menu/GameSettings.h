#pragma once
// The player's settings, kept across launches in a small text file in the user's config
// folder ($XDG_CONFIG_HOME/scrow/settings.txt, else ~/.config/scrow/settings.txt):
//   sound on
//   volume 80
//   speed fast      (only when not normal)
//   bots hard       (only when not normal)
// Only the window reads and writes the file; headless runs keep the defaults. A file that
// cannot be read as settings is replaced by the defaults, with one log line.
#include <string>

#include "BotLevels.h"
#include "GameSpeed.h"

struct PlaySettings {
    Speed speed = Speed::Normal;
    BotLevel bots = BotLevel::Normal;
};

class GameSettings {
public:
    struct Sound {
        bool on = true;
        int volume = 80; // percent
    };

    // How the matches play: the table's speed and the bots' level.
    using Play = PlaySettings;

    static Sound& sound();
    static Play& play();
    // Puts the sound settings into the audio layer.
    static void Apply();

    // Where the settings live; empty (the default) keeps them in memory only.
    static void UseFile(const std::string& path);
    static const std::string& file();
    // Reads the file: true when it held settings (or did not exist yet); false when it was
    // broken, after putting the defaults back, logging one line and writing them out.
    static bool Load();
    // Writes the current settings (when a file is in use).
    static bool Save();

    // The text form, and reading it back (false when the text is not settings).
    static std::string ToText(const Sound& s, const Play& p = Play{});
    static bool Parse(const std::string& text, Sound& out, std::string& problem, Play* play = nullptr);
};
