/*
 * Turns scenario text into typed commands and plays them in order against a Game. The whole stream
 * is parsed and checked first, so a malformed last line means that nothing runs. Runner then
 * carries out one command at a time; real frames and skipped quiet ones draw on a single frame
 * budget, and asking for more than it holds ends the run with an error. The deck and the random
 * source live outside Runner. A run reports through lines given to 'emit' and an exit code, 0 or
 * 2.
 */
#include "ToolsScenario.h"
#include "platform/app/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <sstream>

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "DeckSetup.h"
#include "SceneNames.h"
#include "ToolsGame.h"
#include "ToolsText.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace tools {

namespace {

// The input quoted back in an error line: cut short, in single quotes.
std::string Q(const std::string& s) {
    std::string out(1, '\'');
    out += Clip(s);
    out += '\'';
    return out;
}

// 'until scene' accepts these names only, so a misspelt scene is refused while parsing instead of
// being waited for during the run.
const char* kScenes[] = {names::scene::kMenu, names::scene::kFourPlayers, names::scene::kTwoPlayers, names::scene::kScore};

using Kind = ScenarioCommand::Kind;
using Target = ScenarioCommand::Target;

// Reads the command's words into its typed fields: "" when they are well formed, else what is
// wrong.
std::string ReadCommand(ScenarioCommand& cmd, bool afterPlayers) {
    // The caller passes only lines with at least one word, so w[0] exists; n counts the arguments
    // alone. On an error 'cmd' may be left half filled, because the caller then drops it.
    const std::vector<std::string>& w = cmd.words;
    const std::string& c = w[0];
    const size_t n = w.size() - 1;
    auto none = [&]() -> std::string { return n ? "'" + c + "' takes nothing after it" : ""; };
    // Checks the form of an index only; whether the hand or bot has such an entry is known during
    // the run, and Tap checks it there.
    auto index = [](const std::string& s, const char* what, size_t& out) -> std::string {
        uint64_t v = 0;
        if (!WholeNumber(s, 1000, v)) return std::string(what) + " must be an index 0 or more, not " + Q(s);
        out = static_cast<size_t>(v);
        return "";
    };
    if (c == "deck") {
        if (afterPlayers) return "'deck' must come before 'players'";
        if (!n) return "'deck' needs the card IDs, like: deck 5 9 1 13";
        if (n > kScenarioMaxDeck)
            return "'deck' lists " + std::to_string(n) + " cards; a deck holds at most " +
                   std::to_string(kScenarioMaxDeck);
        cmd.kind = Kind::Deck;
        for (size_t i = 1; i < w.size(); ++i) {
            uint64_t v = 0;
            if (!WholeNumber(w[i], 13, v) || v < 1) return Q(w[i]) + " is not a card ID (1 to 13)";
            cmd.numbers.push_back(static_cast<int>(v));
        }
        return "";
    }
    if (c == "random") {
        if (afterPlayers) return "'random' must come before 'players'";
        if (n == 0) return "'random' needs zero, seed S or script K K ...";
        if (w[1] == "zero") {
            cmd.kind = Kind::RandomZero;
            return n == 1 ? "" : "'random zero' takes nothing after it";
        }
        if (w[1] == "seed") {
            cmd.kind = Kind::RandomSeed;
            // The count is tested first: for a bare 'random seed' there is no w[2] to read.
            if (n != 2 || !WholeNumber(w[2], UINT64_MAX, cmd.seed)) return "'random seed' needs one whole number 0 or more";
            return "";
        }
        if (w[1] == "script") {
            if (n < 2) return "'random script' needs at least one number";
            // n counts the word 'script' too, so 'random script 4 7' has n = 3 and two numbers.
            if (n - 1 > kScenarioMaxScript)
                return "'random script' lists " + std::to_string(n - 1) + " numbers; it takes at most " +
                       std::to_string(kScenarioMaxScript);
            cmd.kind = Kind::RandomScript;
            for (size_t i = 2; i < w.size(); ++i) {
                uint64_t v = 0;
                // The limit of 1000000000 fits a 32-bit int, so the cast below keeps the value.
                if (!WholeNumber(w[i], 1000000000, v)) return Q(w[i]) + " is not a whole number 0 or more";
                cmd.numbers.push_back(static_cast<int>(v));
            }
            return "";
        }
        return Q("random " + w[1]) + " is unknown; use zero, seed S or script K K ...";
    }
    if (c == "players") {
        if (n != 1 || (w[1] != "2" && w[1] != "4")) return "'players' needs 2 or 4";
        cmd.kind = Kind::Players;
        cmd.players = w[1] == "4" ? 4 : 2;
        return "";
    }
    if (c == "step") {
        cmd.kind = Kind::Step;
        if (n != 1 || !DecimalNumber(w[1], kScenarioMaxStep, cmd.seconds)) return "'step' needs a number of seconds (0 to 100000)";
        return "";
    }
    if (c == "until") {
        if (n == 1 && w[1] == "human") {
            cmd.kind = Kind::UntilHuman;
            return "";
        }
        if (n == 2 && w[1] == "scene") {
            cmd.kind = Kind::UntilScene;
            cmd.name = w[2];
            for (const char* s : kScenes)
                if (w[2] == s) return "";
            return "there is no scene " + Q(w[2]) + "; the scenes are Menu, GameLevel, GameLevel-2, ScoreScene";
        }
        return "'until' needs 'human' or 'scene NAME'";
    }
    if (c == "tap") {
        if (n == 0) return "'tap' needs what to tap: deck, pile, pass, background, panel, scrow, nothing, hand I, bot B I";
        cmd.kind = Kind::Tap;
        const std::string& t = w[1];
        static const std::pair<const char*, Target> kPlain[] = {
            {"deck", Target::Deck},   {"pile", Target::Pile},   {"pass", Target::Pass},      {"background", Target::Background},
            {"panel", Target::Panel}, {"scrow", Target::Scrow}, {"nothing", Target::Nothing}};
        for (const auto& [word, target] : kPlain) {
            if (t != word) continue;
            cmd.target = target;
            return n == 1 ? "" : "'tap " + t + "' takes nothing after it";
        }
        if (t == "hand") {
            cmd.target = Target::Hand;
            return n == 2 ? index(w[2], "the entry", cmd.entry) : "'tap hand' needs one entry index";
        }
        if (t == "bot") {
            cmd.target = Target::Bot;
            if (n != 3) return "'tap bot' needs a bot index and an entry index";
            std::string e = index(w[2], "the bot", cmd.bot);
            return e.empty() ? index(w[3], "the entry", cmd.entry) : e;
        }
        return "cannot tap " + Q(t) + "; use deck, pile, pass, background, panel, scrow, nothing, hand I, bot B I";
    }
    if (c == "answer") {
        if (n != 1 || (w[1] != "yes" && w[1] != "no")) return "'answer' needs yes or no";
        cmd.kind = Kind::Answer;
        cmd.yes = w[1] == "yes";
        return "";
    }
    static const std::pair<const char*, Kind> kBare[] = {
        {"next", Kind::Next}, {"menu", Kind::Menu}, {"lookup", Kind::Lookup}, {"dump", Kind::Dump}};
    for (const auto& [word, kind] : kBare) {
        if (c != word) continue;
        cmd.kind = kind;
        return none();
    }
    if (c == "button") {
        cmd.kind = Kind::Button;
        if (!n) return "'button' needs the control's label";
        cmd.name = w[1];
        // The line was split at blanks, so the label is rebuilt with single spaces, however many
        // the scenario had between its words.
        for (size_t i = 2; i < w.size(); ++i) cmd.name += " " + w[i];
        return "";
    }
    return "unknown command " + Q(c);
}

// Plays one parsed scenario. A command that fails reports through Fail and returns false, but a
// refused frame may only raise outOfTime_. One object serves one run, since frames_ and outOfTime_
// are never reset.
class Runner {
public:
    // The time limit becomes whole frames, with the fraction cut off: at 1/60 s a frame, 0.99 s
    // gives 59.4, so 59 frames may run.
    Runner(uint64_t seed, const std::function<void(const std::string&)>& emit, double maxSeconds)
        : seed_(seed), emit_(emit), maxFrames_(static_cast<int64_t>(maxSeconds / Game::kFrame)), maxSeconds_(maxSeconds) {}

