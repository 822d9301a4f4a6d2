#include "OnlineTable.h"

#include <chrono>
#include <cstdlib>

#include "BotController.h"
#include "GameInfo.h"
#include "MatchResult.h"
#include "OnlineSession.h"
#include "OnlineWords.h"
#include "PauseMenu.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneKit.h"
#include "SceneNames.h"
#include "TableLooks.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

using eng::GameObject;
using eng::Log;

namespace {

constexpr int64_t kPollMicros = 50000; // how often a quiet window reads the server's lines

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The numbers after a line's verb (up to the first word that is none).
std::vector<int> Numbers(const std::vector<std::string>& w) {
    std::vector<int> n;
    for (size_t i = 1; i < w.size(); ++i) {
        int v = 0;
        if (!online::Digits(w[i], 6, v)) break;
        n.push_back(v);
    }
    return n;
}

// The index of seat `seat` among the hands a mover sees of the others (every seat but its own,
// in turn order from the human's).
int OtherIndex(int mover, int seat) { return seat < mover ? seat : seat - 1; }

} // namespace

Decision SeatFromServer::Decide(const BotView& view) const { return table_.DecideFor(seat_, view); }

int OnlineTable::LocalOf(int serverSeat) const { return ((serverSeat - me_) % players_ + players_) % players_; }
int OnlineTable::ServerOf(int localSeat) const { return (localSeat + me_) % players_; }

std::string OnlineTable::RefusalLine(const std::string& why) {
    std::string line = "The server refused that move: " + eng::Clip(why, 80);
    return line;
}

void OnlineTable::Start() {
    OnlineSession& session = OnlineSession::Get();
    players_ = session.seats == 4 ? 4 : 2;
    me_ = session.seat >= 0 && session.seat < players_ ? session.seat : 1;
    GM = table::FindGameMaster();
    if (GameObject* o = table::FindNamed(names::object::kHuman)) PC = o->GetComponent<PlayerControl>();
    if (!GM || !PC) return;
    GM->Driver = this;
    // The server takes a basra from the first seat only (its rules have the prompt and the
    // penalty); the answer waits for the server's judgement.
    PC->BasraOffered = me_ == 0;
    if (me_ == 0) PC->BasraJudge = [this](bool yes) { return AnswerBasra(yes); };
    GameInfo* info = GameInfo::Find();
    round_ = info ? info->Round + 1 : 1;
    // No card has a value until the server shows it.
    for (GameObject* t : GM->Cards) kit::SetCardValue(t, 0);
    std::vector<std::string> names(GM->BC.size() + 1);
    for (size_t b = 0; b < GM->BC.size(); ++b) {
        BotController* bot = GM->BC[b];
        seats_.push_back(std::make_shared<SeatFromServer>(*this, static_cast<int>(b) + 1));
        bot->policy = seats_.back().get();
        bot->memory = nullptr;
        // A place beyond the last slot, for a penalty card (the house may try a basra).
        const auto& slots = bot->CartPostion;
        if (slots.size() >= 2) {
            const glm::vec3 last = slots.back()->transform.position(), before = slots[slots.size() - 2]->transform.position();
            GameObject* spare = kit::Make(*gameObject->scene(), bot->gameObject->name + "Spare", last + (last - before),
                                          slots.back()->transform.eulerAngles());
            bot->CartPostion.push_back(spare);
        }
        // The seat's name, as its player chose it.
        const size_t server = static_cast<size_t>(ServerOf(static_cast<int>(b) + 1));
        if (GameObject* label = bot->gameObject->GetChild(0))
            if (auto* text = label->GetComponent<eng::TextMesh>())
                if (server < session.names.size() && !session.names[server].empty()) text->text = session.names[server];
        if (server < session.names.size()) names[b + 1] = session.names[server];
    }
    // The captions, the history, the status line and the score screen name them so too.
    match::SetSeatNames(names);
    // What another seat knows is not told to this one.
    for (SeatBadge* badge : gameObject->scene()->ComponentsOf<SeatBadge>()) badge->SaysKnown = false;
    // The server's match does not stand still for the pause panel.
    for (PauseMenu* pause : gameObject->scene()->ComponentsOf<PauseMenu>()) pause->StopsTime = false;
    moves = MoveJournal::Subscribe([this](const MoveEvent& e) { Heard(e); });
}

