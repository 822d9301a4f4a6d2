#include "RoomTable.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "BotController.h"
#include "BotLevels.h"
#include "CardID.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "GameSettings.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "RoomMoves.h"
#include "SceneNames.h"
#include "TableJournal.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "ToolsAutoPlayer.h"
#include "ToolsGame.h"
#include "ToolsMatch.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

namespace room {

namespace {

// A seat whose player is elsewhere: until their move has come, the answer is "not yet". While
// the player is away, the room's level plays the seat.
class RemotePolicy final : public BotPolicy {
public:
    explicit RemotePolicy(const BotPolicy& fallback) : fallback_(fallback) {}

    Decision Decide(const BotView& v) const override {
        // The round's end after the seat's own call is the table's rule, not a choice.
        if (v.called) return Decision::Of(Decision::Act::EndRound, -1, v.knowing);
        if (away) return fallback_.Decide(v);
        if (late) {
            // Too late for this turn: the room's level plays the rest of it.
            const Decision d = fallback_.Decide(v);
            if (v.drawn != 0 || d.act != Decision::Act::Draw) late = false;
            asking = false;
            told = false;
            return d;
        }
        if (next) {
            const Decision d = *next;
            next.reset();
            asking = false;
            told = false;
            return d;
        }
        asking = true;
        view = v;
        return Decision::Of(Decision::Act::Wait, -1, v.knowing);
    }
    const char* Name() const override { return "Remote"; }
    bool Remembers() const override { return fallback_.Remembers(); }
    bool WantsChance() const override { return (away || late) && fallback_.WantsChance(); }

    bool away = false;
    mutable bool late = false;    // the turn's time ran out: the room's level plays the rest of it
    int prompt = -1;              // the first seat: the basra prompt stands on this slot
    mutable bool asking = false;  // it answered "not yet" and waits for the player
    mutable bool told = false;    // the player has been asked for this decision
    mutable BotView view;         // what the seat knew when it was asked
    mutable std::optional<Decision> next;

private:
    const BotPolicy& fallback_;
};

const char* PowerWord(table::Power p) {
    switch (p) {
    case table::Power::LookOwn: return "look-own";
    case table::Power::LookOther: return "look-other";
    case table::Power::Swap: return "swap";
    case table::Power::LookAll: return "look-all";
    case table::Power::Throw: return "throw";
    case table::Power::None: break;
    }
    return "none";
}

eng::GameObject* CardAt(const std::vector<eng::GameObject*>& hand, int slot) {
    return slot >= 0 && slot < static_cast<int>(hand.size()) ? hand[static_cast<size_t>(slot)] : nullptr;
}

bool Lookable(const eng::GameObject* c) {
    const CardID* id = c ? c->GetComponent<CardID>() : nullptr;
    return id && id->CanPlip;
}

// The first seat, the table's human place, held by a player from afar: it asks for a move
// where the turn waits for a person's (the turn open, a card drawn, the basra prompt) and
// carries the move out by the taps a person's hand would make, one a few frames apart.
class HumanSeat {
public:
    explicit HumanSeat(RemotePolicy& p) : p_(p) {}

    // Whether the seat is the player's this frame (else the house plays it).
    bool Playing() const { return !p_.away && !p_.late; }

    void NewRound() {
        plan_.reset();
        pause_ = 0;
        p_.asking = p_.told = false;
        p_.next.reset();
        p_.prompt = -1;
        p_.late = false;
    }