    int Run(const std::vector<ScenarioCommand>& cmds) {
        DeckSetup::Deck().clear();
        eng::Random::Seed(seed_);
        for (const ScenarioCommand& cmd : cmds) {
            line_ = cmd.line;
            if (!Do(cmd)) return 2;
            // Steps, taps and presses ignore Frame's refusal and still return true, so used-up
            // time is caught here. Without this test the next commands would go on against a game
            // that no longer moves.
            if (outOfTime_) {
                Fail("");
                return 2;
            }
        }
        return 0;
    }

    // Empties the shared deck however the run ended, so this scenario's cards are not left for a
    // later match. The body runs before table_ is destroyed.
    ~Runner() { DeckSetup::Deck().clear(); }

private:
    // Says what stopped the run; once the game time is used up, that is the reason (Fail("")
    // when nothing else stopped it).
    bool Fail(const std::string& what) {
        // The time limit outranks the message passed in, since a command whose frames were refused
        // fails as a consequence. The result is false so that callers can report and give up in
        // one return.
        std::string why = what;
        if (outOfTime_) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", maxSeconds_);
            why = std::string("the scenario has run ") + buf + " s of game time, the most one may run";
        }
        emit_("! line " + std::to_string(line_) + ": " + why);
        return false;
    }

    // One frame, unless the run has used up its game time.
    bool Frame() {
        // Tested before the frame is played, so exactly maxFrames_ frames fit and a scenario that
        // ends on the last of them still succeeds.
        if (frames_ >= maxFrames_) {
            outOfTime_ = true;
            return false;
        }
        ++frames_;
        table().Frame();
        return true;
    }