void OnlineTable::OnDestroy() {
    if (GM && GM->Driver == this) GM->Driver = nullptr;
    if (late_) table::TapFromAfar(false);
}

std::vector<GameObject*>* OnlineTable::HandOf(int seat) const {
    if (!GM) return nullptr;
    if (seat == 0) return PC ? &PC->Cards : nullptr;
    BotController* bot = BotAt(seat);
    return bot ? &bot->Cards : nullptr;
}

BotController* OnlineTable::BotAt(int seat) const {
    if (!GM || seat < 1 || seat > static_cast<int>(GM->BC.size())) return nullptr;
    return GM->BC[static_cast<size_t>(seat - 1)];
}

GameObject* OnlineTable::CardAt(int seat, int slot) const {
    const auto* hand = HandOf(seat);
    if (!hand || slot < 0 || slot >= static_cast<int>(hand->size())) return nullptr;
    return (*hand)[static_cast<size_t>(slot)];
}

int OnlineTable::SlotOf(int seat, const GameObject* card) const {
    // Where the card was at the frame's start: a card thrown leaves its hand as it is announced.
    if (seat >= 0 && seat < static_cast<int>(hands_.size())) {
        const int at = table::IndexIn(hands_[static_cast<size_t>(seat)], card);
        if (at >= 0) return at;
    }
    const auto* hand = HandOf(seat);
    return hand ? table::IndexIn(*hand, card) : -1;
}

void OnlineTable::Send(const std::string& words) {
    if (getenv("SCROW_ONLINE_TRACE")) Log::Info("online> " + words);
    const std::string failed = OnlineSession::Get().SendMove(words);
    if (!failed.empty()) Log::Error("online: the move \"" + words + "\" was not sent: " + failed);
}

void OnlineTable::Show(const std::string& text, double seconds) {
    said_ = text;
    saidUntil_ = Now() + seconds;
}

void OnlineTable::Update() {
    if (!GM || !PC) return;
    OnlineSession& session = OnlineSession::Get();
    session.Poll();
    while (!session.table.empty()) {
        const std::string& line = session.table.front();
        const std::vector<std::string> w = online::Words(line);
        // The next round's lines wait for the next round's table.
        if (!w.empty() && w[0] == "round" && begun_) break;
        const std::string taken = line;
        session.table.pop_front();
        Take(taken);
    }
    hands_.assign(static_cast<size_t>(players_), {});
    for (int s = 0; s < players_; ++s)
        if (const auto* hand = HandOf(s)) hands_[static_cast<size_t>(s)] = *hand;
    Follow();
    // The player's first two cards, as the server dealt them.
    for (size_t i = 0; i < dealtIds_.size() && i < 2 && i < GM->CloneCard.size(); ++i)
        if (table::IdOf(GM->CloneCard[i]) != dealtIds_[i]) kit::SetCardValue(GM->CloneCard[i], dealtIds_[i]);
    // The turn opens when the server asks for it; a drawn card is played once its value is in.
    if (PC->CanPlay && !asked_) {
        PC->CanPlay = false;
        holdTurn_ = true;
    }
    if (holdTurn_ && asked_) {
        PC->CanPlay = true;
        holdTurn_ = false;
    }
    if (PC->PassOrNot && PC->WatingCart && table::IdOf(PC->WatingCart) == 0) {
        PC->PassOrNot = false;
        holdDrawn_ = true;
    }
    if (holdDrawn_ && PC->WatingCart && table::IdOf(PC->WatingCart) != 0) {
        PC->PassOrNot = true;
        holdDrawn_ = false;
    }
    // The basra prompt opened on a card: the server opens its own.
    const bool prompt = PC->BasraMassege && PC->BasraMassege->activeSelf();
    if (prompt && !basraSent_) {
        Send("basra " + std::to_string(PC->BasraPosInMyCard));
        basraSent_ = true;
        basraAsked_ = false;
        asked_ = false;
    }
    if (!prompt && !basraHeld_ && basraAnswer_ < 0) basraSent_ = false;
    ShowState();
    // A window that sleeps while nothing moves wakes to read what the server sent.
    if (eng::Engine* engine = eng::Engine::Current()) engine->WakePictureAt(eng::Time::nowMicros() + kPollMicros);
}

