#include "GameStatistics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"

namespace {

std::string g_file;
bool g_counting = true;
bool g_leftAlone = false; // a link or a file the game may not write: read, never replaced

// What this copy of the game counted since it last saved: a save adds it to the file as it
// is then (another copy may have saved meanwhile), never writes its own old picture over it.
struct Match {
    int players;
    BotLevel level;
    int total;
    bool won;
};
struct Pending {
    std::vector<Match> matches;
    int basrasRight = 0, basrasWrong = 0, scrowCalls = 0, scrowCallsWon = 0;
    bool reset = false; // "Reset statistics": the file starts from nothing, then this
};
Pending g_pending;

void Add(GameStatistics::Figures& f, const Match& m) {
    GameStatistics::Table& t = f.at(m.players, m.level);
    t.played += 1;
    if (m.won) t.won += 1;
    if (f.bestTotal < 0 || m.total < f.bestTotal) f.bestTotal = m.total;
    f.totalSum += m.total;
    f.streak = m.won ? f.streak + 1 : 0;
    if (f.streak > f.bestStreak) f.bestStreak = f.streak;
}

void Add(GameStatistics::Figures& f, const Pending& p) {
    if (p.reset) f = GameStatistics::Figures{};
    for (const Match& m : p.matches) Add(f, m);
    f.basrasRight += p.basrasRight;
    f.basrasWrong += p.basrasWrong;
    f.scrowCalls += p.scrowCalls;
    f.scrowCallsWon += p.scrowCallsWon;
}
constexpr uint64_t kMax = 1000000000; // far more than anybody plays

int TableIndex(int players) { return players == 4 ? 1 : 0; }

} // namespace

GameStatistics::Table& GameStatistics::Figures::at(int players, BotLevel level) {
    return tables[TableIndex(players)][botlevel::Index(level)];
}
const GameStatistics::Table& GameStatistics::Figures::at(int players, BotLevel level) const {
    return tables[TableIndex(players)][botlevel::Index(level)];
}

int GameStatistics::Figures::played() const {
    int n = 0;
    for (const auto& row : tables)
        for (const Table& t : row) n += t.played;
    return n;
}

int GameStatistics::Figures::won() const {
    int n = 0;
    for (const auto& row : tables)
        for (const Table& t : row) n += t.won;
    return n;
}

// Only what ToText writes is compared, so the wins of a table with no matches played make no
// difference.
bool GameStatistics::Figures::operator==(const Figures& o) const { return ToText(*this) == ToText(o); }

GameStatistics::Figures& GameStatistics::figures() {
    static Figures f;
    return f;
}

void GameStatistics::SetCounting(bool on) { g_counting = on; }
bool GameStatistics::counting() { return g_counting; }

void GameStatistics::RecordMatch(int players, BotLevel level, int total, bool won) {
    if (!g_counting) return;
    const Match m{players, level, total, won};
    Add(figures(), m);
    g_pending.matches.push_back(m);
    Save();
}

void GameStatistics::RecordBasra(bool right) {
    if (!g_counting) return;
    (right ? figures().basrasRight : figures().basrasWrong) += 1;
    (right ? g_pending.basrasRight : g_pending.basrasWrong) += 1;
}

void GameStatistics::RecordScrowCall(bool won) {
    if (!g_counting) return;
    figures().scrowCalls += 1;
    g_pending.scrowCalls += 1;
    if (won) figures().scrowCallsWon += 1, g_pending.scrowCallsWon += 1;
}

void GameStatistics::Reset() {
    figures() = Figures{};
    g_pending = Pending{};
    g_pending.reset = true;
    Save();
}

// Load has to run first, or a player with a file looks new. Reset makes this true again.
bool GameStatistics::FirstLaunch() {
    const Figures& f = figures();
    return f.played() == 0 && f.basrasRight + f.basrasWrong + f.scrowCalls == 0;
}