    // After a quiet frame, with no tap queued: passes over the quiet frames ahead (see
    // Engine.h), at most `most`, each counted as a frame of the run, while `inTime` holds
    // before each as it would before a frame. Returns how many.
    template <class InTime>
    long long PassQuietFrames(long long most, InTime inTime) {
        Game& t = table();
        // Queued input needs a real frame to be handled, so nothing is skipped while some is
        // waiting.
        if (most <= 0 || !t.input.Empty()) return 0;
        // Capped by what is left of the budget, so skipping cannot push frames_ past maxFrames_.
        // Raising outOfTime_ is left to the next call of Frame.
        const long long ahead = t.engine.QuietFramesAhead(std::min<int64_t>(most, maxFrames_ - frames_), Game::kFrame);
        long long n = 0;
        for (; n < ahead && inTime(); ++n) t.engine.SkipFrames(1, Game::kFrame);
        frames_ += n;
        return n;
    }

    Game& table() {
        // Built at the first command that needs it. Do handles 'deck' and 'random' before it calls
        // table(), so such lines at the top have taken effect by then.
        if (!table_) table_ = std::make_unique<Game>();
        return *table_;
    }

    // Runs frames until pred holds, at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& pred, double seconds) {
        const double end = eng::Time::time() + seconds;
        // Game time is a sum of fractions, so rounding can leave it a hair short of the end; the
        // margin keeps that from buying an extra frame.
        auto inTime = [end] { return eng::Time::time() < end - 1e-9; };
        // The condition is asked before any frame, so one that already holds costs no time. False
        // covers both the deadline and the used-up budget.
        while (!pred()) {
            if (!inTime() || !Frame()) return false;
            // What pred reads does not change over quiet frames.
            PassQuietFrames(maxFrames_, inTime);
        }
        return true;
    }

    bool TapThen(bool queued, const std::string& missing) {
        if (!queued) return Fail(missing);
        Frame();
        return true;
    }

    bool NeedTable(const std::string& what) {
        // Tap uses GM() and PC() without testing them again, relying on this check.
        if (table().InTable() && table().GM() && table().PC()) return true;
        return Fail("'" + what + "' needs a table, but the scene is " + table().SceneName());
    }

    bool Press(const std::string& label, const std::string& missing) {
        eng::Button* b = table().FindButton(label);
        if (!b) return Fail(missing);
        table().input.TapButton(b);
        Frame();
        return true;
    }

    bool Do(const ScenarioCommand& cmd) {
        switch (cmd.kind) {
        case Kind::Deck: DeckSetup::Deck() = cmd.numbers; return true;
        case Kind::RandomZero: eng::Random::SetSource(std::make_unique<eng::ScriptedSource>()); return true;
        case Kind::RandomSeed: eng::Random::Seed(cmd.seed); return true;
        case Kind::RandomScript: eng::Random::SetSource(std::make_unique<eng::ScriptedSource>(cmd.numbers)); return true;
        default: break;
        }
        Game& t = table();
        switch (cmd.kind) {
        case Kind::Players: {
            const int players = cmd.players;
            const std::string count = std::to_string(players);
            if (t.SceneName() != names::scene::kMenu) return Fail("'players' needs the menu, but the scene is " + t.SceneName());
            const size_t deck = DeckSetup::Deck().size();
            // The smallest deck accepted is four cards a player and one more: 9 for two players,
            // 17 for four. An empty list passes, as that is the state without a 'deck' line.
            if (deck && deck <= static_cast<size_t>(4 * players))
                return Fail("the deck holds " + std::to_string(deck) + " cards; a " + count +
                            "-player deal needs at least " + std::to_string(4 * players + 1));
            const std::string label = count + " players";
            if (!t.FindButton(label) && !Press("Play offline", "the menu shows no \"Play offline\" control"))
                return false;
            if (!Press(label, "the menu shows no \"" + label + "\" control")) return false;
            // Press has run a single frame, so the table must be up after it. If that frame was
            // refused, Fail gives the time limit as the reason.
            if (!t.InTable()) return Fail("the table did not come up");
            return true;
        }
        case Kind::Step: {
            // Rounded to the nearest frame: at 1/60 s, 'step 0.01' is 0.6 of a frame and runs one,
            // while 'step 0.005' is 0.3 and runs none.
            const long long frames = std::llround(cmd.seconds / Game::kFrame);
            // Skipped frames count toward the step. With 30 frames asked for, one real frame
            // followed by 29 quiet ones brings i to 29, and the loop's increment ends it at 30.
            for (long long i = 0; i < frames && Frame(); ++i) i += PassQuietFrames(frames - i - 1, [] { return true; });
            return true;
        }
        case Kind::UntilHuman:
            if (!RunUntil([&] { return t.PC() && t.PC()->CanPlay; }, 600.0))
                return Fail("the human's turn did not open within 600 s of game time (the scene is " +
                            t.SceneName() + (t.PC() ? ", the human's turn " + Game::HumanState(*t.PC()) : "") + ")");
            return true;
        case Kind::UntilScene:
            if (t.SceneName() == cmd.name) return true;
            if (!RunUntil([&] { return t.SceneName() == cmd.name; }, 600.0))
                return Fail("the scene " + cmd.name + " did not load within 600 s of game time (the scene is " +
                            t.SceneName() + ")");
            // As a person sees it: after its first frame, when its components have started.
            Frame();
            return true;
        case Kind::Tap: return Tap(cmd);
        case Kind::Answer: {
            PlayerControl* pc = t.PC();
            if (!pc || !pc->BasraMassege || !pc->BasraMassege->activeInHierarchy())
                return Fail("the basra prompt is not open");
            return Press(cmd.yes ? "Yes" : "No", "the basra prompt has no such answer");
        }
        case Kind::Next:
        case Kind::Menu: {
            const std::string c = cmd.kind == Kind::Next ? "next" : "menu";
            if (t.SceneName() != names::scene::kScore)
                return Fail("'" + c + "' needs the score screen, but the scene is " + t.SceneName());
            return Press(cmd.kind == Kind::Next ? "Next round" : "Menu", "the score screen shows no such control");
        }
        case Kind::Lookup: return Lookup();
        case Kind::Button: return Press(cmd.name, "no control labelled \"" + Clip(cmd.name) + "\" is shown");
        // Runs no frame, so the dump shows the state just as the previous command left it.
        case Kind::Dump: emit_("D " + t.Dump()); return true;
        default: break;
        }
        return Fail("unknown command " + Q(cmd.words[0]));
    }

    bool Tap(const ScenarioCommand& cmd) {
        Game& t = table();
        const std::string& what = cmd.words[1];
        // Handled before NeedTable, so tapping nothing works in any scene.
        if (cmd.target == Target::Nothing) {
            t.TapNothing();
            Frame();
            return true;
        }
        if (!NeedTable("tap " + what)) return false;
        GameMaster* gm = t.GM();
        PlayerControl* pc = t.PC();
        switch (cmd.target) {
        case Target::Deck: return TapThen(t.TapObject(gm->InLand), "the deck is not there to tap");
        case Target::Pile: return TapThen(t.TapObject(gm->LastCard), "there is no pile top to tap");
        case Target::Pass: return TapThen(t.TapObject(pc->PassCard), "the pass control is hidden");
        case Target::Background: return TapThen(t.TapBackground(), "no bare table is in sight to tap");
        case Target::Panel: return TapThen(t.TapObject(t.Find(names::object::kScrowPanel)), "the scrow panel is hidden");
        case Target::Scrow: return TapThen(t.TapObject(t.Find(names::object::kScrowButton)), "the scrow button is hidden");
        default: break;
        }
        // The indices are named by their value, not by how the file wrote them ("007").
        const size_t i = cmd.entry;
        const std::string e = std::to_string(i);
        if (cmd.target == Target::Hand) {
            // The index is unsigned, so the upper bound is enough. An entry inside the range may
            // still be null, which gets its own message.
            if (i >= pc->Cards.size())
                return Fail("the human has no entry " + e + " (" + std::to_string(pc->Cards.size()) + " entries)");
            if (!pc->Cards[i]) return Fail("the human's entry " + e + " is empty");
            return TapThen(t.TapObject(pc->Cards[i]), "the human's card " + e + " is not in sight");
        }
        const size_t b = cmd.bot;
        const std::string bot = "bot " + std::to_string(b);
        if (b >= gm->BC.size())
            return Fail("there is no " + bot + " (" + std::to_string(gm->BC.size()) + " bots, from 0)");
        const auto& cards = gm->BC[b]->Cards;
        if (i >= cards.size())
            return Fail(bot + " has no entry " + e + " (" + std::to_string(cards.size()) + " entries)");
        if (!cards[i]) return Fail(bot + "'s entry " + e + " is empty");
        return TapThen(t.TapObject(cards[i]), bot + "'s card " + e + " is not in sight");
    }

    // Starts the rooms lookup and plays frames until a known result appears in the log. The
    // outcome is not judged: a failed lookup or an empty collection is an answer too, and the
    // scenario goes on.
    bool Lookup() {
        Game& t = table();
        if (t.SceneName() != names::scene::kMenu) return Fail("'lookup' needs the menu, but the scene is " + t.SceneName());
        if (!t.FindButton("Find rooms") && !Press("Online", "the menu shows no \"Online\" control")) return false;
        // Counted by lines written, not by the kept log's size: a full log no longer grows.
        const uint64_t before = eng::Log::Written();
        // 'before' is taken ahead of this press because the press runs a frame, and a line logged
        // in it must count as the answer.
        if (!Press("Find rooms", "the online panel shows no \"Find rooms\" control")) return false;
        // Measured on the real clock, because the answer does not depend on game time, which may
        // run much faster here.
        const auto start = std::chrono::steady_clock::now();
        auto answered = [&] {
            for (const eng::LogLine& line : eng::Log::LinesSince(before)) {
                const std::string& s = line.text;
                // These texts must match what the lookup logs, or the wait runs to its limit. The
                // first two are prefixes, so whatever follows them is ignored; the third must be
                // the whole line.
                if (s.rfind("Retrieved data from the first document", 0) == 0 ||
                    s.rfind("Failed to retrieve document", 0) == 0 || s == "No documents found in the collection!")
                    return true;
            }
            return false;
        };
        while (!answered()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10))
                return Fail("the rooms lookup did not answer within 10 s");
            // Frames played while waiting are charged to the budget too. Frame refuses only when
            // that is spent, so Fail replaces the empty message.
            if (!Frame()) return Fail("");
        }
        return true;
    }

    uint64_t seed_;
    std::function<void(const std::string&)> emit_;
    std::unique_ptr<Game> table_;
    int line_ = 0;
    int64_t frames_ = 0; // run so far
    bool outOfTime_ = false; // a frame was refused: the run has used up its game time
    const int64_t maxFrames_;
    const double maxSeconds_;
};

} // namespace