void OnlineTable::ShowState() {
    if (!Line) return;
    const OnlineSession& session = OnlineSession::Get();
    std::string text;
    if (session.rejoining() || (!session.connected() && !session.problem.empty())) text = session.problem;
    else if (Now() < saidUntil_) text = said_;
    else if (waiting_ > 0) {
        const size_t server = static_cast<size_t>(ServerOf(waiting_));
        if (server < session.lobby.size() && session.lobby[server].kind == "player")
            text = (server < session.names.size() && !session.names[server].empty() ? session.names[server] : "A player") +
                   " is thinking...";
    }
    if (Line->text != text) Line->text = text;
}

void OnlineTable::Take(const std::string& line) {
    if (getenv("SCROW_ONLINE_TRACE")) Log::Info("online< " + line);
    const std::vector<std::string> w = online::Words(line);
    if (w.empty()) return;
    const std::string& verb = w[0];
    const std::vector<int> n = Numbers(w);
    if (verb == "round") {
        begun_ = true;
        if (!n.empty() && n[0] != round_) Log::Error("online: the server plays round " + w[1] + ", this table round " + std::to_string(round_));
        return;
    }
    if (verb == "ask" && w.size() >= 2 && w[1] == "basra") {
        basraAsked_ = true;
        if (basraAnswer_ >= 0) SendBasraAnswer();
        return;
    }
    if (verb == "ask") {
        // The turn again, with a yes still held: the server let the basra go (the local rules
        // then do the same).
        if (basraHeld_) ReleaseBasra(PC->BasraSame);
        asked_ = true;
        return;
    }
    if (verb == "taken") {
        asked_ = false;
        return;
    }
    if (verb == "late") {
        // The seat's time for the question ran out. At the basra prompt the server answered no.
        if (PC->BasraMassege && PC->BasraMassege->activeSelf()) {
            Show("Your time ran out: no basra", 4.0);
            basraHeld_ = false;
            basraAnswer_ = -1;
            releasing_ = true;
            PC->basra(false);
            releasing_ = false;
            asked_ = false;
            return;
        }
        // Otherwise the server plays the rest of the turn; this table follows its lines.
        Show("Your time ran out: the table played your turn", 6.0);
        late_ = true;
        own_.clear();
        table::TapFromAfar(true);
        return;
    }
    if (verb == "refused") {
        const std::string why = line.size() > 8 ? line.substr(8) : std::string();
        Log::Error("online: refused: " + why);
        Show(RefusalLine(why), 4.0);
        return;
    }
    if (verb == "reveal" && !n.empty()) {
        if (reveal_.empty()) reveal_.assign(static_cast<size_t>(players_), {});
        const int seat = LocalOf(n[0]);
        reveal_[static_cast<size_t>(seat)].assign(n.begin() + 1, n.end());
        reveal_[static_cast<size_t>(seat)].push_back(-1); // marks the seat as revealed
        return;
    }
    if (verb == "scores" && n.size() == static_cast<size_t>(players_) + 1) {
        if (n[0] == round_) Scores(std::vector<int>(n.begin() + 1, n.end()));
        return;
    }
    if (verb == "dealt" && n.size() >= 2) {
        if (n[0] == me_) dealtIds_.assign(n.begin() + 2, n.end());
        dealt_ = true;
        return;
    }
    if (verb == "thinking" || verb == "round-end" || verb == "match-over" || verb == "name" || verb == "started") return;
    if (n.empty() || n[0] < 0 || n[0] >= players_) return;
    if (n[0] == me_ && late_) {
        own_.push_back(w);
        return;
    }
    if (n[0] == me_) return TakeOwn(w, n);
    // A line of another seat's move: it is carried out once the whole move is in.
    const int seat = LocalOf(n[0]);
    if (moves_.empty() || moves_.back().complete || moves_.back().seat != seat) {
        if (!moves_.empty() && !moves_.back().complete)
            Log::Error("online: a move of seat " + std::to_string(ServerOf(moves_.back().seat)) + " broke off");
        moves_.push_back(ServerMove{seat, {}, false, 0});
    }
    moves_.back().lines.push_back(w);
    if (verb == "hand-over") moves_.back().complete = true;
}

