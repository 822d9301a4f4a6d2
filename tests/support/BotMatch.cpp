#include "BotMatch.h"

#include <algorithm>

#include "CardID.h"
#include "CardPlaces.h"
#include "HumanTable.h"
#include "TableRules.h"
#include "platform/time/Time.h"

const char* BotMatch::Name(Turn t) {
    switch (t) {
    case Turn::KeepOrDiscard: return "keep or discard";
    case Turn::Swap: return "swap";
    case Turn::Look: return "look";
    case Turn::Throw: return "throw";
    case Turn::Scrow: return "scrow call";
    case Turn::RoundEnd: return "round end";
    }
    return "?";
}

BotMatch::BotMatch(int players, uint64_t seed) : players_(players), human_(seed * 7919 + 17) {
    eng::Random::Seed(seed);
    random = nullptr;  // the scripted source is gone; the game's picks follow the seed
}

namespace {
// How long a bot's turn lasts from its decision to its hand-over, and how much longer a swap
// may take for its glides.
double Duration(BotMatch::Turn t) {
    switch (t) {
    case BotMatch::Turn::KeepOrDiscard: return 2.0;
    case BotMatch::Turn::Swap: return 3.0;
    case BotMatch::Turn::Look: return 3.0;
    case BotMatch::Turn::Throw: return 5.0;
    default: return 0.0;
    }
}
}  // namespace

bool BotMatch::PlayRound(double maxSeconds) {
    if (!InTable()) {
        faults.push_back("no table scene is loaded");
        return false;
    }
    watch_.assign(GM()->BC.size(), BotWatch{});
    placeFault_ = false;
    // Some rounds the human never calls, so that the deck runs out.
    scrowAfter_ = human_.Below(4) == 0 ? 1000 : 3 + human_.Below(12);
    humanTurns_ = 0;
    const double end = eng::Time::time() + maxSeconds;
    while (InTable()) {
        if (eng::Time::time() > end) {
            faults.push_back("the round did not end; the human's turn is " + HumanTable::TurnState(*PC()));
            return false;
        }
        HumanActs();
        Step();
    }
    for (size_t b = 0; b < watch_.size(); ++b)
        if (watch_[b].moving && watch_[b].turn != Turn::RoundEnd)
            faults.push_back("Bot" + std::to_string(b + 1) + "'s " + Name(watch_[b].turn) + " never handed over");
    return SceneName() == "ScoreScene";
}

bool BotMatch::PlayMatch() {
    StartTable(players_);
    for (int r = 0; r < 4; ++r) {
        if (!RunUntil([this] { return InTable(); }, 5.0)) {
            faults.push_back("round " + std::to_string(r + 1) + " did not start");
            return false;
        }
        if (!PlayRound()) return false;
        if (r < 3) {
            // The score screen's controls come up with the scene.
            Frame();
            PressButton("Next round");
        }
    }
    return true;
}

// One frame, with the card-place check and the bots' turns timed.
void BotMatch::Step() {
    GameMaster* gm = GM();
    const bool table = InTable() && gm;
    const bool revealed = table && !gm->ScoreText.empty() && gm->ScoreText[0]->gameObject->activeSelf();
    if (table) {
        for (size_t b = 0; b < watch_.size(); ++b) {
            watch_[b].sign = gm->BotGreenSign[b]->activeSelf();
            watch_[b].winner = gm->BC[b]->winner;
            watch_[b].handOvers = MovesOf(Move::HandOver, static_cast<int>(b) + 1);
        }
    }
    Frame();
    if (!table || !InTable() || GM() != gm) return;

    const std::string fault = CheckCardPlaces(*gm);
    if (!fault.empty() && !placeFault_) {
        // The first one, with what everybody was doing.
        placeFault_ = true;
        faults.push_back(fault + " (at " + std::to_string(eng::Time::time()) + " s) " + Context());
    }

    const double now = eng::Time::time();
    for (size_t b = 0; b < watch_.size(); ++b) {
        BotWatch& w = watch_[b];
        BotController* bot = gm->BC[b];
        const std::string& name = bot->gameObject->name;
        // The caller's turn that ends the round lights its sign and puts it out with the
        // reveal in the same frame.
        if (!w.sign && w.winner && !revealed && gm->ScoreText[0]->gameObject->activeSelf() && !w.moving) {
            turns[Turn::RoundEnd] += 1;
            continue;
        }
        if (!w.sign && gm->BotGreenSign[b]->activeSelf()) {
            if (w.moving) faults.push_back(name + " decided again before its " + Name(w.turn) + " handed over");
            w.moving = true;
            w.decidedAt = now;
            if (w.winner)
                w.turn = Turn::RoundEnd;
            else if (bot->winner)
                w.turn = Turn::Scrow;
            else if (bot->FirstCard)
                w.turn = Turn::Swap;
            else if (bot->removedCard)
                w.turn = Turn::Throw;
            else if (table::IdOf(bot->WatingCart) == 12)
                w.turn = Turn::Look;
            else
                w.turn = Turn::KeepOrDiscard;
            turns[w.turn] += 1;
        }
        const int handOvers = MovesOf(Move::HandOver, static_cast<int>(b) + 1);
        if (handOvers > w.handOvers) {
            if (!w.moving) {
                faults.push_back(name + " handed over out of turn");
                continue;
            }
            w.moving = false;
            const double took = now - w.decidedAt;
            const double want = Duration(w.turn);
            const double slack = 2 * kFrame + 1e-6;
            // A swap lasts 3 s plus its glides; the others are on the clock to the frame, so
            // a late keep or throw glide (which would hold the hand-over) shows up here.
            const bool ok = w.turn == Turn::Swap ? took >= want - 1e-6 && took < want + 2.5
                                                 : took >= want - 1e-6 && took < want + slack;
            if (!ok)
                faults.push_back(name + "'s " + Name(w.turn) + " handed over after " + std::to_string(took) + " s");
            if (bot->TakeIt || bot->remove || bot->PassOrNot || bot->FirstCard || bot->ScondCard)
                faults.push_back(name + "'s " + Name(w.turn) + " handed over with a move still running");
        }
    }
}

