#pragma once
// One computer player: its hand, what it knows of it, its turn decision and the paced
// moves that carry the decision out.
#include <string>
#include <vector>

#include "BotPolicy.h"
#include "TableJournal.h"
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

private:
    void PassOr();
    void GetCard();
    void RemoveCard();
    void ChangeCard();
    eng::Sequence WaitAndChoose(bool GetOrPASS);
    eng::Sequence WaitAndChange();
    eng::Sequence WaitAndLook();
    eng::Sequence WaitAndRemove();
    void GetAllCard();
    void BotLook();

    int IdAt(int index) const;  // ID of hand entry `index`, 0 for an empty entry
    void Begin(const Decision& first);     // the turn's first decision, carried out
    void CarryOut(const Decision& decision);
    // A policy that has not decided yet: it is asked again every frame until it has.
    eng::Sequence AwaitDecision(int drawn);
    bool KeepSettled() const;
    void PickSwapTarget();
    eng::GameObject* ChosenTarget() const; // the swap's card to take, as the policy chose it
    int takeFrom_ = -1;
    int takeSlot_ = -1;

    void Announce(Move move, const eng::GameObject* card = nullptr, const eng::GameObject* other = nullptr,
                  bool fromPile = false) const;
    // Whether a card laid on the pile sounds: always (a plain discard, thrown down), only when
    // it lands on another card (a power's card, a replaced or thrown hand card), or never
    // (the swap's 11, laid down quietly while the bot chooses).
    enum class PileSound { Always, OnAnotherCard, Silent };
    // The held card goes on the pile with the bot's discard clip, and is held no more.
    void LayHeldCard(PileSound sound);
    // A card goes on top of the pile (the old top under it), with its sound.
    void LayOnPile(eng::GameObject* card, PileSound sound);
    void StartPower(PileSound sound); // the held card is laid down for its power
    void EndPower();   // announces the end of the power in use, if any
    const eng::GameObject* powerCard_ = nullptr;
};
