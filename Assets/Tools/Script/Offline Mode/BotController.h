#pragma once
// One computer player: its hand, what it knows of it, its turn decision and the paced
// moves that carry the decision out.
#include <string>
#include <vector>

#include "BotPolicy.h"
#include "TableJournal.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Sequence.h"

class BotMemory;
class GameMaster;

class BotController : public eng::ComponentOf<BotController> {
public:
    std::vector<eng::GameObject*> Cards;
    std::vector<eng::GameObject*> CartPostion;
    GameMaster* GM = nullptr;
    eng::GameObject* WatingCart = nullptr;
    eng::GameObject* oldCard = nullptr;
    eng::GameObject* removedCard = nullptr;
    int32_t CardsKnowing = 2;          // the leading entries of Cards the bot knows
    int32_t CartElementNumper = 0;
    bool PassOrNot = false;
    bool TakeIt = false;
    bool TakeInGround = false;
    bool remove = false;
    eng::GameObject* PassCard = nullptr;     // this bot's pile marker
    std::vector<std::string> botAnimation;   // 0: on a drawn card, 1: on a discarded card
    eng::AudioSource* AS = nullptr;
    std::vector<SoundClip> soundEffect;      // 0: draw, 1: pile / exchange
    int32_t score = 0;
    bool winner = false;                     // made the scrow call
    std::vector<eng::GameObject*> AllCards;  // swap candidates
    eng::GameObject* FirstCard = nullptr;
    eng::GameObject* ScondCard = nullptr;
    glm::vec3 BotCartPos{0.0f};
    glm::vec3 playerCartPos{0.0f};
    glm::vec3 BotCartRota{0.0f};
    glm::vec3 PlayerCartRota{0.0f};

    void Start() override;
    void Update() override;
    // The rules it plays by (BotPolicy.h), NormalPolicy unless set. The policy decides; this
    // component only carries the decision out.
    const BotPolicy* policy = &NormalPolicy::Get();
    // What the seat has seen, for a policy that remembers (BotLevels.h); null otherwise.
    BotMemory* memory = nullptr;

    // The bot's turn: ask the policy, then start the move.
    void GetNewCart();
    // What the bot may know now, for its policy; `drawn` is the ID of the card just drawn (0
    // before drawing).
    BotView View(int drawn) const;
    // This seat, for the carry-out of its moves (TableMoves.h).
    table::Mover AsMover();

private:
    void PassOr();
    void GetCard();
    void RemoveCard();
    void ChangeCard();
    eng::Sequence WaitAndChoose(bool GetOrPASS);
    eng::Sequence WaitAndChange();
    eng::Sequence WaitAndLook();
    eng::Sequence WaitAndRemove();
    eng::Sequence WaitAndBasra();
    eng::Sequence WaitAndPenalty(eng::GameObject* penalty, int slot);
    void GetAllCard();
    void BotLook();

    int IdAt(int index) const;  // ID of hand entry `index`, 0 for an empty entry
    // The view, with a roll of chance for a policy that wants one, and the policy's answer.
    Decision Ask(const BotPolicy& rules, int drawn) const;
    void Begin(const Decision& first);     // the turn's first decision, carried out
    void CarryOut(const Decision& decision);
    // A policy that has not decided yet: it is asked again every frame until it has.
    eng::Sequence AwaitDecision(int drawn);
    bool KeepSettled() const;
    void PickSwapTarget();
    eng::GameObject* ChosenTarget() const; // the swap's card to take, as the policy chose it
    // The other players' hands, in the order of BotView::otherHands, and one card of them.
    std::vector<const std::vector<eng::GameObject*>*> OtherHands() const;
    eng::GameObject* OtherCard(int from, int slot) const;
    void AimLooks(const Decision& d);
    std::vector<eng::GameObject*> lookAt_; // the cards the coming look shows (empty: the rules' look)
    int takeFrom_ = -1;
    int takeSlot_ = -1;

    table::MoveStyle style_;
    void StartPower(table::PileSound sound); // the held card is laid down for its power
    void EndPower();   // announces the end of the power in use, if any
    const eng::GameObject* powerCard_ = nullptr;
};
