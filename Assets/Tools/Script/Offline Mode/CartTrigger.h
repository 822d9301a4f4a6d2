#pragma once
// The trigger volume over one hand's slots. It keeps the owner's `Cards` list current:
// while the deal runs it appends arriving cards; in play it fills and empties entries in
// place, so entry i keeps matching slot marker i. A card that comes into a full hand takes
// the first entry that empties while it is still inside.
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

class PlayerControl;
class BotController;
class GameMaster;

class CartTrigger : public eng::ComponentOf<CartTrigger> {
public:
    PlayerControl* PC = nullptr;
    BotController* BC = nullptr;
    GameMaster* GM = nullptr;
    bool ForPlayer = false;

    void Start() override;
    void OnTriggerEnter(eng::BoxCollider* other) override;
    void OnTriggerExit(eng::BoxCollider* other) override;

private:
    std::vector<eng::GameObject*>& Hand() const;
    // Cards that came in while every entry was taken and are still inside: the entry the
    // card they replace leaves is theirs (an exchange whose leaving card is slower to go).
    std::vector<eng::GameObject*> waiting_;
};
