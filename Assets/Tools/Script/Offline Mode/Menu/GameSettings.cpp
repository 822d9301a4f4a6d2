#include "GameSettings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <vector>
#include <sstream>

#include "platform/app/UserFolders.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"
#include "platform/ui/UI.h"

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
    eng::UI::SetTextScale(sound().largeText ? kLargeText : 1.0f);
}

// Another file: what was learnt of the last one (unreadable, later versions' lines) does not
// carry over to it.
void GameSettings::UseFile(const std::string& path) {
    g_file = path;
    g_leftAlone = false;
    g_others.clear();
}
const std::string& GameSettings::file() { return g_file; }

namespace {

// ---- the settings' keys, each once ----------------------------------------------------------
// A setting is one line "NAME VALUE". Each key says how its value is read (false: a value it
// cannot take), what it takes (for the line that reports a wrong one), and how it is written
// ("" leaves the line out: the default is not written). The file holds them in this order.
struct SettingKey {
    const char* name;
    const char* wants;
    bool (*read)(const std::string& value, GameSettings::Sound& s, GameSettings::Play& p);
    std::string (*write)(const GameSettings::Sound& s, const GameSettings::Play& p);
};

bool OnOff(const std::string& value, bool& out) {
    if (value != "on" && value != "off") return false;
    out = value == "on";
    return true;
}

const SettingKey kKeys[] = {
    {"sound", "wants on or off", [](const std::string& v, GameSettings::Sound& s, GameSettings::Play&) { return OnOff(v, s.on); },
     [](const GameSettings::Sound& s, const GameSettings::Play&) { return std::string(s.on ? "on" : "off"); }},
    {"volume", "wants a volume from 0 to 100",
     [](const std::string& v, GameSettings::Sound& s, GameSettings::Play&) {
         uint64_t volume = 0;
         if (!eng::WholeNumber(v, 100, volume)) return false;
         s.volume = static_cast<int>(volume);
         return true;
     },
     [](const GameSettings::Sound& s, const GameSettings::Play&) { return std::to_string(s.volume); }},
    {"hints", "wants on or off", [](const std::string& v, GameSettings::Sound& s, GameSettings::Play&) { return OnOff(v, s.hints); },
     [](const GameSettings::Sound& s, const GameSettings::Play&) { return std::string(s.hints ? "on" : ""); }},
    {"text", "wants normal or large",
     [](const std::string& v, GameSettings::Sound& s, GameSettings::Play&) {
         if (v != "normal" && v != "large") return false;
         s.largeText = v == "large";
         return true;
     },
     [](const GameSettings::Sound& s, const GameSettings::Play&) { return std::string(s.largeText ? "large" : ""); }},
    {"speed", "wants normal, fast or fastest",
     [](const std::string& v, GameSettings::Sound&, GameSettings::Play& p) { return speed::FromName(v, p.speed); },
     [](const GameSettings::Sound&, const GameSettings::Play& p) {
         return std::string(p.speed != Speed::Normal ? speed::Name(p.speed) : "");
     }},
    {"bots", "wants easy, normal or hard",
     [](const std::string& v, GameSettings::Sound&, GameSettings::Play& p) { return botlevel::FromName(v, p.bots); },
     [](const GameSettings::Sound&, const GameSettings::Play& p) {
         return std::string(p.bots != BotLevel::Normal ? botlevel::Name(p.bots) : "");
     }},
};
constexpr size_t kKeyCount = std::size(kKeys);

const SettingKey* KeyNamed(const std::string& name) {
    for (const SettingKey& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// "sound, volume, hints, text, speed, bots"
std::string KeyNames() {
    std::string names;
    for (const SettingKey& k : kKeys) names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

} // namespace

std::string GameSettings::ToText(const Sound& s, const Play& p) { return ToText(s, g_others, p); }

std::string GameSettings::ToText(const Sound& s, const std::vector<std::string>& others, const Play& p) {
    std::string text;
    for (const SettingKey& k : kKeys)
        if (const std::string value = k.write(s, p); !value.empty()) text += std::string(k.name) + " " + value + "\n";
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
    bool saw[kKeyCount] = {};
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
        const SettingKey* known = KeyNamed(key);
        bool* seen = known ? &saw[known - kKeys] : nullptr;
        if (known && (words >> extra)) {
            bad("has more than a name and a value");
        } else if (known && !*seen && known->read(value, s, p)) {
            *seen = true; // the first good line of a setting is the one that counts
        } else if (!known && LaterSetting(key, line)) {
            later.push_back(line); // kept as it is
        } else {
            // A setting of ours with a value it cannot take says which values it takes.
            bad(known ? known->wants : "is not a setting (" + KeyNames() + ")");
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