std::string BotMatch::Context() const {
    std::string s = "human: " + HumanTable::TurnState(*PC()) + " (last tapped in " + lastHuman_ + ")";
    for (BotController* bot : GM()->BC) {
        s += "; " + bot->gameObject->name + ":";
        if (bot->TakeIt) s += " TakeIt";
        if (bot->TakeInGround) s += " TakeInGround";
        if (bot->PassOrNot) s += " PassOrNot";
        if (bot->remove) s += " remove";
        if (bot->FirstCard) s += " FirstCard";
        if (bot->ScondCard) s += " ScondCard";
        s += " " + std::to_string(engine.SequencesOf(bot)) + " seq";
    }
    const auto log = InfoLog();
    s += "; log:";
    for (size_t i = log.size() > 8 ? log.size() - 8 : 0; i < log.size(); ++i) s += " [" + log[i] + "]";
    return s;
}

void BotMatch::TapCard(const eng::GameObject* card) {
    if (card) input.TapObject(card);
}

const eng::GameObject* BotMatch::RandomOwn() {
    std::vector<eng::GameObject*> own;
    for (auto* c : PC()->Cards)
        if (c) own.push_back(c);
    if (own.empty()) return nullptr;
    return own[static_cast<size_t>(human_.Below(static_cast<int>(own.size())))];
}

const eng::GameObject* BotMatch::RandomBotCard() {
    std::vector<eng::GameObject*> cards;
    for (auto* bot : GM()->BC)
        for (auto* c : bot->Cards)
            if (c) cards.push_back(c);
    if (cards.empty()) return nullptr;
    return cards[static_cast<size_t>(human_.Below(static_cast<int>(cards.size())))];
}

// The human's next tap, if the turn waits for one. The tap goes down in the next frame.
void BotMatch::HumanActs() {
    if (!InTable() || !input.Empty()) return;
    PlayerControl* pc = PC();
    GameMaster* gm = GM();
    const HumanTable::Turn turn = HumanTable::TurnOf(*pc);
    const std::string state = HumanTable::TurnState(*pc);
    if (turn.state == HumanTurn::Invalid) {
        if (faults.empty() || faults.back() != state) faults.push_back("human: " + state);
        return;
    }
    // A few idle frames between taps, as a person would take (a held card too: its keep
    // then starts from where its clip holds it up, which the hand volumes must allow for).
    if (human_.Below(4) != 0) return;
    const int roll = human_.Below(100);
    lastHuman_ = state;
    if (turn.state == HumanTurn::Open) {
        humanTurns_ = MovesOf(Move::HandOver, 0);
        if (humanTurns_ >= scrowAfter_ && !pc->PlayerScrowed) {
            // Open the panel, give it a moment to uncover its button, then make the call.
            input.TapObject(Find(names::object::kScrowPanel));
            for (int f = 0; f < 20; ++f) input.Idle();
            input.TapObject(Find(names::object::kScrowButton));
        } else if (gm->LastCard && roll < 10) {
            TapCard(RandomOwn());  // a basra
        } else if (gm->LastCard && table::IdOf(gm->LastCard) <= 4 && roll < 70) {
            TapCard(gm->LastCard);
        } else {
            input.TapObject(Find(names::object::kDeck));
        }
    } else if (turn.state == HumanTurn::Drawn) {
        const eng::GameObject* own = RandomOwn();
        if (own && table::IdOf(pc->WatingCart) <= 5 && roll < 85)
            TapCard(own);
        else
            input.TapObject(pc->PassCard);
    } else if (turn.state == HumanTurn::Picked) {
        if (roll < 10)
            input.TapNothing();
        else
            TapCard(RandomOwn());
    } else if (turn.state == HumanTurn::Prompt) {
        eng::Button* b = FindButton(roll < 50 ? "Yes" : "No");
        if (b) input.TapButton(b);
    } else if (turn.WantsOwnCard()) {
        TapCard(RandomOwn());
    } else if (turn.WantsBotCard()) {
        TapCard(RandomBotCard());
    } else if (turn.state == HumanTurn::LookAll) {
        std::vector<eng::GameObject*> open;
        auto add = [&open](const std::vector<eng::GameObject*>& hand) {
            for (auto* c : hand)
                if (c && c->GetComponent<CardID>()->CanPlip) open.push_back(c);
        };
        add(pc->Cards);
        for (auto* bot : gm->BC) add(bot->Cards);
        if (!open.empty()) TapCard(open[static_cast<size_t>(human_.Below(static_cast<int>(open.size())))]);
    }
}
