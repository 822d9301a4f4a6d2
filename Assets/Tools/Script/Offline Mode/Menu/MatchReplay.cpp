#include "MatchReplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "GameInfo.h"
#include "GameStatistics.h"
#include "HandRow.h"
#include "OnlineSession.h"
#include "Tutorial.h"
#include "MatchResult.h"
#include "MatchRules.h"
#include "SceneNames.h"
#include "platform/ads/Ads.h"
#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"
#include "platform/random/Random.h"
#include "platform/screen/Screen.h"

#ifndef GAME_VERSION
#define GAME_VERSION "unknown"
#endif

namespace {

// Parse wants this as the whole first line and refuses a text that starts otherwise.
constexpr const char* kMagic = "scrow replay 1";
// A header line of a record made with the human's row on the scene data's fixed markers.
constexpr const char* kFixedRow = "row fixed";
constexpr const char* kPrefix = "replay-";

// IsRecordName cuts the ending off by its length of 4, so a longer or shorter one needs changes
// there too.
constexpr const char* kExt = ".txt";

// A header number: plain decimal digits, from `min` to `max` (a seed goes up to 2^64 - 1).
bool ReadNumber(const std::string& word, uint64_t min, uint64_t max, uint64_t& out) {
    // `out` is written only on success, so a refused word leaves the caller's value alone.
    uint64_t v = 0;
    if (!eng::WholeNumber(word, max, v) || v < min) return false;
    out = v;
    return true;
}

// A range that runs past the end of the text is false, so no index goes outside it.
bool Digits(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The last line that is not empty (a line break, or CR LF, may follow it).
std::string LastLine(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    // For "a\nend\n" the trimmed end is 5, the search back from index 4 finds the break at 1, and
    // the line is the three characters from index 2.
    const size_t start = text.rfind('\n', end ? end - 1 : 0);
    // In a text of line breaks alone, end is 0 but the search can still find a break at 0. Without
    // the test for 0 the length below would wrap around.
    const size_t from = start == std::string::npos || end == 0 ? 0 : start + 1;
    return text.substr(from, end - from);
}

} // namespace

const char* MatchReplay::BuildVersion() { return GAME_VERSION; }

// The lines up to `adverts` must keep the order in which Parse asks for them. The ones after it
// are left out at their defaults, so a record without them reads as a match played at the
// defaults.
std::string MatchReplay::HeaderText() const {
    std::ostringstream out;
    out << kMagic << "\n"
        << "version " << version << "\n"
        << "seed " << seed << "\n"
        << "players " << players << "\n"
        << "screen " << screen.x << " " << screen.y << "\n"
        << "adverts " << advertId << "\n";
    if (play.bots != BotLevel::Normal) out << "bots " << botlevel::Name(play.bots) << "\n";
    if (play.speed != Speed::Normal) out << "speed " << speed::Name(play.speed) << "\n";
    if (!tidyRow) out << kFixedRow << "\n";
    return out.str();
}

std::string MatchReplay::ToText() const {
    std::string text = HeaderText();
    // The lines by frame; a round's table loads at the end of its frame, after that frame's inputs.
    size_t r = 0;
    int64_t last = 0;
    // Adds the round lines that belong before an input of frame `before`. The comparison is
    // strict: a table loaded at frame 120 comes after the inputs of frame 120 and ahead of those
    // of 121.
    auto rounds = [&](int64_t before) {
        for (; r < roundStarts.size() && roundStarts[r] < before; ++r) {
            text += std::to_string(roundStarts[r]) + " round " + std::to_string(r + 1) + "\n";
            last = roundStarts[r];
        }
    };
    for (const eng::InputEvent& e : events) {
        rounds(e.frame);
        text += e.ToText() + "\n";
        last = e.frame;
    }
    // Rounds that began after the last input, or in a match without any, are still due.
    rounds(INT64_MAX);
    // Frames without input leave no line, so the length needs one of its own when it goes past the
    // last line. A finished record gets it in any case, just before its end line.
    if (frames > last || finished) text += std::to_string(frames) + " reached\n";
    if (finished) text += "end\n";
    return text;
}

bool MatchReplay::IsRecordName(const std::string& name) {
    // replay-YYYYMMDD-HHMMSS-SEED.txt, or -SEED-N.txt when two began in the same second.
    const size_t prefix = std::string(kPrefix).size();
    // After the prefix come 16 characters of stamp (eight digits, a dash, six digits, a dash), and
    // the ending takes 4. The name must be longer than all that, which leaves room for a seed and
    // keeps the indexes below inside it.
    if (name.rfind(kPrefix, 0) != 0 || name.size() <= prefix + 16 + 4 || !Digits(name, prefix, 8) ||
        name[prefix + 8] != '-' || !Digits(name, prefix + 9, 6) || name[prefix + 15] != '-')
        return false;
    if (name.compare(name.size() - 4, 4, kExt) != 0) return false;
    const std::string rest = name.substr(prefix + 16, name.size() - prefix - 16 - 4); // SEED or SEED-N
    const size_t dash = rest.find('-');
    // "7-2" gives seed 7 and number 2; a plain "7" has no dash and takes number 1, so both forms
    // go through the same check.
    const std::string seed = rest.substr(0, dash), n = dash == std::string::npos ? "1" : rest.substr(dash + 1);
    uint64_t v = 0;
    return eng::WholeNumber(seed, UINT64_MAX, v) && eng::WholeNumber(n, 1000000, v);
}

bool MatchReplay::Finished(const std::string& text) { return LastLine(text) == kEnd; }

bool MatchReplay::RecordedEarlier(const std::string& a, const std::string& b) {
    // replay-YYYYMMDD-HHMMSS-SEED[-N].txt: the time it began, then N (a later window of the
    // same second). Not the file's time: a clock set wrong, or a copied file, changes that.
    const size_t prefix = std::string(kPrefix).size();
    const int stamp = a.compare(prefix, 15, b, prefix, 15);
    if (stamp != 0) return stamp < 0;
    auto n = [](const std::string& name) {
        const std::string rest = name.substr(0, name.size() - 4).substr(std::string(kPrefix).size() + 16);
        const size_t dash = rest.find('-');
        uint64_t v = 1;
        if (dash != std::string::npos) eng::WholeNumber(rest.substr(dash + 1), 1000000, v);
        return v;
    };
    return n(a) < n(b);
}

namespace {

// Reads a record line by line, in named steps: the torn last line, the header, how the match
// was played, the record's own lines and the inputs. Each step returns false with the first
// problem (its line) in `problem`.
constexpr const char* kEnd = MatchReplay::kEnd;
constexpr uint64_t kMaxFrames = MatchReplay::kMaxFrames;
constexpr int kRounds = MatchReplay::kRounds;

class ReplayReader {
public:
    ReplayReader(const std::string& input, std::string& problem) : problem_(problem) {
        // A byte-order mark and CR LF line ends, as an editor on another system may leave
        // them, are read as the plain text.
        const bool bom = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
        std::string whole = bom ? input.substr(3) : input;
        r_.torn = DropTornLine(whole);
        in_.str(whole);
    }

