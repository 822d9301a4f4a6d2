/*
 * Plays rounds with random taps and checks the table after the frames it runs, stopping at the
 * first rule broken. RunMonkey ties the parts together: a Monkey queues input before a frame, the
 * MatchRunner runs it, and the callback after it checks the turn state, the card places, the
 * settled hands and, at the reveal, the scores. With a recorder it can also cut the record in mid
 * round, rebuild the table from it and compare the two. Taps, screen turns and cuts draw from
 * separate random streams, so switching one on leaves the choices of the others' streams alone.
 * SplitMonkey and AddCounts spread a run over jobs and sum it up again.
 */
#include "ToolsMonkey.h"
#include "MatchReplay.h"

#include <memory>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BotController.h"
#include "CardPlaces.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchReplay.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "ToolsMatch.h"
#include "ToolsGame.h"
#include "platform/animation/Animation.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "TableState.h"


namespace tools {

namespace {

// Card i is held against marker i, so an empty entry is passed over without shifting the rest.
// Returns the first fault, or the empty string when the hand lies where it should. Arrived
// decides; the distance is worked out for the report alone.
std::string HandFault(const std::string& who, const std::vector<eng::GameObject*>& cards,
                      const std::vector<eng::GameObject*>& markers) {
    for (size_t i = 0; i < cards.size(); ++i) {
        const eng::GameObject* c = cards[i];
        if (!c) continue;
        if (i >= markers.size())
            return "settled hands: " + who + ".Cards[" + std::to_string(i) + "] has no slot marker (" +
                   std::to_string(markers.size()) + " markers)";
        const auto* anim = c->GetComponent<eng::Animation>();
        if (anim && anim->isPlaying()) continue; // a look lifts the card for a moment
        const glm::vec3 d = c->transform.position() - markers[i]->transform.position();
        if (!table::Arrived(c, markers[i]->transform.position())) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.4f", std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            std::string clips;
            if (anim) {
                const auto& h = anim->history();
                // The last three clips, oldest first: a history of 5 starts at index 2, one of 3
                // or fewer at 0.
                for (size_t k = h.size() > 3 ? h.size() - 3 : 0; k < h.size(); ++k) clips += (clips.empty() ? "" : ", ") + h[k];
            }
            return "settled hands: " + who + ".Cards[" + std::to_string(i) + "] (ID " +
                   std::to_string(table::IdOf(c)) + ") lies " + buf + " away from its marker " + markers[i]->name +
                   (clips.empty() ? "" : " (its last clips: " + clips + ")");
        }
    }
    return "";
}

// The screens the table is turned to: phones either way up, a tablet, windows.
const glm::ivec2 kShapes[] = {{2532, 1170}, {1170, 2532}, {2340, 1080}, {1080, 2340}, {2048, 1536},
                              {800, 450},   {1280, 720},  {720, 1280},  {405, 720},   {540, 1170}};

// A round under way: dealt, not yet revealed (a cut at the reveal or the score screen would
// rebuild a match that is handing over to the next round or match).
bool MidRound(const Game& table) {
    const GameMaster* gm = table.GM();
    return table.InTable() && gm && gm->GameStart && !gm->ScoreText.empty() && !gm->ScoreText[0]->gameObject->activeSelf();
}

// A random player for one whole run: its streams go on from round to round, while the scrow plan
// and the turn count start afresh with each scene load. BeforeFrame has to run before a frame;
// IdleFrames and FramesPassed let the runner skip its pauses without changing what it does next.
class Monkey {
public:
    Monkey(Game& table, uint64_t seed, bool turns = false)
        : table_(table), rng_(seed * 6364136223846793005ull + 1442695040888963407ull), turnRng_(seed ^ 0x5eedu), turnsOn_(turns) {}

    // Now and then, in a table's frame, the screen takes another shape (its own random
    // stream, so the taps are the ones the monkey makes without turns).
    void MaybeTurn() {
        // The order of the tests matters: with turns off or away from a table no number is drawn
        // from the stream.
        if (!turnsOn_ || !table_.InTable() || turnRng_.Below(kTurnOneIn) != 0) return;
        const glm::ivec2 s = kShapes[turnRng_.Below(static_cast<int>(std::size(kShapes)))];
        if (s == glm::ivec2(eng::Screen::width(), eng::Screen::height())) return;
        eng::Screen::SetSize(s.x, s.y);
        Note("screen " + std::to_string(s.x) + "x" + std::to_string(s.y));
        ++turns;
    }

