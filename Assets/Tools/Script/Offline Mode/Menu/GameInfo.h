#pragma once
// The match record, on the object "GameInfo": it survives scene loads and holds the round
// number and each round's scores in player order.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

class GameInfo : public eng::ComponentOf<GameInfo> {
public:
    int Round = 0;
    std::vector<std::string> Name;
    std::vector<std::string> RoundOneScore;
    std::vector<std::string> RoundTowScore;
    std::vector<std::string> RoundThreeScore;
    std::vector<std::string> RoundFoureScore;
    // Beside the record: the card IDs each seat held when the last round was revealed, in
    // seat order, so that the score screen can show them after the table has gone.
    std::vector<std::vector<int>> LastHands;

    // The match record of the running game, or null (a table or the score screen opened on its
    // own has none).
    static GameInfo* Find();

    void Awake() override;
    void AddScore(int Score);
    // Adds `players` empty entries to every round list; the game itself never calls it.
    void StartGame(int players);
    // Ends the match: Round back to 0, the four lists emptied in order, and the record's
    // object destroyed (the menu makes the next match's record).
    void EndMatch();
    // The list of round r (0..3), or null.
    std::vector<std::string>* RoundList(int r);
    // A round's score as the lists hold it: anything but a plain decimal integer counts 0
    // rather than stopping a screen (the table only ever writes decimal integers).
    static int ScoreValue(const std::string& score);
    // Player k's match total so far: entry k of every round's list (the lists are in seat
    // order); an entry that is not a number counts 0.
    int TotalOf(size_t k) const;
};