// The player's own move as the server carried it out: what it showed this seat.
void OnlineTable::TakeOwn(const std::vector<std::string>& w, const std::vector<int>& n) {
    const std::string& verb = w[0];
    if ((verb == "basra-right" || verb == "basra-wrong") && n.size() >= 3 && basraHeld_) {
        kit::SetCardValue(PC->BasraCardRemove, n[2]);
        ReleaseBasra(verb == "basra-right");
        return;
    }
    if (verb == "draw" && n.size() == 2 && PC->WatingCart) kit::SetCardValue(PC->WatingCart, n[1]);
    else if (verb == "look" && n.size() == 4) {
        GameObject* card = CardAt(LocalOf(n[1]), n[2]);
        const bool news = table::IdOf(card) != n[3];
        kit::SetCardValue(card, n[3]);
        // Shown once more, now with its face.
        if (card && news) table::PlayClip(card, names::clip::kLook);
    } else if (verb == "keep" && n.size() >= 3 && replaced_) {
        kit::SetCardValue(replaced_, n[2]);
        replaced_ = nullptr;
    } else if (verb == "throw" && n.size() == 3 && thrown_) {
        kit::SetCardValue(thrown_, n[2]);
        thrown_ = nullptr;
    }
}

// The rest of a turn the server played for the player, line by line: each line's tap once
// the turn stands where that tap is taken, a few frames apart as a hand's would be.
void OnlineTable::Follow() {
    if (!late_) return;
    asked_ = true; // the turn opens for the taps from afar
    const int64_t frame = eng::Time::frameCount();
    if (own_.empty() || frame < tappedAt_ + 3) return;
    const std::vector<std::string>& w = own_.front();
    const std::vector<int> n = Numbers(w);
    const std::string& verb = w[0];
    auto tap = [&](GameObject* o) {
        if (!o) return;
        table::TapFromAfar(true, o);
        tappedAt_ = frame;
    };
    auto next = [&] { own_.pop_front(); };
    const bool drawn = PC->PassOrNot || holdDrawn_;
    if (verb == "draw" && n.size() == 2) {
        if (drawn && PC->WatingCart) {
            kit::SetCardValue(PC->WatingCart, n[1]);
            next();
        } else if (PC->CanPlay) tap(GM->InLand);
    } else if (verb == "take-pile") {
        if (PC->TakeInGround) next();
        else if (PC->CanPlay) tap(GM->LastCard);
    } else if (verb == "keep" && n.size() >= 3) {
        if (drawn || PC->TakeInGround) {
            GameObject* card = CardAt(0, n[1]);
            kit::SetCardValue(card, n[2]);
            tap(card);
            next();
        }
    } else if (verb == "discard" && n.size() == 2) {
        if (drawn) {
            kit::SetCardValue(PC->WatingCart, n[1]);
            tap(PC->PassCard);
            next();
        }
    } else if (verb == "look" && n.size() >= 3) {
        if (PC->lookInYourCart || PC->lookInAnotherCard || PC->look) {
            GameObject* card = CardAt(LocalOf(n[1]), n[2]);
            if (n.size() == 4) kit::SetCardValue(card, n[3]);
            tap(card);
            next();
        }
    } else if (verb == "swap" && n.size() == 4) {
        if (PC->change && !PC->FirstCard) tap(CardAt(0, n[1]));
        else if (PC->change && !PC->ScondCard) {
            tap(CardAt(LocalOf(n[2]), n[3]));
            next();
        }
    } else if (verb == "throw" && n.size() == 3) {
        if (PC->remove) {
            GameObject* card = CardAt(0, n[1]);
            kit::SetCardValue(card, n[2]);
            tap(card);
            next();
        }
    } else if (verb == "scrow") {
        PlayerInfo* panel = PC->playerInfo;
        if (PC->PlayerScrowed) next();
        else if (panel && PC->CanPlay) tap(panel->open ? table::FindNamed(names::object::kScrowButton)
                                                       : table::FindNamed(names::object::kScrowPanel));
    } else if (verb == "hand-over") {
        if (HumanTurnOf(*PC) == HumanTurn::Waiting) {
            own_.clear();
            late_ = false;
            asked_ = false;
            power_ = table::Power::None;
            powerSent_ = false;
            table::TapFromAfar(false);
        }
    } else if (verb == "power" || verb == "power-end") {
        next();
    } else {
        Log::Error("online: a move of the player's the table cannot carry out: " + verb);
        next();
    }
}