    void BeforeFrame(tools::Game& t) {
        PlayerControl* pc = t.PC();
        GameMaster* gm = t.GM();
        if (!pc || !gm) return;
        const HumanTurn state = HumanTurnOf(*pc);
        if (state == HumanTurn::Waiting) {
            plan_.reset();
            p_.asking = p_.told = false;
            p_.prompt = -1;
            p_.late = false;
            return;
        }
        if (!Playing()) {
            p_.asking = p_.told = false; // asked afresh once the player holds the seat again
            return;
        }
        const bool asks = state == HumanTurn::Open || state == HumanTurn::Drawn || state == HumanTurn::Prompt;
        // A plan is spent once its turn has moved on to the next question.
        if (plan_ && asks && state != from_) plan_.reset();
        if (!plan_) {
            if (!asks) return; // the table carries a move out by itself
            if (p_.next) {
                plan_ = *p_.next;
                p_.next.reset();
                p_.asking = p_.told = false;
                from_ = state;
                stuck_ = 0;
            } else {
                if (!p_.asking) Ask(t, state);
                return;
            }
        }
        if (!t.input.Empty()) return;
        if (pause_ > 0) {
            --pause_;
            return;
        }
        // A move the table does not take within a while (a control that cannot be hit) is left
        // to the house for the rest of the turn, so the table never stands still for good.
        if (++stuck_ > kStuckFrames) {
            plan_.reset();
            p_.late = true;
            return;
        }
        Act(t, state);
    }

    int64_t IdleFrames(const tools::Game& t) const {
        if (!t.InTable() || !t.PC() || !t.input.Empty()) return 0;
        if (HumanTurnOf(*t.PC()) == HumanTurn::Waiting) return std::numeric_limits<int64_t>::max();
        return plan_ ? pause_ : 0;
    }
    void FramesPassed(int64_t n) { pause_ -= static_cast<int>(std::min<int64_t>(n, pause_)); }

private:
    static constexpr int kPause = 6;            // frames between two taps
    static constexpr int kStuckFrames = 1200;   // 20 s of game time at 60 frames a second

    void Ask(tools::Game& t, HumanTurn state) {
        PlayerControl* pc = t.PC();
        GameMaster* gm = t.GM();
        BotView v;
        for (eng::GameObject* c : pc->Cards) v.hand.push_back(c ? BotView::kUnseen : 0);
        v.pileTop = gm->LastCard ? table::IdOf(gm->LastCard) : 0;
        v.drawn = state == HumanTurn::Drawn && pc->WatingCart ? table::IdOf(pc->WatingCart) : 0;
        for (BotController* bot : gm->BC) v.otherHands.push_back(static_cast<int>(bot->Cards.size()));
        p_.view = v;
        p_.prompt = state == HumanTurn::Prompt ? pc->BasraPosInMyCard : -1;
        p_.asking = true;
        p_.told = false;
    }

    bool Tap(tools::Game& t, const eng::GameObject* o) {
        if (!o || !t.TapObject(o)) return false;
        pause_ = kPause;
        return true;
    }
    bool Press(tools::Game& t, const char* label) {
        if (!t.PressButton(label)) return false;
        pause_ = kPause;
        return true;
    }