    void BeforeFrame() {
        // Each round the monkey means to call scrow after a few of its turns, or never: then
        // it keeps off the scrow controls and draws from the deck instead, so that the deck
        // can run out before a bot calls. So rounds of every length and end come up.
        if (table_.engine.scenesLoaded() != loads_) {
            loads_ = table_.engine.scenesLoaded();
            // One round in four gets kNever; the others get a turn from 1 to 8.
            scrowAfter_ = rng_.Below(4) == 0 ? kNever : 1 + rng_.Below(8);
            turns_ = 0;
            open_ = false;
        }
        const PlayerControl* pc = table_.PC();
        // Counts the change from closed to open, so a turn that stays open for many frames counts
        // once.
        if (pc && pc->CanPlay && !open_) ++turns_;
        open_ = pc && pc->CanPlay;
        MaybeTurn();
        // While an earlier tap is still queued, the pause does not run down and nothing new is
        // added.
        if (!table_.input.Empty()) return;
        if (pause_ > 0) {
            --pause_;
            return;
        }
        Tap();
        const int r = rng_.Below(100);
        // In frames: 70 times in 100 a pause of 0 to 9, 25 times one of 10 to 59, and 5 times one
        // of 60 to 299, which is nearly five seconds.
        pause_ = r < 70 ? rng_.Below(10) : r < 95 ? 10 + rng_.Below(50) : 60 + rng_.Below(240);
    }

    // Fast-forward (MatchRunner::idleFrames): the frames of its pause, which it only counts.
    int64_t IdleFrames() const {
        // A new scene, a waiting tap or a change of CanPlay still needs BeforeFrame to run;
        // skipping then would miss the new round's plan or the count of a turn.
        if (table_.engine.scenesLoaded() != loads_ || !table_.input.Empty()) return 0;
        const PlayerControl* pc = table_.PC();
        if ((pc && pc->CanPlay) != open_) return 0;
        return pause_;
    }
    // With a pause of 5 and 5 frames skipped, the next BeforeFrame taps, just as it would after
    // counting down 5 frames one by one. The clamp keeps the pause from going below zero.
    void FramesPassed(int64_t n) { pause_ -= static_cast<int>(std::min<int64_t>(n, pause_)); }

    int taps = 0, answers = 0, turns = 0;

    // The last few taps, oldest first, for the report of a violation.
    std::string Recent() const {
        std::string s;
        for (const std::string& t : recent_) s += (s.empty() ? "" : ", ") + t;
        return s;
    }

private:
    void Note(const std::string& what) {
        // The number is that of the coming frame, as the tap is queued before it runs.
        recent_.push_back(what + " at " + std::to_string(table_.engine.frame() + 1));
        if (recent_.size() > 6) recent_.erase(recent_.begin());
    }
    std::string Name(const eng::GameObject* o) const {
        if (!o) return "?";
        return o->CompareTag(names::tag::kCard) ? o->name + " (" + std::to_string(table::IdOf(o)) + ")" : o->name;
    }
    std::vector<std::string> recent_;

    const eng::GameObject* Pick(const std::vector<eng::GameObject*>& from) {
        std::vector<eng::GameObject*> live;
        for (eng::GameObject* c : from)
            if (c) live.push_back(c);
        // Nothing to pick from gives null without drawing a number; Tap then falls back to an
        // empty tap.
        if (live.empty()) return nullptr;
        return live[static_cast<size_t>(rng_.Below(static_cast<int>(live.size())))];
    }

