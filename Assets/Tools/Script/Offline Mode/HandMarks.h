#pragma once
// Marks on the human's cards, beside the rules. A card that a bot swapped into the human's
// hand carries "NEW" and a card a bot looked at "SEEN", just beyond the card's far edge, until
// the human looks at that card (or it leaves the hand): so a card that is no longer what the
// human saw, or that a bot now knows, does not go unnoticed. In easy mode (the "Card hints"
// setting, off by default) every card of the human's that the human has seen shows its rank
// small on its back, in the corner nearest the human.
//
// It hears the moves from the table's journal and writes only texts: a mark and a rank on
// each of the human's slot markers, for the card that marker holds now (a throw takes a
// marker out of the row with its card: its texts go blank).
#include <set>
#include <vector>

#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;

class HandMarks : public eng::ComponentOf<HandMarks> {
public:
    HandMarks() { OnlyDrawn(); }
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    std::vector<const eng::GameObject*> Slots; // the slot markers the texts hang on
    std::vector<eng::TextMesh*> Marks;         // per marker of Slots
    std::vector<eng::TextMesh*> Ranks;         // the same, for easy mode's ranks

    enum class Mark { None, Swapped, Seen };
    Mark MarkOf(const eng::GameObject* card) const;
    // The human has seen this card's face since it came into the hand.
    bool Known(const eng::GameObject* card) const { return known_.count(card) > 0; }
    // What a card's mark and rank say now ("" for none).
    static std::string MarkText(Mark m);

    void Start() override;
    void Update() override;
    void Heard(const MoveEvent& e);

private:
    MoveJournal::Subscription moves_;
    std::set<const eng::GameObject*> swapped_, seen_, known_;
    std::set<const eng::GameObject*> seenAway_; // bots' cards whose faces the human has seen
    bool dealSeen_ = false;
    bool over_ = false; // the reveal: every face is up, no mark is needed
};