void OnlineTable::Scores(const std::vector<int>& scores) {
    serverScores_.assign(static_cast<size_t>(players_), 0);
    for (int k = 0; k < players_; ++k) serverScores_[static_cast<size_t>(k)] = scores[static_cast<size_t>(ServerOf(k))];
    scored_ = true;
}

bool OnlineTable::HoldReveal() {
    if (reveal_.size() != static_cast<size_t>(players_)) return true;
    for (const auto& hand : reveal_)
        if (hand.empty()) return true;
    if (!revealed_) {
        revealed_ = true;
        for (int s = 0; s < players_; ++s) {
            const std::vector<int>& ids = reveal_[static_cast<size_t>(s)];
            const auto* hand = HandOf(s);
            if (!hand) continue;
            std::vector<GameObject*> cards;
            for (GameObject* c : *hand)
                if (c) cards.push_back(c);
            if (cards.size() + 1 != ids.size())
                Log::Error("online: seat " + std::to_string(ServerOf(s)) + " holds " + std::to_string(cards.size()) +
                           " cards here and " + std::to_string(ids.size() - 1) + " at the server");
            for (size_t i = 0; i < cards.size() && i + 1 < ids.size(); ++i) kit::SetCardValue(cards[i], ids[i]);
        }
    }
    return false;
}

bool OnlineTable::HoldScores() {
    if (!scored_) return true;
    // The server's scores are the round's.
    GameInfo* info = GameInfo::Find();
    std::vector<std::string>* list = info ? info->RoundList(round_ - 1) : nullptr;
    if (list && list->size() == serverScores_.size()) {
        for (size_t k = 0; k < list->size(); ++k) {
            const std::string server = std::to_string(serverScores_[k]);
            if ((*list)[k] != server)
                Log::Error("online: seat " + std::to_string(ServerOf(static_cast<int>(k))) + " scored " + (*list)[k] +
                           " here and " + server + " at the server");
            (*list)[k] = server;
        }
    }
    return false;
}

// ---- the player's moves, sent as they are made --------------------------------------------

bool OnlineTable::AnswerBasra(bool yes) {
    if (releasing_) return false; // the server has judged: the table's rules carry it out
    if (basraHeld_) return true;  // answered already: the server is judging it
    basraAnswer_ = yes ? 1 : 0;
    if (basraAsked_) SendBasraAnswer();
    if (!yes) return false; // no: the turn opens again (once the server asks for it)
    basraHeld_ = true;
    return true;
}

void OnlineTable::SendBasraAnswer() {
    const bool yes = basraAnswer_ == 1;
    Send(yes ? "basra yes" : "basra no");
    basraAnswer_ = -1;
    basraAsked_ = false;
    asked_ = false;
}

void OnlineTable::ReleaseBasra(bool right) {
    basraHeld_ = false;
    basraAnswer_ = -1;
    PC->BasraSame = right;
    releasing_ = true;
    PC->basra(true);
    releasing_ = false;
}

