#pragma once
// A table turned with the screen is laid out again for the new shape: the tables for a
// landscape and a portrait screen differ (the human's row along the bottom, the bots' rows
// close round the deck on an upright phone), and a round dealt on one shape goes on, after a
// turn, on the table made for the other.
//
// The change comes at the first quiet moment, whoever's turn it is: nothing on its way
// anywhere and no clip playing, found the same way in a playback of a record (which skips
// quiet frames) as in the game. Then every piece of the table moves at once to where the new
// shape's table has it, each card with the marker it lies on, a card held up to where the new
// table holds it, a swap under way between the places its cards have now, and the deck's
// cards get the new table's clips, so that every hand, every slot and every arrival test the
// rules make stays as it was. Until then the camera alone changes (each table has a view for
// both shapes).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"

class PlayerControl;

class TableTurn : public eng::ComponentOf<TableTurn> {
public:
    int players = 2;
    bool portrait = false;  // the shape the table is laid out for now
    PlayerControl* PC = nullptr;
    // Builds the table's pieces for a screen shape into a scene of their own (never run).
    std::function<void(eng::Scene&, bool portrait)> Build;

    void Update() override;
    // Lays the table out for this shape now (a no-op when it already is).
    void LayOutFor(bool portraitScreen);

private:
    bool seen_ = false;                 // lastPlaces_ holds the frame before's
    std::vector<glm::vec3> lastPlaces_; // the cards' places in the frame before
};