    bool Read(MatchReplay& out) {
        if (!Next() || line_ != kMagic)
            return Fail("this is not a scrow replay (it starts with \"" + std::string(kMagic) + "\")");
        if (!ReadHeader()) return false;
        for (; pending_ || Next(); pending_ = false)
            if (!ReadLine()) return false;
        out = std::move(r_);
        return true;
    }

private:
    // A last line without its line end was being written when the game stopped: left out (but
    // a whole `end` is the end, line end or not). True when one was.
    static bool DropTornLine(std::string& whole) {
        if (whole.empty() || whole.back() == '\n') return false;
        const size_t from = whole.find_last_of('\n') + 1; // 0 when there is no line end at all
        std::string last = whole.substr(from);
        if (!last.empty() && last.back() == '\r') last.pop_back();
        if (last == kEnd) return false;
        whole.erase(from);
        return true;
    }

    bool Next() {
        if (!std::getline(in_, line_)) return false;
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        ++number_;
        return true;
    }
    bool Fail(const std::string& what) {
        problem_ = "line " + std::to_string(number_) + ": " + what;
        return false;
    }

    // The header: each key once, in this order; then `frames` in a record that gives its length.
    bool ReadHeader() {
        const char* keys[] = {"version", "seed", "players", "screen", "adverts", "frames"};
        for (const char* key : keys) {
            const bool optional = std::string(key) == "frames";
            if (!Next()) {
                if (optional) break;
                return Fail(std::string("the file ends before its '") + key + "' line");
            }
            if (optional && line_.rfind("frames ", 0) != 0) {
                pending_ = true; // the first line after the header
                break;
            }
            if (!ReadHeaderLine(key)) return false;
        }
        return true;
    }