    void Act(tools::Game& t, HumanTurn state) {
        PlayerControl* pc = t.PC();
        GameMaster* gm = t.GM();
        const Decision& d = *plan_;
        auto other = [&](int from, int slot) {
            return from >= 0 && from < static_cast<int>(gm->BC.size()) ? CardAt(gm->BC[static_cast<size_t>(from)]->Cards, slot)
                                                                       : nullptr;
        };
        switch (state) {
        case HumanTurn::Open:
            if (d.act == Decision::Act::Draw) Tap(t, gm->InLand);
            else if (d.act == Decision::Act::TakePile) Tap(t, gm->LastCard);
            else if (d.act == Decision::Act::Basra) Tap(t, CardAt(pc->Cards, d.slot));
            else if (d.act == Decision::Act::Scrow) Scrow(t);
            break;
        case HumanTurn::Prompt: Press(t, d.act == Decision::Act::Basra ? "Yes" : "No"); break;
        case HumanTurn::Picked: Tap(t, CardAt(pc->Cards, d.slot)); break;
        case HumanTurn::Drawn:
            if (d.act == Decision::Act::Keep) Tap(t, CardAt(pc->Cards, d.slot));
            else Tap(t, pc->PassCard);
            break;
        case HumanTurn::LookOwn: Tap(t, CardAt(pc->Cards, d.slot)); break;
        case HumanTurn::LookOther: Tap(t, other(d.takeFrom, d.takeSlot)); break;
        case HumanTurn::Swap:
            if (!pc->FirstCard) Tap(t, CardAt(pc->Cards, d.slot));
            else if (!pc->ScondCard) Tap(t, other(d.takeFrom, d.takeSlot));
            break;
        case HumanTurn::LookAll: {
            // The card named for each hand while that hand still waits for its look, else the
            // first of that hand that may be looked at.
            std::vector<std::pair<const std::vector<eng::GameObject*>*, int>> hands = {{&pc->Cards, d.slot}};
            for (size_t b = 0; b < gm->BC.size(); ++b)
                hands.push_back({&gm->BC[b]->Cards, b < d.lookAt.size() ? d.lookAt[b] : -1});
            for (const auto& [hand, slot] : hands) {
                eng::GameObject* pick = CardAt(*hand, slot);
                if (!Lookable(pick)) {
                    pick = nullptr;
                    for (eng::GameObject* c : *hand)
                        if (Lookable(c)) {
                            pick = c;
                            break;
                        }
                }
                if (pick) {
                    Tap(t, pick);
                    break;
                }
            }
            break;
        }
        case HumanTurn::Throw:
            if (pc->remove) Tap(t, CardAt(pc->Cards, d.slot));
            break;
        default: break; // the table carries the rest out by itself
        }
    }

    // The call: the panel opens, its button comes up, the button is tapped.
    void Scrow(tools::Game& t) {
        eng::GameObject* button = t.Find(names::object::kScrowButton);
        if (tools::Game::HitsItself(button)) {
            Tap(t, button);
        } else if (scrowWait_ <= 0) {
            Tap(t, t.Find(names::object::kScrowPanel));
            scrowWait_ = 30;
        } else {
            --scrowWait_;
        }
    }

    RemotePolicy& p_;
    std::optional<Decision> plan_;
    HumanTurn from_ = HumanTurn::Waiting;
    int pause_ = 0;
    int stuck_ = 0;
    int scrowWait_ = 0;
};

class Table {
public:
    Table(const TableSetup& setup, TableIo& io) : setup_(setup), io_(io) {
        BotLevel level = BotLevel::Normal;
        botlevel::FromName(setup.level, level);
        level_ = &botlevel::PolicyFor(level);
        for (int s = 0; s < setup.players; ++s) {
            const bool remote = std::find(setup.remote.begin(), setup.remote.end(), s) != setup.remote.end();
            if (remote) policies_[s] = std::make_unique<RemotePolicy>(*level_);
        }
        if (RemotePolicy* first = Remote(0)) human_ = std::make_unique<HumanSeat>(*first);
    }

