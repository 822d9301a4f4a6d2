#pragma once
// The table in words, for a player who cannot see it (the page's "Describe the table"): your
// cards by their place from the left, with the rank of each you have seen; the pile's top;
// the deck's count; what you can do now or whose move it is (the hint's words); and how many
// of its cards each bot knows. It only reads the table.
#include <string>

#include "platform/ui/Mirror.h"

class GameMaster;
class HandMarks;
class PlayerControl;

class TableWords : public eng::ComponentOf<TableWords, eng::Describer> {
public:
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    HandMarks* Marks = nullptr; // which of the human's cards the human has seen (may be null)

    std::string Describe() override;
};