void OnlineTable::Heard(const MoveEvent& e) {
    // A turn the server played is not sent back to it.
    if (e.seat != 0 || late_) return;
    auto slot = [this](int seat, const GameObject* card) { return std::to_string(SlotOf(seat, card)); };
    switch (e.move) {
    case Move::Draw: Send("draw"); break;
    case Move::Keep:
        replaced_ = const_cast<GameObject*>(e.other);
        Send(std::string(e.fromPile ? "take-pile " : "keep ") + slot(0, e.other));
        break;
    case Move::Discard:
        power_ = e.power;
        powerSent_ = false;
        if (e.power == table::Power::None) Send("pass");
        if (e.power == table::Power::LookAll) lookAll_.assign(static_cast<size_t>(players_), -1);
        break;
    case Move::Look:
        if (power_ == table::Power::LookAll && e.otherSeat >= 0 && e.otherSeat < players_) {
            lookAll_[static_cast<size_t>(e.otherSeat)] = SlotOf(e.otherSeat, e.card);
            break;
        }
        if (powerSent_ || power_ == table::Power::None) break;
        if (power_ == table::Power::LookOwn) Send("look " + slot(0, e.card));
        else Send("look " + std::to_string(ServerOf(e.otherSeat)) + " " + slot(e.otherSeat, e.card));
        powerSent_ = true;
        break;
    case Move::Swap:
        Send("swap " + slot(0, e.card) + " " + std::to_string(ServerOf(e.otherSeat)) + " " + slot(e.otherSeat, e.other));
        powerSent_ = true;
        break;
    case Move::Throw:
        thrown_ = const_cast<GameObject*>(e.card);
        Send("throw " + slot(0, e.card));
        powerSent_ = true;
        break;
    case Move::ScrowCall: Send("scrow"); break;
    case Move::PowerEnded:
        if (power_ == table::Power::LookAll && !powerSent_) {
            // The cards looked at, one for each seat in the server's order ("-": none).
            std::string words = "look-all";
            for (int s = 0; s < players_; ++s) {
                const int at = lookAll_[static_cast<size_t>(LocalOf(s))];
                words += at >= 0 ? " " + std::to_string(at) : std::string(" -");
            }
            Send(words);
            powerSent_ = true;
        }
        [[fallthrough]];
    case Move::HandOver:
        // A power with nothing to use it on ends at once: the card was laid down unused.
        if (power_ != table::Power::None && !powerSent_) Send("pass");
        power_ = table::Power::None;
        powerSent_ = false;
        break;
    default: break;
    }
}

// ---- the other seats' moves, as the server's lines tell them ------------------------------