    bool ReadHeaderLine(const char* key) {
        std::istringstream words(line_);
        std::string k, a, b, extra;
        words >> k >> a;
        const bool two = std::string(key) == "screen";
        if (two) words >> b;
        if (k != key || a.empty() || (two && b.empty()) || (words >> extra))
            return Fail(std::string("wants '") + key + (two ? " W H" : " VALUE") + "', not '" + eng::Clip(line_) + "'");
        uint64_t v = 0, w = 0;
        if (k == "version") r_.version = a;
        else if (k == "seed" && ReadNumber(a, 0, UINT64_MAX, v)) r_.seed = v;
        else if (k == "players" && ReadNumber(a, 2, 4, v) && v != 3) r_.players = static_cast<int>(v);
        else if (k == "screen" && ReadNumber(a, 1, 16384, v) && ReadNumber(b, 1, 16384, w))
            r_.screen = {static_cast<int>(v), static_cast<int>(w)};
        else if (k == "adverts" && ReadNumber(a, 1, 1000000000, v)) r_.advertId = static_cast<int>(v);
        else if (k == "frames" && ReadNumber(a, 0, kMaxFrames, v)) {
            r_.frames = static_cast<int64_t>(v);
            lengthGiven_ = r_.finished = true;
        } else if (k == "frames" && ReadNumber(a, 0, UINT64_MAX, v))
            return Fail("'" + eng::Clip(line_) + "' is more than a day of play (at most " + std::to_string(kMaxFrames) +
                        " frames)");
        else return Fail("'" + eng::Clip(line_) + "' is out of range");
        return true;
    }

    // One line after the header.
    bool ReadLine() {
        if (line_.empty()) return true;
        if (ended_) return Fail("'" + eng::Clip(line_) + "' after the record's last line ('" + kEnd + "')");
        if (line_ == kEnd) {
            ended_ = r_.finished = true;
            return true;
        }
        // Before the inputs: how the match was played, when not at the defaults.
        if (!body_ && line_ == kFixedRow) {
            if (!r_.tidyRow) return Fail("'" + std::string(kFixedRow) + "' is given twice");
            r_.tidyRow = false;
            return true;
        }
        if (!body_ && (line_.rfind("bots ", 0) == 0 || line_.rfind("speed ", 0) == 0)) return ReadPlayLine();
        body_ = true;
        // The record's own lines: "K round R", "K reached".
        std::istringstream words(line_);
        std::string f, kind, arg, extra;
        words >> f >> kind >> arg >> extra;
        if (kind == "round" || kind == "reached") return ReadRecordLine(f, kind, arg, extra);
        return ReadInput();
    }

    bool ReadPlayLine() {
        const bool bots = line_[0] == 'b';
        const std::string value = line_.substr(bots ? 5 : 6);
        if (bots && !sawBots_ && botlevel::FromName(value, r_.play.bots)) sawBots_ = true;
        else if (!bots && !sawSpeed_ && speed::FromName(value, r_.play.speed)) sawSpeed_ = true;
        else
            return Fail("'" + eng::Clip(line_) +
                        "' is not a bot level (easy, normal, hard) or a speed (normal, fast, fastest) given once");
        return true;
    }