    void Tap() {
        PlayerControl* pc = table_.PC();
        GameMaster* gm = table_.GM();
        if (!pc || !gm) return;
        ++taps;
        // From the chosen turn on, half the taps in an open turn go for the scrow controls. If
        // that tap cannot be queued, the ordinary choice below is made instead.
        if (pc->CanPlay && turns_ >= scrowAfter_ && rng_.Below(2) == 0) {
            eng::GameObject* button = table_.Find(names::object::kScrowButton);
            eng::GameObject* panel = table_.Find(names::object::kScrowPanel);
            // The button is aimed at when the ray would reach it; when it is covered, the panel is
            // tapped.
            const eng::GameObject* target = Game::HitsItself(button) ? button : panel;
            if (table_.TapObject(target)) {
                Note(Name(target));
                return;
            }
        }
        // One time in three the open prompt is left unanswered and the tap goes elsewhere, so the
        // table is also tried with the prompt standing.
        if (pc->BasraMassege && pc->BasraMassege->activeSelf() && rng_.Below(3) != 0) {
            ++answers;
            const char* answer = rng_.Below(2) ? "Yes" : "No";
            table_.PressButton(answer);
            Note(answer);
            return;
        }
        // One roll picks the target, and the branches are tested in order, so their bounds depend
        // on the ones before. In a kNever round rolls 0 to 21 and 37 to 44 go to InLand, 30 in 100
        // against 12 otherwise, and LastCard is not aimed at. A roll of 40, for example, means
        // InLand in such a round and the scrow panel in another.
        const int roll = rng_.Below(100);
        bool queued = false;
        const eng::GameObject* target = nullptr;
        if (scrowAfter_ == kNever && HumanTurnOf(*pc) == HumanTurn::Drawn && pc->WatingCart && roll < 50) {
            // Low cards stay out of the bots' reach: kept, not passed onto the pile.
            target = table::IdOf(pc->WatingCart) <= 4 ? Pick(pc->Cards) : pc->PassCard;
        } else if (roll < 12 || (roll < 22 && scrowAfter_ == kNever)) {
            target = gm->InLand;
        } else if (roll < 22) {
            target = gm->LastCard;
        } else if (roll < 32) {
            target = pc->PassCard;
        } else if (roll < 37) {
            queued = table_.TapBackground();
            if (queued) Note("the felt");
        } else if (roll < 45 && scrowAfter_ == kNever) {
            target = gm->InLand;
        } else if (roll < 42) {
            target = table_.Find(names::object::kScrowPanel);
        } else if (roll < 45) {
            target = table_.Find(names::object::kScrowButton);
        } else if (roll < 67) {
            target = Pick(pc->Cards);
        } else if (roll < 85) {
            std::vector<eng::GameObject*> bots;
            for (BotController* b : gm->BC) bots.insert(bots.end(), b->Cards.begin(), b->Cards.end());
            target = Pick(bots);
        } else if (roll < 92) {
            table_.TapNothing();
            Note("nothing");
            queued = true;
        } else {
            // Anywhere on the screen.
            const float x = static_cast<float>(rng_.Below(std::max(1, eng::Screen::width())));
            const float y = static_cast<float>(rng_.Below(std::max(1, eng::Screen::height())));
            table_.input.TapAt({x, y});
            Note("the point " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
            queued = true;
        }
        if (target) {
            queued = table_.TapObject(target);
            if (queued) Note(Name(target));
        }
        // Reached when the target is missing, hidden or off the screen, or no bare felt was found.
        if (!queued) {
            table_.TapNothing();
            Note("nothing");
        }
    }

    Game& table_;
    eng::Pcg32Source rng_;
    eng::Pcg32Source turnRng_;
    bool turnsOn_ = false;
    static constexpr int kTurnOneIn = 400; // about every 7 s of a table's frames
    int pause_ = 0;
    int loads_ = -1;
    // Far more turns than a round can reach, so comparing turns_ with it stays false without a
    // special case.
    static constexpr int kNever = 1 << 30;
    int scrowAfter_ = 0; // the human turn from which the monkey leans to the scrow call
    int turns_ = 0;      // the human's turns so far this round
    bool open_ = false;
};

} // namespace

// Rebuilds the match from its own record in mid round and returns the first difference from the
// live table, or the empty string when they agree. The engine's input and scene hook belong to the
// recorder before and after the rebuild; the caller must tell the runner that the table was loaded
// anew.
std::string CutAndContinue(Game& table, MatchRecorder& recorder, const std::string& record) {
    GameMaster* gm = table.GM();
    if (!gm) return "";
    // The record is read back from its file below, so what the recorder still holds has to be
    // written first.
    recorder.Flush();
    const TableState live = TableStateOf(*gm);
    MatchReplay replay;
    std::string problem;
    if (!MatchReplay::Load(record, replay, problem)) return "the cut record does not load: " + problem;
    // Unhooked during the rebuild, or the scenes it loads would be reported to the recorder as new
    // ones.
    table.engine.onSceneLoaded = nullptr;
    // The game is killed here: the match it kept in memory goes with it.
    if (GameInfo* info = table.Info()) info->EndMatch();
    eng::Screen::SetSize(replay.screen.x, replay.screen.y);
    auto rebuilt = std::make_unique<MatchReplayer>(table.engine, replay);
    rebuilt->RunToEnd();
    // Taken before the replayer is destroyed, since the recorder needs both to carry on.
    const int64_t origin = rebuilt->origin();
    const MatchSheet sheet = rebuilt->sheet;
    rebuilt.reset();
    table.engine.SetInput(&recorder.input());
    table.engine.onSceneLoaded = [&recorder](const std::string& name) { recorder.SceneLoaded(name); };
    recorder.Continue(record, replay, origin, sheet);
    // The table is looked up again afterwards, because the rebuild has loaded a new one.
    GameMaster* again = table.GM();
    if (!again) return "the rebuilt match has no table";
    return FirstDifference(TableStateOf(*again), live);
}

// Returns the first broken rule, or the empty string, also when no table is up. The hands are
// compared with their markers while CanPlay is set; at other times cards may rightly be on their
// way.
std::string CheckTableFrame(const Game& table) {
    GameMaster* gm = table.GM();
    PlayerControl* pc = table.PC();
    if (!gm || !pc) return "";
    const std::string state = Game::HumanState(*pc);
    if (state.rfind("Invalid", 0) == 0) return "one turn state: " + state;
    const std::string places = CheckCardPlaces(*gm);
    if (!places.empty()) return "card places: " + places;
    if (pc->CanPlay) {
        std::string f = HandFault("PC", pc->Cards, pc->CartPostion);
        for (BotController* bot : gm->BC)
            if (f.empty()) f = HandFault(bot->gameObject->name, bot->Cards, bot->CartPostion);
        if (!f.empty()) return f;
    }
    return "";
}

MonkeyResult RunMonkey(const MonkeyOptions& o) {
    MonkeyResult res;
    eng::Random::Seed(o.seed);
    Game table;
    std::unique_ptr<MatchRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<MatchRecorder>(&table.input);
        recorder->file = o.record;
        // Gives o.seed, o.seed + 1 and so on; the counter lives inside the lambda.
        recorder->nextSeed = [&o, n = uint64_t{0}]() mutable { return o.seed + n++; };
        table.engine.SetInput(&recorder->input());
        table.engine.onSceneLoaded = [&recorder](const std::string& name) { recorder->SceneLoaded(name); };
    }
    Monkey monkey(table, o.seed, o.turns);
    eng::Pcg32Source cutRng(o.seed ^ 0xc075u);
    constexpr int kCutOneIn = 1500;
    const double start = eng::Time::time();
    int match = 0;
    while (res.rounds < o.rounds) {
        // With players at 0 the matches alternate between two and four seats, and the number is
        // chosen in the menu, so a chunk must not pass a match's end. Ten rounds become chunks of
        // 4, 4 and 2: six two-player rounds and four four-player ones.
        const int players = o.players ? o.players : (match % 2 == 0 ? 2 : 4);
        // A match at a time when the tables take turns; otherwise every round in one go.
        const int left = o.rounds - res.rounds;
        const int chunk = o.players ? left : std::min(4, left);
        MatchRunner runner(table, players);
        runner.keepAll = false; // a million rounds keep a few counts, not a million results
        runner.idleFrames = [&] { return monkey.IdleFrames(); };
        runner.framesPassed = [&](int64_t n) { monkey.FramesPassed(n); };
        std::string fault = runner.Play(
            chunk, [&] { monkey.BeforeFrame(); },
            [&]() -> std::string {
                // The recorder takes in this frame before a cut can be made, so that the record
                // reaches the state it is compared with.
                if (recorder) recorder->AfterFrame();
                std::string f = CheckTableFrame(table);
                if (f.empty() && o.cuts && recorder && MidRound(table) && cutRng.Below(kCutOneIn) == 0) {
                    ++res.cuts;
                    if (std::string d = CutAndContinue(table, *recorder, o.record); !d.empty())
                        f = "continue: the table rebuilt from the record cut here is not the live one: " + d;
                    runner.TableRebuilt();
                }
                if (f.empty() && runner.justCounted) {
                    const RoundResult& r = *runner.justCounted;
                    // The scores are worked out again from the revealed cards and must equal those
                    // in the match record.
                    if (match::RoundScores(r.totals) != r.scores) {
                        f = "scores: recorded";
                        for (int s : r.scores) f += " " + std::to_string(s);
                        f += " for revealed totals";
                        for (int t : r.totals) f += " " + std::to_string(t);
                    }
                    if (table.PC()->PlayerScrowed) ++res.scrowCalls;
                    for (BotController* b : table.GM()->BC)
                        if (b->winner) ++res.scrowCalls;
                    if (!r.byScrow) ++res.deckEnds;
                }
                return f;
            },
            o.maxRoundSeconds);
        // Kept from before the addition, as failedRound counts from 1 within this Play: after 8
        // rounds, a fault in the third of the next chunk is round 11. Adding to the new total
        // would count rounds twice.
        const int before = res.rounds;
        const int played = runner.roundsCounted;
        res.rounds += played;
        (players == 2 ? res.rounds2 : res.rounds4) += played;
        res.frames += runner.frames;
        res.skipped += runner.skipped;
        if (!fault.empty()) {
            res.ok = false;
            res.round = before + runner.failedRound;
            res.violation = fault;
            if (PlayerControl* pc = table.PC())
                res.violation += " (the human's turn: " + Game::HumanState(*pc) + "; last taps: " + monkey.Recent() + ")";
            res.frame = table.engine.frame();
            break;
        }
        ++match;
    }
    if (recorder) {
        // Left where the run stopped: unfinished, up to the violation's frame.
        recorder->Finish();
        res.recordError = recorder->error();
        // The recorder is destroyed before the table, so the engine must first let go of its hook
        // and its input.
        table.engine.onSceneLoaded = nullptr;
        table.engine.SetInput(&table.input);
    }
    // The screen size is not part of this Game and would carry over into whatever runs next.
    if (o.turns) eng::Screen::SetSize(1280, 720);
    res.turns = monkey.turns;
    res.taps = monkey.taps;
    res.answers = monkey.answers;
    res.gameSeconds = eng::Time::time() - start;
    return res;
}

