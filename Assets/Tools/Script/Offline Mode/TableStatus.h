#pragma once
// A small line at the top of the table screen: which round of the match this is, how many
// cards are left in the deck, and every player's running total. It only reads the table; at
// the reveal it copies the hands into the match record (GameInfo::LastHands) for the score
// screen.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameInfo;
class GameMaster;

class TableStatus : public eng::ComponentOf<TableStatus> {
public:
    eng::Label* Text = nullptr;
    GameMaster* GM = nullptr;
    GameInfo* info = nullptr; // the match record (none when a table is played on its own)
    bool oneRound = false;    // a round played on its own (the tutorial's): no "Round 1 of 4"

    void Start() override;
    void Update() override;
    // "Round 2 of 4 · 31 cards in the deck\nTotals: You 12 · Bot 1 30", each seat's name and
    // total (and the dot after them) joined by no-break spaces; a round on its own leaves out
    // which round of the match it is.
    static std::string StatusFor(const GameMaster& gm, const GameInfo* info, bool oneRound = false);
    // The card IDs of every hand, in seat order (empty entries passed over).
    static std::vector<std::vector<int>> HandsOf(const GameMaster& gm);

private:
    // What the line shows; it is written again only when this changes.
    struct Shown {
        int round = -1;
        size_t deck = 0;
        std::array<int, 4> totals{};
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const;
    std::optional<Shown> shown_;
    bool handsKept_ = false;
};
