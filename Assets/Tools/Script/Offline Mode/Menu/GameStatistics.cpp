#include "GameStatistics.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"

namespace {

std::string g_file;
bool g_counting = true;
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

bool GameStatistics::Figures::operator==(const Figures& o) const { return ToText(*this) == ToText(o); }

GameStatistics::Figures& GameStatistics::figures() {
    static Figures f;
    return f;
}

void GameStatistics::SetCounting(bool on) { g_counting = on; }
bool GameStatistics::counting() { return g_counting; }

void GameStatistics::RecordMatch(int players, BotLevel level, int total, bool won) {
    if (!g_counting) return;
    Figures& f = figures();
    Table& t = f.at(players, level);
    t.played += 1;
    if (won) t.won += 1;
    if (f.bestTotal < 0 || total < f.bestTotal) f.bestTotal = total;
    f.totalSum += total;
    f.streak = won ? f.streak + 1 : 0;
    if (f.streak > f.bestStreak) f.bestStreak = f.streak;
    Save();
}

void GameStatistics::RecordBasra(bool right) {
    if (!g_counting) return;
    (right ? figures().basrasRight : figures().basrasWrong) += 1;
}

void GameStatistics::RecordScrowCall(bool won) {
    if (!g_counting) return;
    figures().scrowCalls += 1;
    if (won) figures().scrowCallsWon += 1;
}

void GameStatistics::Reset() {
    figures() = Figures{};
    Save();
}

bool GameStatistics::FirstLaunch() {
    const Figures& f = figures();
    return f.played() == 0 && f.basrasRight + f.basrasWrong + f.scrowCalls == 0;
}

void GameStatistics::UseFile(const std::string& path) { g_file = path; }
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
        for (std::string word; words >> word && w.size() < 6;) w.push_back(word);
        if (w.empty()) continue;
        const std::string at = "line " + std::to_string(number) + ": '" + eng::Clip(line) + "' ";
        // Every value is a plain whole number.
        std::vector<uint64_t> n;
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
            if (eng::WholeNumber(w[1], 4, players) && (players == 2 || players == 4) && botlevel::FromName(w[2], level) &&
                n[1] <= n[0]) {
                Table& t = f.at(static_cast<int>(players), level);
                t.played = static_cast<int>(n[0]);
                t.won = static_cast<int>(n[1]);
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

bool GameStatistics::Load() {
    if (g_file.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::exists(g_file, ec)) return true; // nothing counted yet
    std::string text, problem;
    Figures f;
    if (eng::UserFolders::Read(g_file, text, problem) && Parse(text, f, problem)) {
        figures() = f;
        return true;
    }
    figures() = Figures{};
    // Set aside, not overwritten: the player may want it back.
    const std::string aside = g_file + ".broken";
    std::filesystem::rename(g_file, aside, ec);
    eng::Log::Error("The statistics file " + g_file + " is broken (" + problem + "); " +
                    (ec ? std::string("counting starts again from nothing") : "it is kept as " + aside +
                                                                                   " and counting starts again from nothing") +
                    ".");
    return false;
}

bool GameStatistics::Save() {
    if (g_file.empty()) return true;
    std::string error;
    const std::string folder = std::filesystem::path(g_file).parent_path().string();
    if (!eng::UserFolders::Make(folder, error) || !eng::UserFolders::Write(g_file, ToText(figures()), error)) {
        eng::Log::Error("The statistics could not be saved: " + error);
        return false;
    }
    return true;
}
