/*
 * Walks the game from the menu or a score screen to a table, plays the round there through the
 * caller's callbacks, and gathers its scores and totals once the hands are turned up. Play
 * alternates ToTable and PlayRound; both hand a fault up as text, the empty string meaning none.
 * The frame counters are raised beside the engine calls, so a new place that runs a frame has to
 * count it too. The engine's scene-load number tells when a round's table is gone.
 */
#include "ToolsMatch.h"

#include <algorithm>

#include "BotController.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TableRules.h"
#include "platform/animation/Animation.h"
#include "platform/time/Time.h"

namespace tools {

namespace {

// The total of the cards of a hand that the round end turned up.
int RevealedTotal(const std::vector<eng::GameObject*>& cards) {
    std::vector<eng::GameObject*> revealed;
    for (eng::GameObject* c : cards) {
        const auto* anim = c ? c->GetComponent<eng::Animation>() : nullptr;
        if (!anim) continue;
        const auto& h = anim->history();
        // A card without the reveal clip in its history adds nothing, so empty entries and cards
        // the reveal did not touch stay out of the total.
        if (std::find(h.begin(), h.end(), names::clip::kReveal) != h.end()) revealed.push_back(c);
    }
    return table::HandTotal(revealed);
}

} // namespace

// A missing button leaves the game as it was, with no frame run; otherwise the queued tap goes
// down in the frame run here.
bool MatchRunner::Press(const std::string& label) {
    if (!table_.PressButton(label)) return false;
    table_.Frame();
    ++frames;
    return true;
}

std::string MatchRunner::ToTable() {
    if (table_.InTable()) return "";
    // A person sees a scene before using its controls: its components start in its first frame.
    table_.Frame();
    ++frames;
    if (table_.SceneName() == names::scene::kScore) {
        GameInfo* info = table_.Info();
        // Round counts from 0: in a match of four, Round 2 still asks for the next round, while
        // Round 3 goes to the menu and on into a new match below.
        if (info && info->Round + 1 < match::kRounds) {
            if (!Press("Next round")) return "the score screen has no \"Next round\" control";
        } else if (!Press("Menu")) {
            return "the score screen has no \"Menu\" control";
        }
    }
    if (table_.SceneName() == names::scene::kMenu) {
        table_.Frame();
        ++frames;
        if (!Press("Play offline")) return "the menu has no \"Play offline\" control";
        if (!Press(players_ == 4 ? "4 players" : "2 players")) return "the menu has no players control";
    }
    for (int f = 0; f < 120 && !table_.InTable(); ++f) {
        table_.Frame();
        ++frames;
    }
    return table_.InTable() ? "" : "no table came up (the scene is " + table_.SceneName() + ")";
}

void MatchRunner::PassQuietFrames(double start, double maxRoundSeconds) {
    if (!idleFrames || !framesPassed || !table_.engine.lastFrameQuiet()) return;
    const int64_t idle = idleFrames();
    if (idle <= 0) return;
    // No further than the round's bound: with nothing waiting, every frame ahead is quiet.
    const int64_t bound = static_cast<int64_t>(maxRoundSeconds / Game::kFrame) + 2;
    const int64_t ahead = table_.engine.QuietFramesAhead(std::min(idle, bound), Game::kFrame);
    int64_t n = 0;
    // The round loop checks its bound before every frame, so a skipped frame must pass it too.
    while (n < ahead && eng::Time::time() - start <= maxRoundSeconds) {
        table_.engine.SkipFrames(1, Game::kFrame);
        ++n;
    }
    if (n == 0) return;
    frames += n;
    skipped += n;
    // The player hears the number really skipped, which can be less than it offered, so its own
    // pause count stays in step with the clock.
    framesPassed(n);
}

std::string MatchRunner::PlayRound(const std::function<void()>& beforeFrame,
                                   const std::function<std::string()>& afterFrame, double maxRoundSeconds) {
    int loads = table_.engine.scenesLoaded();
    double start = eng::Time::time();
    const int players = table_.Players();
    RoundResult r;
    r.players = players;
    r.turns.assign(static_cast<size_t>(players), 0);
    bool counted = false;
    // A turn is counted when it is handed over, up to the round's end.
    MoveJournal::Subscription moves = MoveJournal::Subscribe([&](const MoveEvent& e) {
        if (e.move == Move::HandOver && !counted && e.seat >= 0 && e.seat < players) ++r.turns[static_cast<size_t>(e.seat)];
    });
    while (table_.InTable() && table_.engine.scenesLoaded() == loads) {
        if (eng::Time::time() - start > maxRoundSeconds) {
            PlayerControl* pc = table_.PC();
            return "the round did not end within " + std::to_string(static_cast<int>(maxRoundSeconds)) +
                   " s of game time (the human's turn: " + (pc ? Game::HumanState(*pc) : std::string("?")) + ")";
        }
        if (beforeFrame) beforeFrame();
        table_.Frame();
        ++frames;
        // Cleared before the new frame is judged, so the pointer lasts for one afterFrame call and
        // is gone before results is cleared or grows and moves its elements.
        justCounted = nullptr;
        // A frame that ends the scene is not shown to afterFrame, and the table is not read after
        // it.
        if (!table_.InTable() || table_.engine.scenesLoaded() != loads) break;
        GameMaster* gm = table_.GM();
        GameInfo* info = table_.Info();
        if (!counted && gm && info) {
            const std::vector<std::string>* list = info->RoundList(info->Round);
            // Counted when the cards are turned up (after the moves still under way landed).
            const bool shown = !gm->ScoreText.empty() && gm->ScoreText[0]->gameObject->activeSelf();
            if (list && static_cast<int>(list->size()) >= players && shown) {
                counted = true;
                for (int s = 0; s < players; ++s) r.scores.push_back(GameInfo::ScoreValue((*list)[static_cast<size_t>(s)]));
                // The human first, then the bots in BC order, so that totals line up with the
                // scores seat by seat.
                r.totals.push_back(RevealedTotal(gm->PC->Cards));
                for (BotController* bot : gm->BC) r.totals.push_back(RevealedTotal(bot->Cards));
                // Cards left in the deck mean that a call ended the round.
                r.byScrow = !gm->Cards.empty();
                r.seconds = eng::Time::time() - start;
                if (!keepAll) results.clear();
                results.push_back(r);
                ++roundsCounted;
                justCounted = &results.back();
            }
        }
        if (afterFrame) {
            const double before = eng::Time::time();
            const std::string fault = afterFrame();
            if (!fault.empty()) return fault;
            if (rebuilt_) {
                // The rebuild's game time is not the round's.
                rebuilt_ = false;
                // If afterFrame took the clock from 100 to 140, start moves on by 40, which keeps
                // the rebuild out of both the time limit and the round's seconds. The new load
                // number stops the loop from taking the reload for the round's end.
                start += eng::Time::time() - before;
                loads = table_.engine.scenesLoaded();
                if (!table_.InTable()) break;
            }
        }
        PassQuietFrames(start, maxRoundSeconds);
    }
    justCounted = nullptr;
    if (!counted) return "the table scene ended without counting the round";
    return "";
}

std::string MatchRunner::Play(int rounds, const std::function<void()>& beforeFrame,
                              const std::function<std::string()>& afterFrame, double maxRoundSeconds) {
    for (int n = 0; n < rounds; ++n) {
        // Set before ToTable, so a table that cannot be reached is charged to the round it was
        // wanted for.
        failedRound = n + 1;
        std::string fault = ToTable();
        if (fault.empty()) fault = PlayRound(beforeFrame, afterFrame, maxRoundSeconds);
        if (!fault.empty()) return fault;
    }
    failedRound = 0;
    // The score screen fills itself in its first frame.
    if (table_.SceneName() == names::scene::kScore) {
        table_.Frame();
        ++frames;
    }
    return "";
}

} // namespace tools