    std::string Play(std::vector<std::vector<int>>* scores) {
        // The services answer in the frame after they are asked, as in every headless run, so
        // the table's frames (and the record's) come out the same each time it is played.
        const bool lockstep = eng::MainThread::Lockstep();
        eng::MainThread::SetLockstep(true);
        struct Restore {
            bool on;
            ~Restore() { eng::MainThread::SetLockstep(on); }
        } restore{lockstep};
        eng::Log::SetEcho(false);
        eng::Log::SetKeep(200);
        eng::Random::Seed(setup_.seed);
        BotLevel level = BotLevel::Normal;
        botlevel::FromName(setup_.level, level);
        GameSettings::play().bots = level;
        tools::Game table;
        game_ = &table;
        tools::AutoPlayer house(setup_.seed);
        tools::MatchRunner match(table, setup_.players);
        match_ = &match;
        house.EnableFastForward(match, table);
        if (human_) {
            // The first seat's idle frames are the player's while they hold it, else the house's.
            match.idleFrames = [&] { return human_->Playing() ? human_->IdleFrames(table) : house.IdleFrames(table); };
            match.framesPassed = [&](int64_t n) {
                if (human_->Playing()) human_->FramesPassed(n);
                else house.FramesPassed(table, n);
            };
        }
        MoveJournal::Subscription moves = MoveJournal::Subscribe([this](const MoveEvent& e) { Tell(e); });
        start_ = std::chrono::steady_clock::now();
        std::string fault = match.Play(setup_.rounds, [&] {
            if (closed_) return;
            NewScene();
            if (table.InTable()) Snapshot();
            if (human_ && table.InTable()) human_->BeforeFrame(table);
            if (!human_ || !human_->Playing()) house.BeforeFrame(table);
            Pace();
            TakeInput();
        }, [&]() -> std::string {
            if (match.justCounted) Counted(*match.justCounted);
            return closed_ ? "the room was closed" : "";
        });
        if (fault.empty()) {
            std::vector<int> totals(static_cast<size_t>(setup_.players), 0);
            for (const auto& r : match.results)
                for (size_t s = 0; s < r.scores.size() && s < totals.size(); ++s) totals[s] += r.scores[s];
            std::string line = "match-over";
            for (int t : totals) line += " " + std::to_string(t);
            All(line);
            if (scores)
                for (const auto& r : match.results) scores->push_back(r.scores);
        }
        game_ = nullptr;
        return fault;
    }

private:
    RemotePolicy* Remote(int seat) const {
        auto it = policies_.find(seat);
        return it == policies_.end() ? nullptr : it->second.get();
    }
    bool IsRemote(int seat) const { return Remote(seat) != nullptr; }

    void To(int seat, const std::string& line) { io_.out(std::to_string(seat) + "|" + line); }
    void All(const std::string& line) {
        for (auto& [seat, p] : policies_) To(seat, line);
    }

    const std::vector<eng::GameObject*>* Hand(int seat) const {
        GameMaster* gm = game_->GM();
        if (!gm) return nullptr;
        if (seat == 0) return gm->PC ? &gm->PC->Cards : nullptr;
        if (seat >= 1 && seat <= static_cast<int>(gm->BC.size())) return &gm->BC[static_cast<size_t>(seat - 1)]->Cards;
        return nullptr;
    }
    // The slot a card is in, or was in at the frame's start (a card thrown or given leaves its
    // hand before the move is announced).
    std::string SlotOf(int seat, const eng::GameObject* card) const {
        const auto* hand = Hand(seat);
        int i = hand ? table::IndexIn(*hand, card) : -1;
        if (i < 0) {
            const auto it = lastSlot_.find(card);
            if (it != lastSlot_.end() && it->second.first == seat) i = it->second.second;
        }
        return i < 0 ? "?" : std::to_string(i);
    }
    // Where each card of a hand was at the frame's start (a bot takes a card it throws out of
    // its hand seconds before the throw is announced).
    void Snapshot() {
        for (int seat = 0; seat < setup_.players; ++seat)
            if (const auto* hand = Hand(seat))
                for (size_t i = 0; i < hand->size(); ++i)
                    if ((*hand)[i]) lastSlot_[(*hand)[i]] = {seat, static_cast<int>(i)};
    }
    std::map<const eng::GameObject*, std::pair<int, int>> lastSlot_;

    // A new table scene: every remote seat's bot takes its player's policy.
    void NewScene() {
        if (!game_->InTable() || game_->engine.scenesLoaded() == loads_) {
            if (game_->InTable()) Dealt();
            return;
        }
        loads_ = game_->engine.scenesLoaded();
        dealt_ = false;
        lastSlot_.clear();
        if (human_) human_->NewRound();
        GameMaster* gm = game_->GM();
        for (size_t b = 0; gm && b < gm->BC.size(); ++b)
            if (RemotePolicy* p = Remote(static_cast<int>(b) + 1)) {
                p->asking = false;
                p->told = false;
                p->next.reset();
                gm->BC[b]->policy = p;
            }
        GameInfo* info = game_->Info();
        All("round " + std::to_string(info ? info->Round + 1 : 0) + " " + std::to_string(setup_.players));
    }

