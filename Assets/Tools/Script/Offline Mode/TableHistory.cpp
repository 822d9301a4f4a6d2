#include "TableHistory.h"

#include <algorithm>

#include "BotController.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "PlayerControl.h"
#include "TablePlumbing.h"

namespace {

std::string Ordinal(int n) {
    static const char* const kNames[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth"};
    if (n >= 0 && n < 8) return kNames[n];
    return std::to_string(n + 1) + "th";
}

const std::vector<eng::GameObject*>* MarkersOf(const GameMaster& gm, int seat) {
    if (seat == 0) return gm.PC ? &gm.PC->CartPostion : nullptr;
    if (seat >= 1 && seat <= static_cast<int>(gm.BC.size())) return &gm.BC[static_cast<size_t>(seat - 1)]->CartPostion;
    return nullptr;
}

const std::vector<eng::GameObject*>* HandOf(const GameMaster& gm, int seat) {
    if (seat == 0) return gm.PC ? &gm.PC->Cards : nullptr;
    // Bots sit at seats 1 and up but are stored from 0, so seat 3 reads BC[2]. Seat -1, the table
    // itself, falls through to null.
    if (seat >= 1 && seat <= static_cast<int>(gm.BC.size())) return &gm.BC[static_cast<size_t>(seat - 1)]->Cards;
    return nullptr;
}

// The slot of the first of the cards that seat `seat` holds, -1 if none: a move is told while
// its cards may be on their way, so either the card leaving a slot or the one coming in says
// which slot it is.
int SlotOf(const GameMaster& gm, int seat, const eng::GameObject* a, const eng::GameObject* b = nullptr) {
    const auto* hand = HandOf(gm, seat);
    if (!hand) return -1;
    // The order of a and b matters only if the hand holds both: the first one found gives the
    // slot.
    for (const eng::GameObject* c : {a, b}) {
        if (!c) continue;
        const int i = table::IndexIn(*hand, c);
        if (i >= 0) return i;
    }
    return -1;
}

std::string Who(int seat) { return seat == 0 ? "You" : match::SeatName(seat); }

// Where a slot's card lies as the human sees the table: "second card from the left" along a
// row across the picture, "first card from the top" down a row at the side; counted over the
// entries that hold a card (and the slot itself), by where their markers lie.
std::string PlaceOf(const GameMaster& gm, int seat, int slot) {
    const auto* hand = HandOf(gm, seat);
    const auto* markers = MarkersOf(gm, seat);
    if (!hand || !markers || slot < 0 || slot >= static_cast<int>(markers->size())) return "card";
    std::vector<glm::vec3> at;
    for (size_t i = 0; i < hand->size() && i < markers->size(); ++i)
        if ((*hand)[i] || static_cast<int>(i) == slot) at.push_back((*markers)[i]->transform.position());
    glm::vec3 lo = at.front(), hi = at.front();
    for (const glm::vec3& p : at) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const bool across = hi.x - lo.x >= hi.z - lo.z; // the human sits at +Z, looking toward -Z
    const glm::vec3 mine = (*markers)[static_cast<size_t>(slot)]->transform.position();
    int before = 0;
    for (const glm::vec3& p : at)
        if (across ? p.x < mine.x : p.z < mine.z) ++before;
    return Ordinal(before) + (across ? " card from the left" : " card from the top");
}

// "your second card from the left", "its first card from the top", "Bot 3's second card from
// the left" (a card of `owner`'s as `mover` says it, placed as the human sees it).
std::string CardOf(const GameMaster& gm, int mover, int owner, int slot) {
    std::string whose = owner == 0 ? "your" : owner == mover ? "its" : match::SeatName(owner) + "'s";
    return slot >= 0 ? whose + " " + PlaceOf(gm, owner, slot) : whose + " card";
}

std::string The(int id) { return "the " + std::to_string(id); }

} // namespace

void TableHistory::Start() {
    if (!GM) GM = table::FindGameMaster();
    for (const MoveEvent& e : MoveJournal::ThisRound()) Add(*GM, e);
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) {
        if (!GM) return;
        const size_t before = lines_.size();
        const std::string last = lines_.empty() ? std::string() : lines_.back();
        Add(*GM, e);
        if (lines_.size() != before || (!lines_.empty() && lines_.back() != last)) Show();
    });
    Show();
}