    bool ReadRecordLine(const std::string& f, const std::string& kind, const std::string& arg, const std::string& extra) {
        const bool isRound = kind == "round";
        uint64_t k = 0, n = 0;
        if (!ReadNumber(f, 0, UINT64_MAX, k) || arg.empty() == isRound || !extra.empty() ||
            (isRound && (!ReadNumber(arg, 1, kRounds, n) || n != r_.roundStarts.size() + 1)))
            return Fail("'" + eng::Clip(line_) +
                        "' is not a record line ('FRAME round N', N counting from 1, or 'FRAME reached')");
        const int64_t at = k > kMaxFrames ? INT64_MAX : static_cast<int64_t>(k);
        if (const std::string why = Misplaced(at, eng::Clip(f)); !why.empty()) return Fail(why);
        last_ = at;
        if (isRound) r_.roundStarts.push_back(at), r_.roundLines.push_back(number_);
        else if (!lengthGiven_) r_.frames = std::max<int64_t>(r_.frames, at);
        return true;
    }

    bool ReadInput() {
        eng::InputEvent e;
        std::string why;
        if (!eng::InputEvent::Parse(line_, e, why)) return Fail(why);
        if (const std::string why = Misplaced(e.frame, std::to_string(e.frame)); !why.empty()) return Fail(why);
        last_ = e.frame;
        if (!lengthGiven_) r_.frames = std::max<int64_t>(r_.frames, e.frame);
        r_.events.push_back(e);
        return true;
    }

    // A line's frame: in order, and within the record's length (or a day of play); what is
    // wrong with it otherwise.
    std::string Misplaced(int64_t k, const std::string& frame) const {
        if (!lengthGiven_ && k > static_cast<int64_t>(kMaxFrames))
            return "frame " + frame + " is past a day of play (at most " + std::to_string(kMaxFrames) + " frames)";
        if (k < last_ || (lengthGiven_ && k > r_.frames)) return "frame " + frame + " is out of order";
        return "";
    }