    // The deal is done: each remote seat is shown its first two cards.
    void Dealt() {
        GameMaster* gm = game_->GM();
        if (dealt_ || !gm || !gm->GameStart) return;
        dealt_ = true;
        for (auto& [seat, p] : policies_) {
            const auto* hand = Hand(seat);
            if (!hand) continue;
            std::string line = "dealt " + std::to_string(seat) + " " + std::to_string(hand->size());
            // The first seat is shown its first two cards as the deal turns them up.
            const int knowing = seat == 0 ? 2 : gm->BC[static_cast<size_t>(seat - 1)]->CardsKnowing;
            for (int i = 0; i < knowing && i < static_cast<int>(hand->size()); ++i)
                line += " " + std::to_string(table::IdOf((*hand)[static_cast<size_t>(i)]));
            To(seat, line);
        }
    }

    // What each remote seat sees of a move.
    void Tell(const MoveEvent& e) {
        const std::string s = std::to_string(e.seat);
        const std::string card = std::to_string(e.cardId);
        for (auto& [v, p] : policies_) {
            const bool own = v == e.seat;
            std::string line;
            switch (e.move) {
            case Move::Draw: line = "draw " + s + (own ? " " + card : ""); break;
            case Move::TakePile: line = "take-pile " + s + " " + card; break;
            case Move::PutBack: line = "put-back " + s + " " + card; break;
            case Move::Keep:
                line = "keep " + s + " " + SlotOf(e.seat, e.other) + " " + std::to_string(e.otherId) +
                       (own || e.fromPile ? " " + card : "");
                break;
            case Move::Discard: line = "discard " + s + " " + card; break;
            case Move::PowerStarted: line = "power " + s + " " + PowerWord(e.power); break;
            case Move::PowerEnded: line = "power-end " + s + " " + PowerWord(e.power); break;
            case Move::Swap:
                line = "swap " + s + " " + SlotOf(e.seat, e.card) + " " + std::to_string(e.otherSeat) + " " +
                       SlotOf(e.otherSeat, e.other);
                break;
            case Move::Look:
                line = "look " + s + " " + std::to_string(e.otherSeat) + " " + SlotOf(e.otherSeat, e.card) +
                       (own ? " " + card : "");
                break;
            case Move::Throw: line = "throw " + s + " " + SlotOf(e.seat, e.card) + " " + card; break;
            case Move::BasraRight: line = "basra-right " + s + " " + SlotOf(e.seat, e.card) + " " + card; break;
            case Move::BasraWrong:
                line = "basra-wrong " + s + " " + SlotOf(e.seat, e.card) + " " + card + " " + std::to_string(e.otherId);
                break;
            case Move::ScrowCall: line = "scrow " + s; break;
            case Move::HandOver: line = "hand-over " + s; break;
            case Move::RoundEnd: line = "round-end"; break;
            }
            To(v, line);
            if (e.move == Move::RoundEnd) Reveal(v);
        }
    }

    void Reveal(int viewer) {
        for (int seat = 0; seat < setup_.players; ++seat) {
            const auto* hand = Hand(seat);
            if (!hand) continue;
            std::string line = "reveal " + std::to_string(seat);
            for (const eng::GameObject* c : *hand) line += " " + std::to_string(table::IdOf(c));
            To(viewer, line);
        }
    }

    void Counted(const tools::RoundResult& r) {
        std::string line = "scores " + std::to_string(match_->roundsCounted);
        for (int v : r.scores) line += " " + std::to_string(v);
        All(line);
    }