void GameStatistics::UseFile(const std::string& path) {
    g_file = path;
    g_pending = Pending{};
    g_leftAlone = false;
}
const std::string& GameStatistics::file() { return g_file; }

std::string GameStatistics::ToText(const Figures& f) {
    std::ostringstream out;
    for (int players : {2, 4})
        for (BotLevel l : botlevel::kAll) {
            const Table& t = f.at(players, l);
            if (t.played > 0) out << "matches " << players << " " << botlevel::Name(l) << " " << t.played << " " << t.won << "\n";
        }
    if (f.bestTotal >= 0) out << "best-total " << f.bestTotal << "\n";
    out << "total-sum " << f.totalSum << "\n"
        << "streak " << f.streak << "\n"
        << "best-streak " << f.bestStreak << "\n"
        << "basras " << f.basrasRight << " " << f.basrasWrong << "\n"
        << "scrow-calls " << f.scrowCalls << " " << f.scrowCallsWon << "\n";
    return out.str();
}

// Reads into a local set and hands it over only when every line was good, so a failure leaves
// `out` as it was. Lines may come in any order, and one that is absent leaves its figure at the
// default.
bool GameStatistics::Parse(const std::string& text, Figures& out, std::string& problem) {
    Figures f;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> seen;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        // The longest valid line has five words, so reading a sixth is enough to refuse a line
        // that is too long.
        for (std::string word; words >> word && w.size() < 6;) w.push_back(word);
        if (w.empty()) continue;
        const std::string at = "line " + std::to_string(number) + ": '" + eng::Clip(line) + "' ";
        // Every value is a plain whole number.
        std::vector<uint64_t> n;
        // The size and level of a matches line are checked separately: "matches 4 normal 12 5"
        // puts 12 and 5 into n.
        const size_t first = w[0] == "matches" ? 3 : 1;
        for (size_t i = first; i < w.size(); ++i) {
            uint64_t v = 0;
            if (!eng::WholeNumber(w[i], kMax, v)) {
                problem = at + "has '" + eng::Clip(w[i]) + "' where a whole number goes";
                return false;
            }
            n.push_back(v);
        }
        const std::string& key = w[0];
        std::string id = key;
        bool ok = false;
        if (key == "matches" && w.size() == 5) {
            uint64_t players = 0;
            BotLevel level;
            // Five words mean that n holds exactly two numbers here. More wins than matches are
            // refused.
            if (eng::WholeNumber(w[1], 4, players) && (players == 2 || players == 4) && botlevel::FromName(w[2], level) &&
                n[1] <= n[0]) {
                Table& t = f.at(static_cast<int>(players), level);
                t.played = static_cast<int>(n[0]);
                t.won = static_cast<int>(n[1]);
                // There may be one matches line for each size and level, so both go into the name
                // that the check for repeats uses.
                id = key + " " + w[1] + " " + w[2];
                ok = true;
            }
        } else if (n.size() == 1 && (key == "best-total" || key == "total-sum" || key == "streak" || key == "best-streak")) {
            const int v = static_cast<int>(n[0]);
            if (key == "best-total") f.bestTotal = v;
            else if (key == "total-sum") f.totalSum = static_cast<long long>(n[0]);
            else if (key == "streak") f.streak = v;
            else f.bestStreak = v;
            ok = true;
        } else if (n.size() == 2 && (key == "basras" || key == "scrow-calls")) {
            if (key == "basras") {
                f.basrasRight = static_cast<int>(n[0]);
                f.basrasWrong = static_cast<int>(n[1]);
                ok = true;
            } else if (n[1] <= n[0]) {
                f.scrowCalls = static_cast<int>(n[0]);
                f.scrowCallsWon = static_cast<int>(n[1]);
                ok = true;
            }
        }
        if (!ok) {
            problem = at + "is not a statistic";
            return false;
        }
        for (const std::string& s : seen)
            if (s == id) {
                problem = at + "comes twice";
                return false;
            }
        seen.push_back(id);
    }
    out = f;
    return true;
}