std::string TableHistory::LineFor(const GameMaster& gm, const MoveEvent& e) {
    const int s = e.seat;
    if (s < 0 || !HandOf(gm, s)) return e.move == Move::RoundEnd ? "The round is over: every hand is shown" : "";
    const std::string who = Who(s);
    switch (e.move) {
    case Move::Keep: {
        const std::string into = CardOf(gm, s, s, SlotOf(gm, s, e.other, e.card));
        if (e.fromPile) return who + " took " + The(e.cardId) + " from the pile as " + into;
        if (s == 0) return "You kept " + The(e.cardId) + " as " + into;
        return who + " drew a card and kept it as " + into;
    }
    case Move::Discard:
    case Move::PowerStarted: return DiscardLine(who, e);
    case Move::Swap: {
        const int mine = SlotOf(gm, s, e.card, e.other);
        const int theirs = SlotOf(gm, e.otherSeat, e.other, e.card);
        return who + " swapped " + CardOf(gm, s, s, mine) + " with " + CardOf(gm, s, e.otherSeat, theirs);
    }
    case Move::Look: return who + " looked at " + CardOf(gm, s, e.otherSeat, SlotOf(gm, e.otherSeat, e.card));
    case Move::Throw: return who + " threw away " + (s == 0 ? "your " : "its ") + std::to_string(e.cardId);
    case Move::BasraRight: return who + " made a basra: " + (s == 0 ? "your " : "its ") + std::to_string(e.cardId) + " is gone";
    case Move::BasraWrong:
        return "Wrong basra: " + The(e.otherId) + " joined " + (s == 0 ? "your" : match::SeatName(s) + "'s") + " hand";
    case Move::ScrowCall: return who + " called scrow";
    case Move::Draw:
    case Move::TakePile:
    case Move::PutBack:
    case Move::PowerEnded:
    case Move::HandOver:
    case Move::RoundEnd: break;
    }
    return {};
}

std::string TableHistory::DiscardLine(const std::string& who, const MoveEvent& e) {
    // The discard alone says only the card: its power is told when it starts (in the same
    // step), as a card with a power may be only discarded (a 13 with no card known to throw).
    const bool starts = e.move == Move::PowerStarted;
    switch (e.power) {
    case table::Power::Swap: return who + " discarded an 11" + (starts ? ": a swap" : "");
    // (Short: the caption's two lines hold it on a narrow screen in the larger words; the
    // look itself and the card thrown are told next.)
    case table::Power::LookAll: return who + " discarded a 12" + (starts ? ": a look round" : "");
    case table::Power::Throw: return who + " discarded a 13" + (starts ? ": a throw" : "");
    default: return starts ? std::string() : who + " discarded " + The(e.cardId);
    }
}

void TableHistory::Add(const GameMaster& gm, const MoveEvent& e) {
    std::string line = LineFor(gm, e);
    if (line.empty()) return;
    // A power's start tells the discard just listed again, with what it starts.
    if (e.move == Move::PowerStarted && !lines_.empty() && line.rfind(lines_.back(), 0) == 0) lines_.back() = std::move(line);
    else lines_.push_back(std::move(line));
}

void TableHistory::Toggle() {
    open_ = !open_;
    Show();
}

// The strip's letters are bold, a little wider than the plain ones a wrap reckons with.
constexpr float kBoldNarrowing = 0.55f / 0.6f;

void TableHistory::Show() {
    if (Strip) {
        const std::string label = open() ? "Moves this round (tap to close)"
                                  : lines_.empty() ? "Moves: none yet"
                                                   : "Last: " + lines_.back();
        // A long line goes on to a second line rather than shrink past reading (a seat's name
        // whole on one of them).
        const float size = std::max(Strip->fontSize, eng::Canvas::OnScreen().Units(eng::Canvas::kTextCss));
        Strip->label = eng::FitToWidth(match::NamesKeptTogether(label), (Strip->Placed().w - 12.0f) * kBoldNarrowing, size);
    }
    if (List) List->enabled = open_;
    for (size_t i = 0; i < Lines.size(); ++i)
        Lines[i]->text = open_ && i < lines_.size() ? lines_[lines_.size() - 1 - i] : "";
}
