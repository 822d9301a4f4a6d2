#pragma once
// The human's hand and turn, on the object "PC". The turn is a set of mode flags; every
// frame seven handlers run in a fixed order and each acts only while its flag is set.
#include <array>
#include <string>
#include <functional>
#include <vector>

#include "TableJournal.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class BotController;
class GameMaster;
class PlayerInfo;

class PlayerControl : public eng::ComponentOf<PlayerControl> {
public:
    std::vector<eng::GameObject*> Cards;        // card per slot, parallel to CartPostion
    std::vector<eng::GameObject*> CartPostion;  // slot markers (spares serve penalty cards)
    bool CanPlay = false;
    bool PlayerScrowed = false;
    bool PassOrNot = false;
    bool TakeIt = false;
    bool TakeItFromGround = false;
    bool TakeInGround = false;
    bool change = false;
    bool look = false;
    bool remove = false;
    bool lookInYourCart = false;
    bool lookInAnotherCard = false;
    bool CanBasra = false;
    bool BasraOffered = true;  // an own-card tap offers the basra
    // A table whose rules are judged elsewhere (online) hears the prompt's answer first: true
    // holds it there (the answer is given again once the card's value is known).
    std::function<bool(bool)> BasraJudge;
    GameMaster* GM = nullptr;
    eng::GameObject* PassCard = nullptr;        // pass control and pile marker
    eng::GameObject* WatingCart = nullptr;      // the card in play
    eng::GameObject* oldCard = nullptr;
    eng::GameObject* removedCard = nullptr;
    eng::TextMesh* CardInfo = nullptr;          // the powers' prompt
    eng::AudioSource* AS = nullptr;
    std::vector<SoundClip> soundEffect;         // 0: draw, 1: pile / exchange
    PlayerInfo* playerInfo = nullptr;
    eng::GameObject* BasraMassege = nullptr;    // the basra prompt
    eng::GameObject* BasraCardRemove = nullptr;
    eng::GameObject* GetLastCardBasra = nullptr;
    bool BasraSame = false;
    int LastCardPosBasra = 0;
    int BasraPosInMyCard = 0;
    int CartElementNumper = 0;
    eng::GameObject* FirstCard = nullptr;
    eng::GameObject* ScondCard = nullptr;
    glm::vec3 BotCartPos{0.0f};
    glm::vec3 playerCartPos{0.0f};
    glm::vec3 BotCartRota{0.0f};
    glm::vec3 PlayerCartRota{0.0f};
    std::vector<eng::GameObject*> AllCards;
    int DoneCardLooking = 0;

    void Start() override;
    void Update() override;
    // The basra prompt's answers.
    void basra(bool yesOrNo);
    // This seat, for the carry-out of its moves (TableMoves.h).
    table::Mover AsMover();

private:
    void GetNewCart();
    void GetNotBasra();
    void PassOr();
    void GetCard();
    void ChangeCard();
    void LookCard();
    void Looking();
    void Removing();

    // The open turn's three taps, and the basra's two answers.
    void DrawCard(eng::GameObject* deck);
    void PickUpPileTop(eng::GameObject* top);
    void OfferBasra(eng::GameObject* own);
    void RightBasra();
    void WrongBasra();

    // Shared steps of the handlers.
    void HandOver();                        // the move is complete: the turn goes on, "here"
    void ShowPrompt(const char* text);
    void HidePrompt();
    // The discard's branches, one per power.
    void StartSwap();
    void StartLookAll();
    void StartThrow();
    void StartLookOwn();
    void StartLookOther();
    void DiscardWithoutPower();
    void LayDownDrawnCard();                // onto the pile, and out of the human's hold
    bool LookAtOwnCard();
    void LookAtBotCard();
    void RefuseBasra();
    void ChooseSlot(int i, bool fromPile);  // a keep's slot is chosen: the glides come next
    void FinishKeep();                      // both glides of a keep have landed
    int OwnSlotOf(const eng::GameObject* hit) const;            // slot of a tapped own card, or -1
    BotController* BotHolding(const eng::GameObject* hit) const; // the bot whose hand holds it
    bool AnyBotCard() const;

    void EndPower();   // announces the end of the power in use, if any

    int looksNeeded_ = 0; // hands holding a card when the look at every hand starts
    const eng::GameObject* powerCard_ = nullptr; // the discarded card whose power is in use
};

// The state of the human's turn, read from the mode flags above. Each state is one flag (or
// field) set; in a sound turn at most one is set at a time. The table's hint, the tools' dump
// and the tests all read the turn through these.
enum class HumanTurn {
    Waiting,         // no flag: another player's turn, or between moves
    Prompt,          // the basra prompt is open
    Open,            // CanPlay
    Drawn,           // PassOrNot
    Picked,          // TakeInGround
    Keeping,         // TakeIt
    KeepingFromPile, // TakeItFromGround
    LookOwn,         // lookInYourCart
    LookOther,       // lookInAnotherCard
    Swap,            // change
    LookAll,         // look
    Throw,           // remove, or removedCard on its way to the pile
    Penalty,         // GetLastCardBasra
    Invalid,         // more than one of the above
};

// The states whose flags are set now, in the order of the enum; held without the heap, as the
// turn is read every frame.
struct HumanTurns {
    std::array<HumanTurn, 12> items{};
    size_t count = 0;
    void push_back(HumanTurn t) { items[count++] = t; }
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    HumanTurn operator[](size_t i) const { return items[i]; }
    const HumanTurn* begin() const { return items.data(); }
    const HumanTurn* end() const { return items.data() + count; }
};
HumanTurns HumanTurnsSet(const PlayerControl& pc);
// The one state of the turn: Waiting when no flag is set, Invalid when more than one is.
HumanTurn HumanTurnOf(const PlayerControl& pc);
// "Waiting", "Prompt open", "Open", "Drawn", "Picked", "Keeping", "Keeping from pile",
// "Look own", "Look other", "Swap", "Look all", "Throw", "Penalty", "Invalid".
const char* NameOf(HumanTurn turn);
// The state's name; for an invalid turn "Invalid:" and the name of every state set.
std::string DescribeHumanTurn(const PlayerControl& pc);
