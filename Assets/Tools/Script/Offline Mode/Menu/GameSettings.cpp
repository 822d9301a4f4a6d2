#include "GameSettings.h"

#include <filesystem>
#include <sstream>

#include "platform/app/UserFolders.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"

namespace {
std::string g_file;
}

GameSettings::Sound& GameSettings::sound() {
    static Sound s;
    return s;
}

GameSettings::Play& GameSettings::play() {
    static Play p;
    return p;
}

void GameSettings::Apply() {
    eng::Audio::SetSoundOn(sound().on);
    eng::Audio::SetVolume(static_cast<float>(sound().volume) / 100.0f);
}

void GameSettings::UseFile(const std::string& path) { g_file = path; }
const std::string& GameSettings::file() { return g_file; }

std::string GameSettings::ToText(const Sound& s, const Play& p) {
    std::string text = std::string("sound ") + (s.on ? "on" : "off") + "\nvolume " + std::to_string(s.volume) + "\n";
    if (p.speed != Speed::Normal) text += std::string("speed ") + speed::Name(p.speed) + "\n";
    if (p.bots != BotLevel::Normal) text += std::string("bots ") + botlevel::Name(p.bots) + "\n";
    return text;
}

bool GameSettings::Parse(const std::string& text, Sound& out, std::string& problem, Play* play) {
    Sound s;
    Play p;
    bool sawSound = false, sawVolume = false, sawSpeed = false, sawBots = false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key)) continue; // a blank line
        words >> value;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (words >> extra) {
            problem = at + "'" + eng::Clip(line) + "' has more than a name and a value";
            return false;
        }
        if (key == "sound" && (value == "on" || value == "off") && !sawSound) {
            s.on = value == "on";
            sawSound = true;
        } else if (key == "volume" && !sawVolume && !value.empty() && value.size() <= 3 &&
                   value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) <= 100) {
            s.volume = std::stoi(value);
            sawVolume = true;
        } else if (key == "speed" && !sawSpeed && speed::FromName(value, p.speed)) {
            sawSpeed = true;
        } else if (key == "bots" && !sawBots && botlevel::FromName(value, p.bots)) {
            sawBots = true;
        } else {
            problem = at + "'" + eng::Clip(line) + "' is not a setting (sound, volume, speed, bots)";
            return false;
        }
    }
    out = s;
    if (play) *play = p;
    return true;
}

bool GameSettings::Load() {
    if (g_file.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::exists(g_file, ec)) return true; // the first launch: the defaults
    std::string text, problem;
    Sound s;
    Play p;
    if (eng::UserFolders::Read(g_file, text, problem) && Parse(text, s, problem, &p)) {
        sound() = s;
        play() = p;
        return true;
    }
    sound() = Sound{};
    play() = Play{};
    eng::Log::Error("The settings file " + g_file + " is broken (" + problem + "); it now holds the defaults.");
    Save();
    return false;
}

bool GameSettings::Save() {
    if (g_file.empty()) return true;
    std::string error;
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    if (!eng::UserFolders::Make(folder, error) || !eng::UserFolders::Write(g_file, ToText(sound(), play()), error)) {
        eng::Log::Error("The settings could not be saved: " + error);
        return false;
    }
    return true;
}
