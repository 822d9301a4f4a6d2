#pragma once
// The table's journal of moves. Every move a player makes is announced here once, at the
// moment the player's component carries it out (PlayerControl for the human, BotController for
// a bot, GameMaster for the hand-over and the round end). Anything that wants to know what
// happened at the table -- the caption, a move history, a tutorial, the tools and the tests --
// subscribes instead of watching the players' fields from frame to frame.
//
// The log lines are not touched: the journal is an addition beside them.
//
// Using it:
//
//     class MyPanel : public eng::ComponentOf<MyPanel> {
//         MoveJournal::Subscription moves_;
//         void Start() override {
//             moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { ... });
//         }
//     };
//
// - A `Subscription` is a handle: the listener is called for every announced move as long as
//   the handle lives; destroying it (or `Reset()`) unsubscribes. A component keeps it as a
//   member, so it unsubscribes when its scene is unloaded; a tool or a test fixture that lives
//   across scene loads keeps one handle and hears every round.
// - Listeners run at once, on the frame thread, inside the step of the component that moved,
//   in the order they subscribed. They must not change the table. A listener may subscribe or
//   unsubscribe (itself or another) while it runs: a listener added then first hears the next
//   move, one removed then is not called again.
// - `ThisRound()` holds every move of the table scene that is loaded (from its first deal,
//   cleared when the next table scene starts), for readers that come late.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TableRules.h"

namespace eng {
class GameObject;
}

enum class Move {
    Draw,         // card: drawn from the deck
    TakePile,     // card: the pile top, lifted to keep
    PutBack,      // card: the lifted pile top, put back (the human's cancel)
    Keep,         // card: kept in the hand; other: the card it replaces (now on its way to the pile)
    Discard,      // card: laid on the pile from the hold (power: what it lets its player do)
    PowerStarted, // card: the discarded card; power: which
    PowerEnded,   // power: which (the power's last step is done)
    Swap,         // card: the mover's card given; other: the card taken, from `otherSeat`
    Look,         // card: the card looked at, in `otherSeat`'s hand
    Throw,        // card: the own card thrown onto the pile
    BasraRight,   // card: the own card that matched the pile top (other)
    BasraWrong,   // card: the own card that did not match; other: the pile top taken as a penalty
    ScrowCall,    // the mover made the scrow call
    HandOver,     // the mover's move is finished; the turn goes on
    RoundEnd,     // every hand is revealed and counted (seat: -1, the table)
};
// "Draw", "Take pile", "Put back", "Keep", "Discard", "Power started", "Power ended", "Swap",
// "Look", "Throw", "Basra right", "Basra wrong", "Scrow call", "Hand over", "Round end".
const char* NameOf(Move move);

struct MoveEvent {
    int seat = -1; // the mover: 0 the human, 1... the bots in turn order; -1 the table itself
    Move move = Move::Draw;
    // The cards the move concerns (see Move), with their IDs, kept because the objects do not
    // outlive their scene.
    const eng::GameObject* card = nullptr;
    int cardId = 0;
    const eng::GameObject* other = nullptr;
    int otherId = 0;
    int otherSeat = -1;                       // whose hand `other` (Swap) or `card` (Look) is in
    table::Power power = table::Power::None;  // Discard, PowerStarted, PowerEnded
    bool fromPile = false;                    // Keep: the kept card was the pile top
};

class MoveJournal {
public:
    using Listener = std::function<void(const MoveEvent&)>;

    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        // A copy is not subscribed: a component copied with its object (the scene copies
        // objects) subscribes for itself in its own Start.
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription& other) {
            if (this != &other) Reset();
            return *this;
        }
        ~Subscription() { Reset(); }
        void Reset(); // unsubscribes (nothing if already done)
        explicit operator bool() const { return id_ != 0; }

    private:
        friend class MoveJournal;
        explicit Subscription(uint64_t id) : id_(id) {}
        uint64_t id_ = 0;
    };

    [[nodiscard]] static Subscription Subscribe(Listener listener);
    // Records the move and tells every listener.
    static void Announce(const MoveEvent& event);
    // A new table scene starts: this round's record is emptied.
    static void NewRound();
    static const std::vector<MoveEvent>& ThisRound();
    // How many moves have been announced since the program started (it only grows).
    static uint64_t Announced();
};