Decision OnlineTable::DecideFor(int seat, const BotView& view) {
    if (getenv("SCROW_ONLINE_TRACE") && waiting_ != seat)
        Log::Info("online: seat " + std::to_string(seat) + " asked, " + std::to_string(moves_.size()) + " moves in");
    if (view.called) return Decision::Of(Decision::Act::EndRound, -1, view.knowing);
    waiting_ = seat;
    auto wait = [&] { return Decision::Of(Decision::Act::Wait, -1, view.knowing); };
    if (moves_.empty() || !moves_.front().complete) return wait();
    ServerMove& m = moves_.front();
    if (m.seat != seat) {
        Log::Error("online: the server's next move is seat " + std::to_string(ServerOf(m.seat)) + "'s, the table waits for seat " +
                   std::to_string(ServerOf(seat)) + "'s");
        moves_.pop_front();
        return wait();
    }
    BotController* bot = BotAt(seat);
    const auto& lines = m.lines;
    auto done = [&](Decision d) {
        moves_.pop_front();
        waiting_ = -1;
        return d;
    };
    auto of = [&](Decision::Act act, int slot) { return Decision::Of(act, slot, view.knowing); };
    // The line of `verb` from the carry-out's place on (null: none).
    auto find = [&](const char* verb) -> const std::vector<std::string>* {
        for (size_t i = m.next; i < lines.size(); ++i)
            if (lines[i][0] == verb) return &lines[i];
        return nullptr;
    };
    // A pile top lifted and put back is no move.
    while (m.next + 1 < lines.size() && lines[m.next][0] == "take-pile" && lines[m.next + 1][0] == "put-back") m.next += 2;
    if (m.next >= lines.size()) return done(of(Decision::Act::Discard, -1));
    const std::vector<std::string>& first = lines[m.next];
    const std::vector<int> n = Numbers(first);
    const std::string& verb = first[0];
    if (verb == "draw") {
        m.next += 1;
        return of(Decision::Act::Draw, -1); // asked again once the card is drawn
    }
    if (verb == "scrow") return done(of(Decision::Act::Scrow, -1));
    if ((verb == "basra-right" || verb == "basra-wrong") && n.size() >= 3) {
        kit::SetCardValue(CardAt(seat, n[1]), n[2]);
        return done(of(verb == "basra-right" ? Decision::Act::Basra : Decision::Act::WrongBasra, n[1]));
    }
    if (verb == "take-pile") {
        const auto* keep = find("keep");
        const std::vector<int> k = keep ? Numbers(*keep) : std::vector<int>{};
        if (k.size() < 3) return done(of(Decision::Act::Discard, -1));
        kit::SetCardValue(CardAt(seat, k[1]), k[2]);
        return done(of(Decision::Act::TakePile, k[1]));
    }
    if (verb == "keep" && n.size() >= 3) {
        kit::SetCardValue(CardAt(seat, n[1]), n[2]);
        return done(of(Decision::Act::Keep, n[1]));
    }
    if (verb != "discard" || n.size() < 2) {
        Log::Error("online: a move the table cannot carry out: " + verb);
        return done(of(Decision::Act::Discard, -1));
    }
    // The drawn card goes to the pile, face up, with its power.
    kit::SetCardValue(bot->WatingCart, n[1]);
    auto slotOf = [&](const std::vector<std::string>* line, size_t at) {
        const std::vector<int> k = line ? Numbers(*line) : std::vector<int>{};
        return at < k.size() ? k[at] : -1;
    };
    switch (table::PowerOf(n[1])) {
    case table::Power::None: break;
    case table::Power::LookOwn:
        if (const auto* look = find("look")) return done(of(Decision::Act::LookOwn, slotOf(look, 2)));
        break;
    case table::Power::LookOther:
        if (const auto* look = find("look")) {
            Decision d = of(Decision::Act::LookOther, -1);
            d.takeFrom = OtherIndex(seat, LocalOf(slotOf(look, 1)));
            d.takeSlot = slotOf(look, 2);
            return done(d);
        }
        break;
    case table::Power::Swap:
        if (const auto* swap = find("swap")) {
            Decision d = of(Decision::Act::Swap, slotOf(swap, 1));
            d.takeFrom = OtherIndex(seat, LocalOf(slotOf(swap, 2)));
            d.takeSlot = slotOf(swap, 3);
            return done(d);
        }
        break;
    case table::Power::LookAll: {
        Decision d = of(Decision::Act::LookAll, -1);
        d.lookAt.assign(static_cast<size_t>(players_ - 1), -1);
        for (size_t i = m.next; i < lines.size(); ++i) {
            if (lines[i][0] != "look") continue;
            const int at = LocalOf(slotOf(&lines[i], 1));
            if (at == seat) d.slot = slotOf(&lines[i], 2);
            else d.lookAt[static_cast<size_t>(OtherIndex(seat, at))] = slotOf(&lines[i], 2);
        }
        return done(d);
    }
    case table::Power::Throw:
        if (const auto* thrown = find("throw")) {
            kit::SetCardValue(CardAt(seat, slotOf(thrown, 1)), slotOf(thrown, 2));
            return done(of(Decision::Act::Throw, slotOf(thrown, 1)));
        }
        break;
    }
    return done(of(Decision::Act::Discard, -1));
}
