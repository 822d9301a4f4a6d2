#pragma once
// The table's controller, on the object "_GM": it owns the deck and the discard pile,
// deals the round, hands the turn from player to player and ends the round.
#include <vector>

#include "TableJournal.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Sequence.h"
#include "platform/ui/UI.h"

class PlayerControl;
class BotController;
class GameInfo;
class InterstitialAdManager;
class GameMaster;

namespace table {
// The table's controller, the GameMaster on the object named "_GM" (null if there is none).
GameMaster* FindGameMaster();
} // namespace table

// A table whose moves are decided elsewhere (an online match: the server deals, judges and
// scores) holds the deal until the server has dealt, lets another seat open the round, and
// holds the reveal and the score screen until the server's cards and scores are in. An
// offline table has none.
class TableDriver {
public:
    virtual ~TableDriver() = default;
    virtual bool HoldDeal() const = 0;
    virtual int FirstSeat() const = 0; // 0 the human, 1... the bots
    virtual bool HoldReveal() = 0;  // asked as the round is to be revealed: the cards may get their values then
    virtual bool HoldScores() = 0;  // asked as the score screen is due: the scores may be set then
};

class GameMaster : public eng::ComponentOf<GameMaster> {
public:
    std::vector<eng::GameObject*> CloneCard;         // dealt cards, in deal order
    std::vector<eng::GameObject*> Cards;             // the deck: card templates
    std::vector<eng::GameObject*> FirstCartPostion;  // deal positions, in deal order
    eng::GameObject* StartCard = nullptr;            // the card being dealt
    eng::GameObject* InLand = nullptr;               // the deck object; child 0 its highlight
    eng::GameObject* LastCard = nullptr;             // the pile top
    int numperCard = 0;                              // deal position of the current card
    bool StartFirstCards = false;
    bool GameStart = false;                          // false while dealing
    PlayerControl* PC = nullptr;
    std::vector<BotController*> BC;                  // the bots, in turn order
    int botNumper = 0;                               // next bot to move
    std::vector<eng::GameObject*> BotGreenSign;      // turn sign of each bot
    eng::GameObject* PlayertGreenSign = nullptr;     // the human's turn sign
    GameInfo* info = nullptr;
    eng::AudioSource* AS = nullptr;
    std::vector<SoundClip> soundEffect;              // 0: off the deck, 2: round end
    InterstitialAdManager* AdManger = nullptr;
    std::vector<eng::GameObject*> RemovedCard;       // hidden older pile cards, oldest first
    bool haveWiner = false;
    std::vector<eng::TextMesh*> ScoreText;           // per player: round total label
    std::vector<int> numbers;                        // per player: round total
    TableDriver* Driver = nullptr;                   // none offline

    void Start() override;
    void Update() override;

    // A finished move hands the turn on; `Scrowed` is the mover's own object.
    void BotTurn(eng::GameObject* Scrowed);
    void SelectShadowBots(bool onOff);
    void ShowAllCard();

    // Seats: 0 the human, 1... the bots in the order of BC; -1 for anything else.
    // The seat of a player's object (the human's: PC or its scrow panel).
    int SeatOf(const eng::GameObject* player) const;
    // The seat whose hand holds `card`.
    int SeatHolding(const eng::GameObject* card) const;
    // The seat's player, for the carry-out of a move (TableMoves.h): whoever drives the seat
    // (its taps, its policy, a remote player) hands the move to the functions there.
    table::Mover MoverOf(int seat) const;
    // Announces a move in the journal (TableJournal.h): `mover` is the player's own object
    // (null for the table itself); the seat, the IDs, the power and the other seat are filled in.
    void Announce(const eng::GameObject* mover, Move move, const eng::GameObject* card = nullptr,
                  const eng::GameObject* other = nullptr, bool fromPile = false) const;

private:
    eng::Sequence GameStartWait();
    void OpenHumanTurn();
    eng::Sequence WaitAndBotPlay();
    eng::Sequence LoadSceneScore();
    eng::Sequence RevealWhenDriverIsReady();
    void FindLowes();
    // The round's end turns the cards up once the moves still under way have landed
    // (ShowAllCard).
    bool MovesUnderWay() const;
    eng::Sequence TurnUpWhenStill();
    void TurnUp();
    bool revealDue_ = false;
};