// Commands are appended to 'out' as they are accepted, so after a refusal it still holds those
// before the bad line. A null stream buffer reads as an empty scenario.
bool ParseScenario(std::istream& in, std::vector<ScenarioCommand>& out, std::string& error) {
    // Read a byte at a time through the stream's buffer, so that no line and no file can
    // take more memory than its bound, whatever the stream is (a pipe, /dev/zero).
    std::streambuf* buf = in.rdbuf();
    std::string raw;
    size_t bytes = 0;
    int line = 0;
    bool afterPlayers = false;
    auto refuse = [&](const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    for (bool more = buf != nullptr; more;) {
        raw.clear();
        bool any = false;
        for (;;) {
            const int c = buf->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                more = false;
                break;
            }
            // Counted at a line's first byte, so a final newline does not start another line: the
            // next round finds no byte and ends the loop.
            if (!any) ++line;
            any = true;
            // Comments and newlines count as well, and the limit itself is allowed: the refusal
            // comes at byte 1048577.
            if (++bytes > kScenarioMaxBytes)
                return refuse("the file goes on past " + std::to_string(kScenarioMaxBytes) +
                              " bytes, the most a scenario may hold");
            // Tested before the length, so a line of exactly 4096 bytes may still end with its
            // newline.
            if (c == '\n') break;
            if (raw.size() >= kScenarioMaxLine)
                return refuse("the line is longer than " + std::to_string(kScenarioMaxLine) +
                              " bytes, the most a line may hold");
            raw += static_cast<char>(c);
        }
        if (!any) break;
        // An editor's UTF-8 byte-order mark is no part of the first command.
        if (line == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // The cut is made wherever the sign stands, even inside a word, so a button label
        // containing '#' cannot be written.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        // Splitting at white space also drops the carriage return of a CRLF line ending.
        std::istringstream words(raw);
        ScenarioCommand cmd;
        cmd.line = line;
        for (std::string w; words >> w;) cmd.words.push_back(w);
        if (cmd.words.empty()) continue;
        const std::string what = ReadCommand(cmd, afterPlayers);
        if (!what.empty()) return refuse(what);
        // Set once the command is accepted and never cleared, so 'deck' and 'random' are refused
        // on every later line.
        if (cmd.words[0] == "players") afterPlayers = true;
        out.push_back(std::move(cmd));
    }
    return true;
}

bool ParseScenario(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error) {
    std::istringstream in(text);
    return ParseScenario(in, out, error);
}

int RunScenario(std::istream& in, uint64_t seed, const std::function<void(const std::string&)>& emit,
                double maxSeconds) {
    std::vector<ScenarioCommand> cmds;
    std::string error;
    // The parse error goes out through 'emit' with the same "! line N" start that Runner's own
    // errors have.
    if (!ParseScenario(in, cmds, error)) {
        emit("! " + error);
        return 2;
    }
    Runner runner(seed, emit, maxSeconds);
    return runner.Run(cmds);
}

int RunScenario(const std::string& text, uint64_t seed, const std::function<void(const std::string&)>& emit,
                double maxSeconds) {
    std::istringstream in(text);
    return RunScenario(in, seed, emit, maxSeconds);
}

int RunScenarioFile(const std::string& path, uint64_t seed, const std::function<void(const std::string&)>& emit,
                    std::string& error) {
    if (path.empty()) {
        error = "no scenario file named; give one (like tests/scenarios/basra.scn)";
        return 2;
    }
    // A folder, a pipe or a device is refused before it is opened (a pipe would wait for ever).
    if (const std::string what = eng::UserFolders::NotAFile(path); !what.empty()) {
        error = "the scenario " + Q(path) + " " + what + "; give a scenario file (like tests/scenarios/basra.scn)";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the scenario " + Q(path) + " (" + std::strerror(errno) + ")";
        return 2;
    }
    // From here on errors go to 'emit'; 'error' is set only when the file was refused or could not
    // be opened.
    return RunScenario(in, seed, emit);
}

} // namespace tools