namespace {

// Reads the file into `f`: true when it held statistics or is not there. A broken one is set
// aside under a name of its own (an earlier broken copy is never replaced), with one line.
bool ReadFile(GameStatistics::Figures& f) {
    f = GameStatistics::Figures{};
    struct stat st {};
    if (::lstat(g_file.c_str(), &st) != 0 && errno == ENOENT) return true; // nothing counted yet
    std::string text, problem;
    if (eng::UserFolders::Read(g_file, text, problem) && GameStatistics::Parse(text, f, problem)) return true;
    f = GameStatistics::Figures{};
    const std::string named = eng::Clip(g_file, eng::kPathLength);
    if (g_leftAlone) {
        eng::Log::Error("The statistics file " + named + " cannot be read (" + problem +
                        "); it is left as it is, and this run's statistics are not saved.");
        return false;
    }
    // Set aside, not overwritten: the player may want it back.
    const std::string aside = eng::UserFolders::SetAside(g_file, ".broken");
    eng::Log::Error("The statistics file " + named + " is broken (" + problem + "); " +
                    (aside.empty() ? std::string("counting starts again from nothing")
                                   : "it is kept as " + eng::Clip(aside, eng::kPathLength) +
                                         " and counting starts again from nothing") +
                    ".");
    return false;
}

// A link, or a file the player made read-only, is theirs: it is read but never replaced.
std::string WhyLeftAlone() {
    struct stat st {};
    if (::lstat(g_file.c_str(), &st) != 0) return "";
    if (S_ISLNK(st.st_mode)) return "is a link";
    if (S_ISREG(st.st_mode) && (!(st.st_mode & S_IWUSR) || (::access(g_file.c_str(), W_OK) != 0 && errno == EACCES)))
        return "is read-only";
    return "";
}

} // namespace

bool GameStatistics::Load() {
    g_pending = Pending{};
    g_leftAlone = false;
    if (g_file.empty()) return true;
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    eng::UserFolders::RemoveStaleTemporaries(folder);
    if (const std::string why = WhyLeftAlone(); !why.empty()) {
        g_leftAlone = true;
        eng::Log::Error("The statistics file " + eng::Clip(g_file, eng::kPathLength) + " " + why +
                        ": it is left as it is, and this run's statistics are counted but not saved.");
    }
    Figures f;
    const bool good = ReadFile(f);
    figures() = f;
    return good;
}

void GameStatistics::Refresh() {
    if (g_file.empty() || g_leftAlone) return; // (left alone: this run's figures are all in memory)
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    Figures f;
    {
        eng::FolderLock lock(folder);
        struct stat st {};
        if (::lstat(g_file.c_str(), &st) != 0) return; // nothing saved yet: this copy's own figures
        std::string text, problem;
        // A file broken meanwhile is dealt with at the next save; the figures shown stay.
        if (!eng::UserFolders::Read(g_file, text, problem) || !Parse(text, f, problem)) return;
    }
    Add(f, g_pending);
    figures() = f;
}

bool GameStatistics::Save() {
    if (g_file.empty() || g_leftAlone) { // in memory only: figures() holds it all
        g_pending = Pending{};
        return true;
    }
    std::string error;
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    if (!eng::UserFolders::Make(folder, error)) {
        eng::Log::Error("The statistics could not be saved: " + error);
        return false;
    }
    // Another copy of the game may have saved since this one read the file: under the
    // folder's lock, read it again, add what this copy counted, write it whole.
    eng::FolderLock lock(folder);
    Figures f;
    ReadFile(f);
    Add(f, g_pending);
    if (!eng::UserFolders::Write(g_file, ToText(f), error)) {
        eng::Log::Error("The statistics could not be saved: " + error);
        return false; // kept to be added at the next save
    }
    figures() = f;
    g_pending = Pending{};
    return true;
}
