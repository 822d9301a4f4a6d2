#pragma once
// The table of an online match: the table scene plays as it does offline (the same moves,
// clips, captions, history and marks), but the server deals, judges and scores.
//
// - The player's own seat is the table's human seat: their taps make the moves as ever, and
//   each move is sent to the server in its words (OnlineSession::SendMove); the turn opens only
//   when the server asks for it.
// - Every other seat (the house, bots, friends) is a bot seat whose policy (SeatFromServer)
//   waits until the server's lines hold that seat's whole move, then decides exactly that move;
//   the seat's component carries it out with the table's single carry-out per move.
// - Cards start with no value (0, a blank face); a card gets its value only when the server
//   shows it to this seat: the player's own draws and looks, cards laid face up, the reveal.
// - The round's scores are the server's.
//
// Seats: the server's seat S sits at the table's seat (S - mine) mod players, so the player is
// always seat 0 and the turns go round in the server's order.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BotPolicy.h"
#include "GameMaster.h"
#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class BotController;
class GameInfo;
class PlayerControl;
class OnlineTable;

// A seat played from the server's lines.
class SeatFromServer final : public BotPolicy {
public:
    SeatFromServer(OnlineTable& table, int seat) : table_(table), seat_(seat) {}
    Decision Decide(const BotView& view) const override;
    const char* Name() const override { return "Online"; }

private:
    OnlineTable& table_;
    int seat_; // the table's seat (1...)
};

class OnlineTable : public eng::ComponentOf<OnlineTable>, public TableDriver {
public:
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    eng::Label* Line = nullptr; // "<name> is thinking...", a refusal, the connection's state

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool HoldDeal() const override { return !dealt_; }
    int FirstSeat() const override { return LocalOf(0); }
    bool HoldReveal() override;
    bool HoldScores() override;

    int LocalOf(int serverSeat) const;
    int ServerOf(int localSeat) const;
    // What the seat's policy answers (SeatFromServer).
    Decision DecideFor(int seat, const BotView& view);

    // The line shown for a refusal, in the player's words.
    static std::string RefusalLine(const std::string& why);

private:
    struct ServerMove {
        int seat = -1; // the table's seat
        std::vector<std::vector<std::string>> lines;
        bool complete = false; // its hand-over has come
        size_t next = 0;       // the line the carry-out has reached
    };
    void Take(const std::string& line);
    void TakeOwn(const std::vector<std::string>& w, const std::vector<int>& n);
    void Follow();
    void Reveal(int seat, const std::vector<int>& cards);
    void Scores(const std::vector<int>& scores);
    void Heard(const MoveEvent& e);
    void Send(const std::string& words);
    std::vector<eng::GameObject*>* HandOf(int seat) const;
    BotController* BotAt(int seat) const;
    eng::GameObject* CardAt(int seat, int slot) const;
    int SlotOf(int seat, const eng::GameObject* card) const;
    void Show(const std::string& text, double seconds);
    void ShowState();

    int players_ = 2;
    int me_ = 1;   // the server's seat of this player
    int round_ = 0; // this table's round (1...)
    bool begun_ = false; // its "round" line has come
    bool dealt_ = false;
    bool revealed_ = false;
    bool scored_ = false;
    std::vector<int> dealtIds_;   // the player's first cards, as the server dealt them
    std::deque<ServerMove> moves_;
    std::vector<std::shared_ptr<SeatFromServer>> seats_;
    std::vector<std::vector<int>> reveal_; // each seat's cards at the reveal (then -1)
    std::vector<int> serverScores_;        // the round's scores, seat by seat of this table
    int waiting_ = -1;        // the seat whose move is awaited
    bool asked_ = false;      // the server asks this player to move
    bool holdTurn_ = false;   // the turn opened before the server asked: held
    bool holdDrawn_ = false;  // the drawn card waits for its value
    table::Power power_ = table::Power::None; // a power of the player's in use, its move not sent yet
    bool powerSent_ = false;
    std::vector<int> lookAll_;   // the 12's looks, slot by seat of this table (-1: none yet)
    // The basra (the first seat's): the prompt opened and was sent, the server's question came,
    // the answer waiting to be sent (-1 none, 0 no, 1 yes), a yes held until the server judged.
    bool basraSent_ = false;
    bool basraAsked_ = false;
    int basraAnswer_ = -1;
    bool basraHeld_ = false;
    bool releasing_ = false;
    bool AnswerBasra(bool yes);
    void SendBasraAnswer();
    void ReleaseBasra(bool right);
    // The player's time ran out and the server plays the rest of the turn: its lines for this
    // seat, carried out by taps from afar (the pointer's are not the table's meanwhile).
    bool late_ = false;
    std::deque<std::vector<std::string>> own_;
    int64_t tappedAt_ = -1; // the frame of the last tap from afar
    eng::GameObject* replaced_ = nullptr; // the player's card on its way to the pile
    eng::GameObject* thrown_ = nullptr;
    std::vector<std::vector<eng::GameObject*>> hands_; // every hand at the frame's start
    std::string said_;     // a line shown for a while
    double saidUntil_ = 0;
    MoveJournal::Subscription moves;
};