    // The table's game time runs with the wall clock when the room is paced.
    void Pace() {
        if (setup_.pace <= 0) return;
        const double ahead = eng::Time::time() - waited_;
        const auto due = start_ + std::chrono::duration<double>(ahead / setup_.pace);
        if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
    }

    // Lines waiting are taken; a seat asked to move waits for its player (the table stands
    // still meanwhile). A record's lines come first, each at the frame it was taken at.
    void TakeInput() {
        for (;;) {
            const bool asked = std::any_of(policies_.begin(), policies_.end(), [](const auto& sp) {
                return sp.second->asking && !sp.second->next && !sp.second->away;
            });
            if (replay_.empty() || (replay_.front().first > match_->frames && !asked)) break;
            const std::string line = replay_.front().second;
            replay_.erase(replay_.begin());
            Take(line, false);
        }
        for (;;) {
            RemotePolicy* waiting = nullptr;
            int waitingSeat = -1;
            for (auto& [seat, p] : policies_)
                if (p->asking && !p->next && !p->away) {
                    waiting = p.get();
                    waitingSeat = seat;
                }
            if (waiting && !waiting->told) {
                const BotView& v = waiting->view;
                To(waitingSeat, waiting->prompt >= 0 ? "ask basra " + std::to_string(waiting->prompt)
                                : v.drawn ? "ask drawn " + std::to_string(v.drawn)
                                          : "ask first " + std::to_string(v.pileTop));
                for (auto& [seat, p] : policies_)
                    if (seat != waitingSeat) To(seat, "thinking " + std::to_string(waitingSeat));
            }
            if (waiting) waiting->told = true;
            if (!waiting && !(io_.ready && io_.ready())) return;
            const auto blocked = std::chrono::steady_clock::now();
            std::string line;
            if (!io_.next(line)) {
                closed_ = true;
                return;
            }
            // Time spent waiting for a player is not table time.
            if (setup_.pace > 0) start_ += std::chrono::steady_clock::now() - blocked;
            Take(line, true);
        }
    }

    void Take(const std::string& line, bool record) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        int seat = -1;
        if (first == "late") {
            // The seat's time for this question ran out (the server's turn limit): at the basra
            // prompt the answer is no; otherwise the room's level plays the rest of the turn.
            in >> seat;
            RemotePolicy* p = Remote(seat);
            if (!p || !p->asking || p->next || p->away) return;
            if (p->prompt >= 0) {
                p->next = Decision::Of(kBasraNo, p->prompt, p->view.knowing);
                To(seat, "taken basra no");
            } else {
                p->late = true;
                p->asking = p->told = false; // the table goes on at once
            }
            To(seat, "late");
            if (record) Record(line);
            return;
        }
        if (first == "away" || first == "back") {
            in >> seat;
            if (RemotePolicy* p = Remote(seat)) {
                p->away = first == "away";
                if (!p->away) p->told = false; // asked again, now that the player is here
                if (record) Record(line);
            }
            return;
        }
        if (first.size() != 1 || first[0] < '0' || first[0] > '9') return;
        seat = first[0] - '0';
        RemotePolicy* p = Remote(seat);
        if (!p) return;
        std::string rest;
        std::getline(in, rest);
        if (!p->asking || p->next || p->away) {
            To(seat, "refused not your turn");
            return;
        }
        Decision d;
        Ask ask;
        ask.seat = seat;
        ask.view = p->view;
        ask.basra = seat == 0;
        ask.prompt = p->prompt;
        ask.othersHeld = HeldBy(seat);
        const std::string why = Judge(ask, rest, d);
        if (!why.empty()) {
            To(seat, "refused " + why);
            return;
        }
        p->next = d;
        // Taken: the seat hears so at once, before the table carries the move out at its pace.
        To(seat, "taken" + rest);
        if (record) Record(line);
    }

