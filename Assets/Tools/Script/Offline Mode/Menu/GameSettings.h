#pragma once
// The player's settings, kept across launches in a small text file in the user's config
// folder ($XDG_CONFIG_HOME/scrow/settings.txt, else ~/.config/scrow/settings.txt):
//   sound on
//   volume 80
// Only the window reads and writes the file; headless runs keep the defaults. A file that
// cannot be read as settings is replaced by the defaults, with one log line.
#include <string>

class GameSettings {
public:
    struct Sound {
        bool on = true;
        int volume = 80; // percent
    };

    static Sound& sound();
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
    static std::string ToText(const Sound& s);
    static bool Parse(const std::string& text, Sound& out, std::string& problem);
};
