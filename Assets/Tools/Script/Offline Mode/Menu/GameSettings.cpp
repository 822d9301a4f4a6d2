#include "GameSettings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>
#include <sstream>

#include "platform/app/UserFolders.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"

namespace {
std::string g_file;
bool g_leftAlone = false;             // the file could not be read: it is not written either
std::vector<std::string> g_others;    // lines of later versions, written back as they were
} // namespace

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

// Another file: what was learnt of the last one (unreadable, later versions' lines) does not
// carry over to it.
void GameSettings::UseFile(const std::string& path) {
    g_file = path;
    g_leftAlone = false;
    g_others.clear();
}
const std::string& GameSettings::file() { return g_file; }

std::string GameSettings::ToText(const Sound& s, const Play& p) { return ToText(s, g_others, p); }

std::string GameSettings::ToText(const Sound& s, const std::vector<std::string>& others, const Play& p) {
    std::string text = std::string("sound ") + (s.on ? "on" : "off") + "\nvolume " + std::to_string(s.volume) + "\n";
    if (s.hints) text += "hints on\n";
    if (p.speed != Speed::Normal) text += std::string("speed ") + speed::Name(p.speed) + "\n";
    if (p.bots != BotLevel::Normal) text += std::string("bots ") + botlevel::Name(p.bots) + "\n";
    for (const std::string& line : others) text += line + "\n";
    return text;
}

namespace {

// A line a later version of the game may write: a name (a letter, then letters, digits, '_',
// '-' or '.') and printable text, short. Anything else is not settings.
bool LaterSetting(const std::string& key, const std::string& line) {
    if (key.empty() || key.size() > 64 || line.size() > 1024 || !std::isalpha(static_cast<unsigned char>(key[0])))
        return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return eng::Clip(line, line.size()) == line; // no control characters, valid UTF-8
}

} // namespace

bool GameSettings::Parse(const std::string& input, Sound& out, std::string& problem, std::vector<std::string>* others,
                         Play* play) {
    Sound s;
    Play p;
    std::vector<std::string> later;
    bool sawSound = false, sawVolume = false, sawHints = false, sawSpeed = false, sawBots = false;
    const bool bom = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(bom ? input.substr(3) : input);
    std::string line;
    int number = 0;
    problem.clear();
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key)) continue; // a blank line
        words >> value;
        const std::string at = "line " + std::to_string(number) + ": ";
        // The first problem is the one reported; the good lines count all the same.
        auto bad = [&](const std::string& what) {
            if (problem.empty()) problem = at + "'" + eng::Clip(line) + "' " + what;
        };
        uint64_t volume = 0;
        const bool known = key == "sound" || key == "volume" || key == "hints" || key == "speed" || key == "bots";
        if (known && (words >> extra)) {
            bad("has more than a name and a value");
        } else if (key == "sound" && (value == "on" || value == "off") && !sawSound) {
            s.on = value == "on";
            sawSound = true;
        } else if (key == "volume" && !sawVolume && eng::WholeNumber(value, 100, volume)) {
            s.volume = static_cast<int>(volume);
            sawVolume = true;
        } else if (key == "hints" && (value == "on" || value == "off") && !sawHints) {
            s.hints = value == "on";
            sawHints = true;
        } else if (key == "speed" && !sawSpeed && speed::FromName(value, p.speed)) {
            sawSpeed = true;
        } else if (key == "bots" && !sawBots && botlevel::FromName(value, p.bots)) {
            sawBots = true;
        } else if (!known && LaterSetting(key, line)) {
            later.push_back(line); // kept as it is
        } else {
            // A setting of ours with a value it cannot take says which values it takes.
            bad(key == "sound" || key == "hints" ? "wants on or off"
                : key == "volume"               ? "wants a volume from 0 to 100"
                : key == "speed"                ? "wants normal, fast or fastest"
                : key == "bots"                 ? "wants easy, normal or hard"
                                                : "is not a setting (sound, volume, hints, speed, bots)");
        }
    }
    out = s;
    if (others) *others = std::move(later);
    if (play) *play = p;
    return problem.empty();
}

bool GameSettings::Load() {
    g_leftAlone = false;
    g_others.clear();
    if (g_file.empty()) return true;
    const std::string named = eng::Clip(g_file, eng::kPathLength);
    struct stat st {};
    if (::lstat(g_file.c_str(), &st) != 0 && errno == ENOENT) return true; // the first launch: the defaults
    std::string text, problem;
    if (!eng::UserFolders::Read(g_file, text, problem)) {
        // Not ours to replace: the player's settings may be in it (a file the game may not
        // read, a folder, a pipe). The defaults hold for this run, and nothing is written.
        sound() = Sound{};
        play() = Play{};
        g_leftAlone = true;
        eng::Log::Error("The settings cannot be read (" + problem +
                        "); playing with the default settings, and the file is left as it is.");
        return false;
    }
    Sound s;
    Play p;
    std::vector<std::string> others;
    const bool good = Parse(text, s, problem, &others, &p);
    sound() = s;
    play() = p;
    g_others = std::move(others);
    if (good) return true;
    // Only what could not be read went back to its default: the player's other settings stay.
    eng::Log::Error("The settings file " + named + " is broken (" + problem +
                    "); its other lines are kept.");
    Save();
    return false;
}

bool GameSettings::Save() {
    if (g_file.empty() || g_leftAlone) return true; // in memory only
    std::string error;
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    if (!eng::UserFolders::Make(folder, error) || !eng::UserFolders::Write(g_file, ToText(sound(), play()), error)) {
        eng::Log::Error("The settings could not be saved: " + error);
        return false;
    }
    return true;
}