    // The other hands of `seat`, in turn order without it: which entries hold a card.
    std::vector<std::vector<bool>> HeldBy(int seat) const {
        std::vector<std::vector<bool>> out;
        for (int other = 0; other < setup_.players; ++other) {
            if (other == seat) continue;
            std::vector<bool> held;
            if (const auto* hand = Hand(other))
                for (const eng::GameObject* c : *hand) held.push_back(c != nullptr);
            out.push_back(held);
        }
        return out;
    }

    void Record(const std::string& line) {
        if (io_.record) io_.record(std::to_string(match_->frames) + " " + line);
    }

public:
    // Lines of a record to take again, each "FRAME LINE".
    std::string Resume(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            const size_t sp = l.find(' ');
            int64_t frame = -1;
            try {
                frame = sp == std::string::npos ? -1 : std::stoll(l.substr(0, sp));
            } catch (...) {
            }
            if (frame < 0) return "a record line without its frame: \"" + l.substr(0, 40) + "\"";
            replay_.emplace_back(frame, l.substr(sp + 1));
        }
        return "";
    }

private:
    std::vector<std::pair<int64_t, std::string>> replay_;

    const TableSetup& setup_;
    TableIo& io_;
    const BotPolicy* level_ = nullptr;
    std::map<int, std::unique_ptr<RemotePolicy>> policies_;
    std::unique_ptr<HumanSeat> human_; // the first seat, when a player holds it
    tools::Game* game_ = nullptr;
    tools::MatchRunner* match_ = nullptr;
    int loads_ = -1;
    bool dealt_ = false;
    bool closed_ = false;
    double waited_ = 0;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

std::string PlayTable(const TableSetup& setup, TableIo& io, std::vector<std::vector<int>>* scores,
                      const std::vector<std::string>& recorded) {
    Table table(setup, io);
    const std::string broken = table.Resume(recorded);
    if (!broken.empty()) return broken;
    return table.Play(scores);
}

std::string RecordHeader(const TableSetup& setup) {
    std::string remote;
    for (int s : setup.remote) remote += (remote.empty() ? "" : ",") + std::to_string(s);
    return "scrow-room 1\nseed " + std::to_string(setup.seed) + "\nplayers " + std::to_string(setup.players) +
           "\nlevel " + setup.level + "\nremote " + (remote.empty() ? "-" : remote) + "\nrounds " +
           std::to_string(setup.rounds) + "\n";
}

std::string ReadRecord(const std::string& text, TableSetup& setup, std::vector<std::string>& lines) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "scrow-room 1") return "not a room record (its first line is not \"scrow-room 1\")";
    auto field = [&](const char* name, std::string& value) -> bool {
        if (!std::getline(in, line)) return false;
        const std::string key = std::string(name) + " ";
        if (line.rfind(key, 0) != 0) return false;
        value = line.substr(key.size());
        return true;
    };
    std::string seed, players, level, remote, rounds;
    if (!field("seed", seed) || !field("players", players) || !field("level", level) || !field("remote", remote) ||
        !field("rounds", rounds))
        return "the record's header is broken (seed, players, level, remote, rounds)";
    try {
        setup.seed = std::stoull(seed);
        setup.players = std::stoi(players);
        setup.rounds = std::stoi(rounds);
    } catch (...) {
        return "the record's header has a number that is not one";
    }
    BotLevel l;
    if ((setup.players != 2 && setup.players != 4) || setup.rounds < 1 || setup.rounds > match::kRounds ||
        !botlevel::FromName(level, l))
        return "the record's header names no table this server plays";
    setup.level = level;
    setup.remote.clear();
    if (remote != "-") {
        std::istringstream r(remote);
        for (std::string s; std::getline(r, s, ',');) {
            if (s.size() != 1 || s[0] < '0' || s[0] - '0' >= setup.players) return "the record's remote seats are broken";
            setup.remote.push_back(s[0] - '0');
        }
    }
    lines.clear();
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return "";
}

} // namespace room