std::string Describe(const MonkeyResult& r, uint64_t seed, int jobs) {
    if (!r.ok)
        return "monkey: violation with seed " + std::to_string(seed) + ", round " + std::to_string(r.round) +
               ", frame " + std::to_string(r.frame) + ": " + r.violation;
    const std::string over = jobs > 1 ? " over " + std::to_string(jobs) + " jobs" : "";
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "monkey: seed %llu%s, %d rounds (%d two-player, %d four-player), %lld frames, %.0f s of game time, "
                  "%d taps, %d basra answers, %d scrow calls, %d empty-deck ends, no violation; skipped %lld quiet frames",
                  static_cast<unsigned long long>(seed), over.c_str(), r.rounds, r.rounds2, r.rounds4,
                  static_cast<long long>(r.frames), r.gameSeconds, r.taps, r.answers, r.scrowCalls, r.deckEnds,
                  static_cast<long long>(r.skipped));
    std::string line = buf;
    if (r.turns || r.cuts)
        line += "; " + std::to_string(r.turns) + " screen turns, " + std::to_string(r.cuts) + " records cut and rebuilt";
    return line;
}

std::vector<MonkeyOptions> SplitMonkey(const MonkeyOptions& o, int jobs) {
    std::vector<MonkeyOptions> out;
    // No more jobs than rounds, so none is left idle, and at least one. Ten rounds over 4 jobs
    // give 3, 3, 2 and 2. Job 0 keeps the given seed, so a single job plays the same as an unsplit
    // run.
    jobs = std::max(1, std::min(jobs, o.rounds));
    for (int j = 0; j < jobs; ++j) {
        MonkeyOptions part = o;
        part.rounds = o.rounds / jobs + (j < o.rounds % jobs ? 1 : 0);
        // Seeds far apart (a step of the golden ratio), so that jobs of neighbouring seeds
        // never play the same rounds.
        part.seed = o.seed + static_cast<uint64_t>(j) * 0x9E3779B97F4A7C15ull;
        out.push_back(part);
    }
    return out;
}

// Sums the counts alone; the violation, its round and frame, and the record error are left for the
// caller to carry over.
void AddCounts(MonkeyResult& total, const MonkeyResult& part) {
    total.rounds += part.rounds;
    total.rounds2 += part.rounds2;
    total.rounds4 += part.rounds4;
    total.frames += part.frames;
    total.skipped += part.skipped;
    total.taps += part.taps;
    total.answers += part.answers;
    total.scrowCalls += part.scrowCalls;
    total.deckEnds += part.deckEnds;
    total.gameSeconds += part.gameSeconds;
    total.turns += part.turns;
    total.cuts += part.cuts;
}

} // namespace tools