    std::string& problem_;
    std::istringstream in_;
    std::string line_;
    int number_ = 0;
    MatchReplay r_;
    bool lengthGiven_ = false, pending_ = false, ended_ = false, body_ = false, sawBots_ = false, sawSpeed_ = false;
    int64_t last_ = 0;
};

} // namespace

bool MatchReplay::Parse(const std::string& input, MatchReplay& out, std::string& problem) {
    return ReplayReader(input, problem).Read(out);
}

bool MatchReplay::Load(const std::string& path, MatchReplay& out, std::string& problem) {
    std::string text, error;
    if (path.empty()) {
        problem = "no replay file named; give the path of a replay (like " + std::string(kPrefix) + "...txt)";
        return false;
    }
    if (!eng::UserFolders::Read(path, text, error)) {
        problem = error;
        return false;
    }
    MatchReplay r;
    const std::string named = eng::Clip(path, eng::kPathLength);
    if (!Parse(text, r, error)) {
        problem = named + ": " + error;
        return false;
    }
    // A record holds inputs and no outcomes, so a build that behaves differently would play
    // another match from it. The two versions must be equal as text.
    if (r.version != BuildVersion()) {
        problem = named + ": recorded by version " + eng::Clip(r.version) + " of the game, this is " + BuildVersion() +
                  "; play it with that version";
        return false;
    }
    out = std::move(r);
    return true;
}

std::string MatchReplay::TornNote(const std::string& path) {
    return path + ": its last line was cut short (the game stopped while writing it) and is left out";
}

std::string MatchReplay::StopLine() const {
    return "the record stops at frame " + std::to_string(frames) + ", round " + std::to_string(round());
}

bool MatchReplay::NewestUnfinished(const std::string& folder, std::string& path, MatchReplay& out, std::string& why) {
    why.clear();
    if (folder.empty()) return false;
    const std::vector<std::string> names = eng::UserFolders::Files(folder, IsRecordName, RecordedEarlier);
    if (names.empty()) return false;
    const std::string newest = folder + "/" + names.back();
    std::string text, error;
    MatchReplay r;
    if (!eng::UserFolders::Read(newest, text, error) || !Parse(text, r, error)) return false;
    if (r.finished) return false;
    if (r.version != BuildVersion()) {
        why = "The unfinished match in " + newest + " is not offered to continue: it was recorded by version " +
              eng::Clip(r.version) + " of the game, this is " + BuildVersion();
        return false;
    }
    // One window a record: the one playing it on keeps it.
    if (eng::AppendFile::HeldElsewhere(newest)) {
        why = "The unfinished match in " + newest + " is not offered to continue: this match is open in another window";
        return false;
    }
    path = newest;
    out = std::move(r);
    return true;
}

glm::ivec2 MatchReplay::ScreenAtEnd() const {
    // The last change of size counts, hence the search from the back; a match without one ends at
    // the size it began with.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == eng::InputEvent::Kind::Screen) return glm::ivec2(it->at);
    return screen;
}

std::string MatchReplay::ContinueLabel() const {
    return "Continue (round " + std::to_string(round()) + " of " + std::to_string(kRounds) + ", " +
           std::to_string(players) + " players)";
}

// ---- the score sheet ---------------------------------------------------------------------

void MatchSheet::SceneLoaded(const std::string& name) {
    if (name != names::scene::kScore) return;
    GameInfo* info = GameInfo::Find();
    if (!info) return;
    // The scores are taken under the round number as it stands when the score screen loads, so
    // Round must not have moved on by then.
    const std::vector<std::string>* list = info->RoundList(info->Round);
    if (!list) return;
    std::vector<int> scores;
    for (const std::string& s : *list) scores.push_back(GameInfo::ScoreValue(s));
    players_ = static_cast<int>(scores.size());
    rounds_.push_back(std::move(scores));
}

std::vector<std::string> MatchSheet::Lines(uint64_t seed, int players) const {
    std::vector<std::string> lines;
    // The number of seats found in the scores goes before the caller's, which serves while no
    // scores have been gathered.
    if (players_) players = players_;
    lines.push_back("Score sheet: " + std::to_string(players) + " players, seed " + std::to_string(seed) + ", " +
                    std::to_string(rounds_.size()) + " rounds");
    std::vector<int> totals(static_cast<size_t>(players), 0);
    auto seats = [](const std::vector<int>& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + match::SeatName(static_cast<int>(i)) + " " + std::to_string(v[i]);
        return s;
    };
    for (size_t r = 0; r < rounds_.size(); ++r) {
        lines.push_back("Round " + std::to_string(r + 1) + ": " + seats(rounds_[r]));
        // Adds up per seat: rounds of 3, 8 and 5, 1 give totals of 8 and 9. Both limits are needed
        // because a round's list may be shorter or longer than the totals.
        for (size_t s = 0; s < totals.size() && s < rounds_[r].size(); ++s) totals[s] += rounds_[r][s];
    }
    if (!rounds_.empty()) {
        lines.push_back("Total: " + seats(totals));
        // The winner is named only after the full number of rounds, so the sheet of a match that
        // broke off ends with its totals.
        if (rounds_.size() == match::kRounds) lines.push_back(match::WinnerLine(totals));
    }
    return lines;
}

// ---- recording ---------------------------------------------------------------------------

MatchRecorder::MatchRecorder(eng::InputSource* real) : input_(real), previous_(eng::SceneManager::ActiveSceneName()) {
    out_.exclusive = true; // one writer a record: a second window cannot take it up
    input_.onEvent = [this](const eng::InputEvent& e) {
        AddLine(e.frame, e.ToText());
        // The app may be ended without a word once it is in the background.
        if (e.kind == eng::InputEvent::Kind::Suspend) Flush();
    };
}

void MatchRecorder::SceneLoaded(const std::string& name) {
    eng::Engine* engine = eng::Engine::Current();
    const std::string before = previous_;
    previous_ = name;
    if (input_.recording() && name == names::scene::kMenu) End();
    if (input_.recording()) {
        sheet_.SceneLoaded(name);
        if (names::scene::IsTable(name) && current_.roundStarts.size() >= static_cast<size_t>(MatchReplay::kRounds)) {
            End(); // no table comes after the last round's; were one to, it is no round of this match
        } else if (names::scene::IsTable(name)) {
            // The next round's table.
            const int64_t at = input_.FramesSoFar();
            current_.roundStarts.push_back(at);
            AddLine(at, std::to_string(at) + " round " + std::to_string(current_.roundStarts.size()));
        }
        // The last round's score screen: the match is over once it has filled itself in (its
        // first frame), whatever comes next (the menu, or the game killed on the way there).
        if (input_.recording() && name == names::scene::kScore &&
            sheet_.rounds().size() >= static_cast<size_t>(MatchReplay::kRounds))
            endAt_ = input_.FramesSoFar() + 1;
    }
    // The tutorial's round is no match to record, nor an online match (the server records it).
    if (!names::scene::IsTable(name) || before != names::scene::kMenu || !engine || Tutorial::Active() ||
        OnlineSession::Get().inMatch())
        return;
    // A match begins: its own seed, so that it can be dealt again without the ones before it.
    current_ = MatchReplay{};
    sheet_ = MatchSheet{};
    current_.version = MatchReplay::BuildVersion();
    current_.seed = nextSeed ? nextSeed() : 1;
    current_.players = match::PlayersOf(name.c_str());
    current_.screen = {eng::Screen::width(), eng::Screen::height()};
    current_.advertId = eng::ads::Service::Instance().nextAdvertId();
    current_.play = GameSettings::play();
    current_.tidyRow = HandRow::On();
    current_.roundStarts = {0};
    eng::Random::Seed(current_.seed);
    input_.Start(engine->frame());
    endAt_ = -1;
    Open();
    if (onMatchStart) onMatchStart(current_.seed, current_.players);
}

void MatchRecorder::Open() {
    out_.Close();
    error_.clear();
    lastLine_ = 0;
    eng::Engine* engine = eng::Engine::Current();
    flushedAt_ = engine ? engine->frame() : 0;
    // A match that cannot be recorded says so as it begins, not only at its end.
    auto said = [this] {
        if (!error_.empty() && onNotRecorded) onNotRecorded(error_);
    };
    if (!file.empty()) {
        out_.Create(file, current_.ToText(), error_);
        return said();
    }
    if (folder.empty()) {
        error_ = eng::UserFolders::kNoFolder;
        return said();
    }
    if (!eng::UserFolders::Make(folder, error_)) return said();
    // Named by the local time it began, so that a player can tell the matches apart; a name
    // already taken (another window, the same second) gets a number after it.
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = kPrefix + std::string(stamp) + "-" + std::to_string(current_.seed);
    if (!out_.CreateNew(folder, stem, kExt, current_.ToText(), error_)) return said();
    KeepLast(folder, out_.path(), named_);
}

void MatchRecorder::AddLine(int64_t frame, const std::string& line) {
    out_.Add(line + "\n");
    // Flush compares this with the current frame to see whether quiet frames have passed since the
    // last line.
    lastLine_ = frame;
}

void MatchRecorder::AfterFrame() {
    if (input_.recording() && endAt_ >= 0 && input_.FramesSoFar() >= endAt_) return End();
    eng::Engine* engine = eng::Engine::Current();
    if (input_.recording() && engine && engine->frame() - flushedAt_ >= kFlushFrames) Flush();
}

void MatchRecorder::Flush() {
    if (!input_.recording()) return;
    const int64_t at = input_.FramesSoFar();
    if (at > lastLine_) AddLine(at, std::to_string(at) + " reached");
    const bool was = out_.open();
    out_.Flush();
    // The file went (renamed, deleted, replaced) or the disk would not take more: said once.
    if (was && !out_.open() && onNotRecorded) onNotRecorded(out_.error());
    eng::Engine* engine = eng::Engine::Current();
    flushedAt_ = engine ? engine->frame() : 0;
}

// Needed after scenes have changed without SceneLoaded being called: with an outdated menu name in
// previous_, the next table would pass for the start of a new match.
void MatchRecorder::Resync() { previous_ = eng::SceneManager::ActiveSceneName(); }

void MatchRecorder::Continue(const std::string& path, const MatchReplay& replay, int64_t origin,
                             const MatchSheet& sheet) {
    current_ = replay;
    current_.finished = false;
    current_.torn = false;
    sheet_ = sheet;
    // The rest of the match plays with the row it was begun with (a tools' record keeps the
    // scene's fixed row), as its playback did; the window's own comes back when it ends.
    if (!rowSet_) rowBefore_ = HandRow::On();
    rowSet_ = true;
    HandRow::On() = replay.tidyRow;
    input_.Resume(origin, replay.events, replay.ScreenAtEnd());
    Resync();
    out_.Close();
    error_.clear();
    // Written again whole, so that a line cut short by the last stop goes and the new lines
    // follow a whole one.
    if (!out_.Create(path, current_.ToText(), error_) && onNotRecorded) onNotRecorded(error_);
    lastLine_ = current_.frames;
    eng::Engine* engine = eng::Engine::Current();
    flushedAt_ = engine ? engine->frame() : 0;
    // A record that stopped on the last round's score screen holds a whole match: it ends here.
    if (sheet_.rounds().size() >= static_cast<size_t>(MatchReplay::kRounds)) End();
}

std::string MatchRecorder::Finish() {
    if (!input_.recording()) return {};
    // This must come before Stop, as Flush does nothing once recording is off. No end line is
    // written, so the record still counts as unfinished and can be continued.
    Flush();
    const std::string path = out_.path();
    out_.Close();
    input_.Stop();
    if (!out_.error().empty()) error_ = out_.error();
    return path;
}

void MatchRecorder::EndMatch() {
    if (input_.recording()) End();
}

void MatchRecorder::End() {
    endAt_ = -1;
    if (rowSet_) HandRow::On() = rowBefore_, rowSet_ = false;
    current_.frames = input_.FramesSoFar();
    current_.events = input_.events();
    current_.finished = true;
    input_.Stop();
    last_ = current_;
    std::string path = out_.path();
    if (out_.open()) {
        out_.Add(std::to_string(last_.frames) + " reached\nend\n");
        out_.Close();
    }
    // A record the disk could not take whole is not the match's record: say why, not its name.
    if (!out_.error().empty()) {
        error_ = out_.error();
        path.clear();
    }
    if (!path.empty()) named_ = path;
    if (onMatchEnd) onMatchEnd(last_, sheet_.Lines(last_.seed, last_.players), path, error_);
}

void MatchRecorder::KeepLast(const std::string& folder, const std::string& newest, const std::string& named) {
    const std::string newestName = std::filesystem::path(newest).filename().string();
    const std::string namedName = named.empty() ? "" : std::filesystem::path(named).filename().string();
    const std::vector<std::string> names =
        eng::UserFolders::Files(folder, MatchReplay::IsRecordName, MatchReplay::RecordedEarlier);
    // The newest record that did not end (the game was closed under it) may still be
    // continued: it stays, whatever its age.
    std::string unfinished;
    for (auto it = names.rbegin(); it != names.rend() && unfinished.empty(); ++it) {
        std::string text, error;
        if (*it != newestName && eng::UserFolders::Read(folder + "/" + *it, text, error) && !MatchReplay::Finished(text))
            unfinished = *it;
    }
    // Never the record the game named last ("This match's replay: ..."), nor one another
    // window is writing.
    eng::UserFolders::KeepNewest(
        folder, MatchReplay::IsRecordName, kKeep,
        [&](const std::string& name) {
            return name == newestName || name == unfinished || name == namedName ||
                   eng::AppendFile::HeldElsewhere(folder + "/" + name);
        },
        MatchReplay::RecordedEarlier);
}

// ---- playing back ------------------------------------------------------------------------

MatchReplayer::MatchReplayer(eng::Engine& engine, const MatchReplay& replay, bool live)
    : engine_(engine), roundStarts_(replay.roundStarts), roundLines_(replay.roundLines), frames_(replay.frames),
      before_(GameSettings::play()), rowBefore_(HandRow::On()) {
    // The match plays as it was played; it was counted in the statistics then.
    GameSettings::play() = replay.play;
    HandRow::On() = replay.tidyRow;
    GameStatistics::SetCounting(false);
    engine.LoadSceneNow(names::scene::kMenu);
    // The table loads at the end of the next frame, as after the menu's button; the record's
    // frames count from that frame.
    const int64_t origin = engine.frame() + 1;
    origin_ = origin;
    const glm::vec2 toWindow = glm::vec2(eng::Screen::width(), eng::Screen::height()) / glm::vec2(replay.screen);
    input_ = std::make_unique<eng::ReplayInput>(replay.events, origin, live, toWindow);
    end_ = origin + replay.frames;
    engine.LoadScene(match::SceneFor(replay.players == 4 ? 4 : 2));
    engine.SetInput(input_.get());
    engine.onSceneLoaded = [this](const std::string& name) {
        sheet.SceneLoaded(name);
        if (names::scene::IsTable(name)) tablesAt_.push_back(engine_.frame() - origin_);
    };
    engine.Frame(1.0 / 60.0);
    eng::Random::Seed(replay.seed);
    eng::ads::Service::Instance().SetNextAdvertId(replay.advertId);
}

MatchReplayer::~MatchReplayer() {
    GameSettings::play() = before_;
    HandRow::On() = rowBefore_;
    GameStatistics::SetCounting(true);
    // The callback points to this object and the input belongs to it, so the engine has to let go
    // of both before they are gone.
    engine_.onSceneLoaded = nullptr;
    engine_.SetInput(nullptr);
}

bool MatchReplayer::done() const { return engine_.frame() >= end_; }

std::string MatchReplayer::Mismatch() const {
    if (roundStarts_.empty()) return ""; // a record that keeps no round lines
    std::vector<int64_t> seen;
    for (int64_t at : tablesAt_)
        if (at <= frames_) seen.push_back(at);
    for (size_t i = 0; i < std::max(seen.size(), roundStarts_.size()); ++i) {
        const std::string round = std::to_string(i + 1);
        if (i >= roundStarts_.size())
            return "the table of round " + round + " loaded at frame " + std::to_string(seen[i]) +
                   ", and the record has no '" + std::to_string(seen[i]) + " round " + round + "' line for it";
        if (i < seen.size() && seen[i] == roundStarts_[i]) continue;
        const std::string line = i < roundLines_.size() ? "line " + std::to_string(roundLines_[i]) + ": " : "";
        return line + "'" + std::to_string(roundStarts_[i]) + " round " + round + "' does not match the match it records (" +
               (i < seen.size() ? "its table of round " + round + " loaded at frame " + std::to_string(seen[i])
                                : "its table is in round " + std::to_string(seen.size())) +
               ")";
    }
    return "";
}

int64_t MatchReplayer::framesLeft() const { return end_ - engine_.frame(); }

void MatchReplayer::RunToEnd(const std::function<void(double)>& progress) {
    constexpr double kFrame = 1.0 / 60.0;
    using Clock = std::chrono::steady_clock;
    auto said = Clock::now();
    const int64_t length = std::max<int64_t>(1, end_ - origin_);
    for (unsigned n = 0; !done() && !eng::Application::quitRequested(); ++n) {
        engine_.Frame(kFrame);
        engine_.SkipFrames(engine_.QuietFramesAhead(end_ - engine_.frame(), kFrame), kFrame);
        // A long record: how far it is, a few times a second.
        if (progress && n % 64 == 0 && Clock::now() - said >= std::chrono::milliseconds(100)) {
            said = Clock::now();
            progress(static_cast<double>(engine_.frame() - origin_) / static_cast<double>(length));
        }
    }
    if (progress && done()) progress(1.0);
}
